#pragma once

// The world of one account test: settings, the embedded backend (with a scripted
// authentication client where answers must be forced), recording analytics, scripted
// sign-in providers, a loopback server for the sign-up log, and the console lines of the
// account layer.

#include "Services/AppConfig.h"
#include "Services/FirebaseManager.h"
#include "platform/UserDefaults.h"
#include "platform/cloud/embedded/EmbeddedBackend.h"
#include "platform/cloud/embedded/EmbeddedFirestore.h"
#include "support/RecordingAnalytics.h"
#include "support/ScriptedAuth.h"
#include "support/ScriptedSignInProviders.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using cloud::embedded::EmbeddedFirestore;

namespace accounttest {

// The scripted client, with a sign-in whose scripted result also becomes the session.
class SessionScriptedAuth final : public ScriptedAuth
{
public:
    using ScriptedAuth::signIn;
    void signIn(const QString &email, const QString &password, cloud::AuthResultCallback completion) override
    {
        ScriptedAuth::signIn(email, password, adopt(std::move(completion)));
    }
    void signIn(const cloud::AuthCredential &credential, cloud::AuthResultCallback completion) override
    {
        ScriptedAuth::signIn(credential, adopt(std::move(completion)));
    }

    static cloud::Error error(int code, const QString &description)
    {
        return {QString::fromLatin1(cloud::AuthErrorCode::domain), code, description};
    }

private:
    cloud::AuthResultCallback adopt(cloud::AuthResultCallback completion)
    {
        return [this, completion](const std::optional<cloud::AuthDataResult> &result, const std::optional<cloud::Error> &error) {
            if (result)
                setCurrentUser(result->user);
            completion(result, error);
        };
    }
};

// Console lines of the account layer, as printed.
inline QStringList *g_lines = nullptr;
inline QtMessageHandler g_previous = nullptr;

inline void captureLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_lines && context.category && QByteArray(context.category) == "lumotales.auth")
        g_lines->append(message);
    else if (g_previous)
        g_previous(type, context, message);
}

inline const QByteArray validReply = R"({"success":true,"data":{}})";

// One test's world: settings, the embedded backend (with a scripted authentication client
// where answers must be forced), recording analytics, scripted providers and a loopback
// server for the sign-up log.
struct World
{
    QTemporaryDir dir;
    QStringList lines;
    cloud::Auth *auth = nullptr;
    SessionScriptedAuth *scripted = nullptr;
    RecordingAnalytics *analytics = nullptr;
    EmbeddedFirestore *db = nullptr;
    ScriptedAppleSignIn *apple = nullptr;
    ScriptedGoogleSignIn *google = nullptr;
    QHttpServer server;
    QList<QJsonObject> signUpLogs;
    QByteArrayList signUpLogContentTypes;
    QByteArray reply = validReply;
    QHttpServerResponder::StatusCode status = QHttpServerResponder::StatusCode::Ok;

    explicit World(bool scriptedAuth)
    {
        UserDefaults::resetShared(dir.filePath(QStringLiteral("settings.ini")));
        CloudClients clients = makeEmbeddedClients(dir.path());
        if (scriptedAuth) {
            auto a = std::make_unique<SessionScriptedAuth>();
            scripted = a.get();
            clients.auth = std::move(a);
        }
        auth = clients.auth.get();
        auto an = std::make_unique<RecordingAnalytics>();
        analytics = an.get();
        clients.analytics = std::move(an);
        db = qobject_cast<EmbeddedFirestore *>(clients.firestore.get());
        FirebaseManager::resetShared(std::move(clients));

        auto ap = std::make_unique<ScriptedAppleSignIn>();
        apple = ap.get();
        SignInProviders::setApple(std::move(ap));
        auto gp = std::make_unique<ScriptedGoogleSignIn>();
        google = gp.get();
        SignInProviders::setGoogle(std::move(gp));

        server.route(QStringLiteral("/lumotales/signup.php"), [this](const QHttpServerRequest &request) {
            signUpLogs.append(QJsonDocument::fromJson(request.body()).object());
            signUpLogContentTypes.append(request.value("Content-Type"));
            return QHttpServerResponse(QByteArray("application/json"), reply, status);
        });
        const quint16 port = server.listen(QHostAddress::LocalHost, 0);
        AppConfig::set(AppConfig::storyBackendBaseUrl, QStringLiteral("http://127.0.0.1:%1").arg(port));

        g_lines = &lines;
    }
    ~World()
    {
        g_lines = nullptr;
        SignInProviders::setApple(nullptr);
        SignInProviders::setGoogle(nullptr);
    }

    // Signs `user` in on the scripted client without going through the model.
    void signIn(const cloud::User &user) { scripted->setCurrentUser(user); }

    std::optional<cloud::DocumentSnapshot> read(const QString &path)
    {
        std::optional<cloud::DocumentSnapshot> result;
        bool done = false;
        db->document(path).getDocument([&](const std::optional<cloud::DocumentSnapshot> &s, const std::optional<cloud::Error> &) {
            result = s;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }))
            return std::nullopt;
        return result;
    }

    bool write(const QString &path, const cloud::Map &data)
    {
        std::optional<bool> ok;
        db->document(path).setData(data, [&](const std::optional<cloud::Error> &error) { ok = !error; });
        return QTest::qWaitFor([&] { return ok.has_value(); }) && *ok;
    }

    bool remove(const QString &path)
    {
        std::optional<bool> ok;
        db->document(path).deleteDocument([&](const std::optional<cloud::Error> &error) { ok = !error; });
        return QTest::qWaitFor([&] { return ok.has_value(); }) && *ok;
    }

    QList<cloud::AuthCredential> credentials() const
    {
        QList<cloud::AuthCredential> list;
        for (const ScriptedAuth::Call &call : scripted->calls()) {
            if (call.operation == ScriptedAuth::Operation::signInWithCredential)
                list.append(call.credential);
        }
        return list;
    }

    bool hasLine(const QString &line) const { return lines.contains(line); }
    bool hasLineStartingWith(const QString &prefix) const
    {
        return std::any_of(lines.cbegin(), lines.cend(), [&](const QString &l) { return l.startsWith(prefix); });
    }
};

inline cloud::User emailUser(const QString &uid, const QString &email, bool verified = false)
{
    return {uid, email, verified, {}, {QStringLiteral("password")}};
}

inline QStringList sortedKeys(const cloud::Map &map)
{
    QStringList keys = map.keys();
    keys.sort();
    return keys;
}

inline const QStringList sixKeys{QStringLiteral("createdDate"), QStringLiteral("email"), QStringLiteral("name"),
                          QStringLiteral("providerKey"), QStringLiteral("providerName"), QStringLiteral("uid")};

inline cloud::Map accountDocument(const QString &uid, const QString &email, qint64 providerKey)
{
    return {{QStringLiteral("uid"), uid},
            {QStringLiteral("email"), email},
            {QStringLiteral("name"), QStringLiteral("Ann")},
            {QStringLiteral("providerKey"), providerKey},
            {QStringLiteral("providerName"), providerName(UserAccountProviderType(providerKey - 1))},
            {QStringLiteral("createdDate"), cloud::Timestamp::now()}};
}

} // namespace accounttest

using namespace accounttest;
