// Prepares a data folder whose app starts signed in on its home screen: the sample library,
// an Apple account (verified without a mail) with one selected child, onboarding and the
// what's-new page behind it, music off.
//
//   bench_seed_home DATA_DIR

#include "Services/FirebaseManager.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

template<class Done>
bool waitFor(Done done)
{
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    tick.start();
    loop.exec();
    return done();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: bench_seed_home DATA_DIR\n", stderr);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    AppPaths::setDataDir(dir);
    UserDefaults *settings = UserDefaults::shared();
    settings->setIsOnboardingCompleted(true);
    settings->setShowWhatsNewScreenV2o0(false);
    settings->setIsBackgroundMusicEnabled(false);
    settings->setSelectedChildAccountId(QStringLiteral("C1"));

    cloud::Auth *auth = FirebaseManager::shared()->auth();
    std::optional<bool> created;
    auth->createUser(QStringLiteral("bench.parent@example.com"), QStringLiteral("bedtime42"),
                     [&](const std::optional<cloud::AuthDataResult> &result, const std::optional<cloud::Error> &) {
                         created = result.has_value();
                     });
    if (!waitFor([&] { return created.has_value(); }) || !*created || !auth->currentUser())
        return 1;
    const QString uid = auth->currentUser()->uid;
    const cloud::Map child{{QStringLiteral("id"), QStringLiteral("C1")},
                           {QStringLiteral("name"), QStringLiteral("Mia")},
                           {QStringLiteral("genderKey"), qint64(1)},
                           {QStringLiteral("profilePicKey"), qint64(1)}};
    const cloud::Map account{{QStringLiteral("uid"), uid},
                             {QStringLiteral("name"), QStringLiteral("Sam")},
                             {QStringLiteral("email"), QStringLiteral("bench.parent@example.com")},
                             {QStringLiteral("providerKey"), qint64(2)},
                             {QStringLiteral("children"), cloud::List{child}}};
    std::optional<bool> written;
    FirebaseManager::shared()->firestore()->document(QStringLiteral("users/") + uid).setData(
        account, [&](const std::optional<cloud::Error> &error) { written = !error; });
    if (!waitFor([&] { return written.has_value(); }) || !*written)
        return 1;
    // The sample library goes in on the store's first use; let it finish.
    QTimer::singleShot(3000, &app, &QCoreApplication::quit);
    app.exec();
    return 0;
}
