#include "StoryFiles.h"

#include "Services/FirebaseManager.h"
#include "Services/Logging.h"

#include <QPointer>
#include <QUrl>

#include <memory>

namespace StoryFiles {

namespace {

// The folders of an account's covers and of its narrations, one folder per child below each.
QString coversOf(const QString &userId)
{
    return QStringLiteral("customGeneratedStories/images/") + userId;
}

QString narrationsOf(const QString &userId)
{
    return QStringLiteral("customGeneratedStories/audio/") + userId;
}

// One run of deleteFolders: the folders still to delete. It lives as long as a storage
// answer holds it.
struct FolderDeletion : std::enable_shared_from_this<FolderDeletion>
{
    QPointer<cloud::Storage> storage;
    QList<cloud::StorageReference> folders;
    cloud::StorageErrorCallback completion;

    void next()
    {
        if (!storage)
            return finish(cloud::Error{QString::fromLatin1(cloud::StorageErrorCode::domain),
                                       cloud::StorageErrorCode::Unknown,
                                       QStringLiteral("The file store is no longer available.")});
        if (folders.isEmpty())
            return finish(std::nullopt);
        folders.takeFirst().deleteFolder([self = shared_from_this()](const std::optional<cloud::Error> &error) {
            if (error) {
                qCWarning(lcData).noquote() << QStringLiteral("Delete Folder from Cloud Storage - Failed: ") + error->description();
                return self->finish(error);
            }
            qCInfo(lcData).noquote() << QStringLiteral("Delete Folder from Cloud Storage - Success");
            self->next();
        });
    }

    void finish(const std::optional<cloud::Error> &error)
    {
        if (const cloud::StorageErrorCallback done = std::exchange(completion, {}))
            done(error);
    }
};

} // namespace

bool isPathSegment(const QString &id)
{
    return !id.isEmpty() && !id.contains(u'/') && id != u"." && id != u"..";
}

QString coverFolder(const QString &userId, const QString &childId)
{
    return coversOf(userId) + u'/' + childId;
}

QString narrationFolder(const QString &userId, const QString &childId)
{
    return narrationsOf(userId) + u'/' + childId;
}

QStringList createdStoryFiles(const QList<Story> &stories)
{
    QStringList files;
    for (const Story &story : stories) {
        if (story.storyTypeKey != 1)
            continue;
        for (const std::optional<QString> &address : {story.imageURL, story.audioURL}) {
            if (address && !address->isEmpty() && !files.contains(*address))
                files.append(*address);
        }
    }
    return files;
}

void deleteFiles(const QStringList &addresses)
{
    cloud::Storage *storage = FirebaseManager::shared()->storage();
    for (const QString &address : addresses) {
        cloud::Error error;
        const std::optional<cloud::StorageReference> file = storage->reference(QUrl(address), &error);
        if (!file) {
            qCWarning(lcData).noquote() << QStringLiteral("Delete File from Cloud Storage - Failed: ") + error.description();
            continue;
        }
        file->deleteFile([](const std::optional<cloud::Error> &deleteError) {
            if (deleteError)
                qCWarning(lcData).noquote()
                    << QStringLiteral("Delete File from Cloud Storage - Failed: ") + deleteError->description();
            else
                qCInfo(lcData).noquote() << QStringLiteral("Delete File from Cloud Storage - Success");
        });
    }
}

QStringList accountFolders(const QString &userId)
{
    if (!isPathSegment(userId))
        return {};
    return {coversOf(userId), narrationsOf(userId)};
}

QStringList childFolders(const QString &userId, const QString &childId)
{
    if (!isPathSegment(userId) || !isPathSegment(childId))
        return {};
    return {coverFolder(userId, childId), narrationFolder(userId, childId)};
}

void deleteFolders(const QStringList &folders, cloud::StorageErrorCallback completion)
{
    auto run = std::make_shared<FolderDeletion>();
    run->storage = FirebaseManager::shared()->storage();
    for (const QString &folder : folders)
        run->folders.append(run->storage->reference().child(folder));
    run->completion = std::move(completion);
    // Even with nothing to delete, the answer comes from the event loop.
    QMetaObject::invokeMethod(run->storage, [run] { run->next(); }, Qt::QueuedConnection);
}

} // namespace StoryFiles
