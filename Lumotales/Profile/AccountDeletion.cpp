#include "AccountDeletion.h"

#include "Services/FirebaseManager.h"
#include "Services/Logging.h"
#include "UserVM.h"

#include <QUrl>

namespace {

void success(const QString &line)
{
    qCInfo(lcProfile).noquote() << line;
}

void failure(const QString &line)
{
    qCWarning(lcProfile).noquote() << line;
}

cloud::Auth *auth()
{
    return FirebaseManager::shared()->auth();
}

cloud::DocumentReference accountDocument(const QString &collection, const QString &uid)
{
    return FirebaseManager::shared()->firestore()->collection(collection).document(uid);
}

cloud::Error notSignedIn()
{
    return {QString::fromLatin1(cloud::AuthErrorCode::domain), cloud::AuthErrorCode::UserTokenExpired,
            QStringLiteral("You are no longer signed in to this account. Please log in again and retry.")};
}

bool isObjectNotFound(const cloud::Error &error)
{
    return error.domain == QLatin1String(cloud::StorageErrorCode::domain)
        && error.code == cloud::StorageErrorCode::ObjectNotFound;
}

} // namespace

AccountDeletion::AccountDeletion(const QString &uid, Completion completion)
    : m_uid(uid), m_completion(std::move(completion))
{
}

void AccountDeletion::start(const QString &uid, Completion completion)
{
    auto *run = new AccountDeletion(uid, std::move(completion));
    // The account model would otherwise see the document go and keep a stale account.
    if (UserVM *userVM = UserVM::shared())
        userVM->stopAccountListener();
    QMetaObject::invokeMethod(run, &AccountDeletion::readFiles, Qt::QueuedConnection);
}

QStringList AccountDeletion::createdStoryFiles(const cloud::Map &myStories)
{
    QStringList files;
    const cloud::List stories = myStories.value(QStringLiteral("stories")).toList();
    for (const cloud::Value &value : stories) {
        const cloud::Map story = value.toMap();
        const cloud::Value type = story.value(QStringLiteral("storyTypeKey"));
        if (!type.isInteger() || type.toInteger() != 1)
            continue;
        for (const char *key : {"imageURL", "audioURL"}) {
            const QString address = story.value(QString::fromLatin1(key)).toString();
            if (!address.isEmpty() && !files.contains(address))
                files.append(address);
        }
    }
    return files;
}

bool AccountDeletion::isAccountFile(const QString &path, const QString &uid)
{
    if (uid.isEmpty())
        return false;
    for (const QString &kind : {QStringLiteral("images"), QStringLiteral("audio")}) {
        if (path.startsWith(QStringLiteral("customGeneratedStories/%1/%2/").arg(kind, uid)))
            return true;
    }
    return false;
}

bool AccountDeletion::isSignedIn() const
{
    const std::optional<cloud::User> user = auth()->currentUser();
    return user && user->uid == m_uid;
}

void AccountDeletion::readFiles()
{
    if (!isSignedIn())
        return fail(notSignedIn());
    accountDocument(QStringLiteral("myStories"), m_uid)
        .getDocument([this](const std::optional<cloud::DocumentSnapshot> &snapshot, const std::optional<cloud::Error> &error) {
            if (error || !snapshot) {
                const cloud::Error e = error.value_or(cloud::Error{});
                failure(QStringLiteral("Delete User Account Details - Error: ") + e.description());
                return fail(e);
            }
            m_files = snapshot->exists ? createdStoryFiles(snapshot->data) : QStringList();
            deleteNextFile();
        });
}

void AccountDeletion::deleteNextFile()
{
    if (m_files.isEmpty()) {
        deleteDocument(QStringLiteral("myStories"), [this] {
            deleteDocument(QStringLiteral("users"), [this] { deleteAuthenticationUser(); });
        });
        return;
    }
    const QString address = m_files.takeFirst();
    cloud::Storage *storage = FirebaseManager::shared()->storage();
    cloud::Error error;
    const std::optional<cloud::StorageReference> file = storage->reference(QUrl(address), &error);
    // Only the store's own files of this account are deleted; any other address names
    // nothing this account owns.
    if (!file || !isAccountFile(file->fullPath(), m_uid)) {
        success(QStringLiteral("Delete File from Cloud Storage - Skipped: not a file of this account"));
        return deleteNextFile();
    }
    file->deleteFile([this](const std::optional<cloud::Error> &deleteError) {
        if (deleteError && !isObjectNotFound(*deleteError)) {
            failure(QStringLiteral("Delete File from Cloud Storage - Failed: ") + deleteError->description());
            return fail(*deleteError);
        }
        success(QStringLiteral("Delete File from Cloud Storage - Success"));
        deleteNextFile();
    });
}

void AccountDeletion::deleteDocument(const QString &collection, std::function<void()> next)
{
    if (!isSignedIn())
        return fail(notSignedIn());
    accountDocument(collection, m_uid).deleteDocument([this, next = std::move(next)](const std::optional<cloud::Error> &error) {
        if (error) {
            failure(QStringLiteral("Delete User Account Details - Error: ") + error->description());
            return fail(*error);
        }
        success(QStringLiteral("Delete User Account Details - Success"));
        next();
    });
}

void AccountDeletion::deleteAuthenticationUser()
{
    const std::optional<cloud::User> user = auth()->currentUser();
    if (!user || user->uid != m_uid)
        return fail(notSignedIn());
    auth()->deleteUser(*user, [this](const std::optional<cloud::Error> &error) {
        if (error) {
            failure(QStringLiteral("Delete Account - Failed: ") + error->description());
            return fail(*error);
        }
        success(QStringLiteral("Delete Account - Success"));
        succeed();
    });
}

void AccountDeletion::fail(const cloud::Error &error)
{
    // The account goes on: its model follows the document again.
    if (UserVM *userVM = UserVM::shared(); userVM && isSignedIn())
        userVM->fetchCurrentUser(false, false);
    const Completion completion = std::exchange(m_completion, {});
    deleteLater();
    completion(error);
}

void AccountDeletion::succeed()
{
    // Deleting the user ends its session; a session still open for it ends here.
    if (isSignedIn()) {
        if (const std::optional<cloud::Error> error = auth()->signOut())
            failure(QStringLiteral("User Sign Out - Failed: ") + error->description());
    }
    if (UserVM *userVM = UserVM::shared())
        userVM->removeStoredUserDetails();
    const Completion completion = std::exchange(m_completion, {});
    deleteLater();
    completion(std::nullopt);
}
