#include "StoryFiles.h"

#include "Services/FirebaseManager.h"
#include "Services/Logging.h"
#include "platform/cloud/Storage.h"

#include <QUrl>

namespace StoryFiles {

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

} // namespace StoryFiles
