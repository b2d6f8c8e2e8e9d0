// Qt Quick tests that drive the sign-in screens through the window's root against the
// embedded backend in a temporary folder (tests/qml_signin/tst_*.qml).

#include "LumotalesApp.h"
#include "Services/AppConfig.h"
#include "Services/FirebaseManager.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"
#include "platform/cloud/embedded/EmbeddedAuth.h"
#include "platform/cloud/embedded/EmbeddedBackend.h"

#include <QDir>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(LumotalesPlugin)

// What a person does outside the window: read the outbox and apply a mail's action code
// with the command-line action; and an account made beforehand.
class TestBackend : public QObject
{
    Q_OBJECT

public:
    explicit TestBackend(QString dataDir)
        : m_dataDir(std::move(dataDir))
    {
    }

    Q_INVOKABLE int mailCount() const { return int(files().size()); }

    // The newest mail as {"to", "subject", "code"}; empty without one.
    Q_INVOKABLE QVariantMap lastMail() const
    {
        const QStringList names = files();
        if (names.isEmpty())
            return {};
        QFile file(QDir(cloud::embedded::outboxFolder(m_dataDir)).filePath(names.last()));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(file.readAll());
        static const QRegularExpression to(QStringLiteral("^To: <([^>]*)>"), QRegularExpression::MultilineOption);
        static const QRegularExpression subject(QStringLiteral("^Subject: ([^\\r\\n]*)"),
                                                QRegularExpression::MultilineOption);
        static const QRegularExpression code(QStringLiteral("Action code: ([A-Za-z0-9]+)"));
        return {{QStringLiteral("to"), to.match(text).captured(1)},
                {QStringLiteral("subject"), subject.match(text).captured(1)},
                {QStringLiteral("code"), code.match(text).captured(1)}};
    }

    // `lumotales --apply-action-code CODE`, answering a password prompt with `newPassword`.
    Q_INVOKABLE int applyActionCode(const QString &code, const QString &newPassword = {})
    {
        QString output;
        QTextStream out(&output);
        const int rc = LumotalesApp::applyActionCode(code, out, [&](const QString &) { return newPassword; });
        qInfo().noquote() << output.trimmed();
        return rc;
    }

    // An e-mail account that exists but is not signed in.
    Q_INVOKABLE bool createAccount(const QString &email, const QString &password)
    {
        cloud::Auth *auth = FirebaseManager::shared()->auth();
        std::optional<bool> created;
        auth->createUser(email, password,
                         [&](const std::optional<cloud::AuthDataResult> &result, const std::optional<cloud::Error> &) {
                             created = result.has_value();
                         });
        if (!QTest::qWaitFor([&] { return created.has_value(); }) || !*created)
            return false;
        return !auth->signOut();
    }

private:
    QStringList files() const
    {
        return QDir(cloud::embedded::outboxFolder(m_dataDir)).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
    }

    QString m_dataDir;
};

class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        AppPaths::setDataDir(m_dir.path());
        // The sign-up log goes nowhere: a closed port on this machine.
        AppConfig::set(AppConfig::storyBackendBaseUrl, QStringLiteral("http://127.0.0.1:9"));
        UserDefaults::resetShared(m_dir.filePath(QStringLiteral("settings.ini")));
        // The onboarding pager was left before these screens.
        UserDefaults::shared()->setIsOnboardingCompleted(true);
        CloudClients clients = makeEmbeddedClients(m_dir.path());
        if (auto *auth = qobject_cast<cloud::embedded::EmbeddedAuth *>(clients.auth.get()))
            auth->useMinimumHashCostForTests();
        FirebaseManager::resetShared(std::move(clients));
        LumotalesApp::loadFonts();
        m_app = std::make_unique<LumotalesApp>();
        m_app->createSharedModels();
        m_backend = std::make_unique<TestBackend>(m_dir.path());
        qmlRegisterSingletonInstance("LumotalesTest", 1, 0, "TestBackend", m_backend.get());
    }

    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/")); }

    void cleanupTestCase()
    {
        m_app.reset();
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<LumotalesApp> m_app;
    std::unique_ptr<TestBackend> m_backend;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_signinflows, Setup)
#include "tst_signinflows.moc"
