#pragma once

#include "Models/Records.h"
#include "platform/cloud/Storage.h"

#include <QList>
#include <QStringList>

// The files of created stories in cloud file storage: their cover images and narrations,
// kept below customGeneratedStories/images/<userId>/<childId>/ and
// customGeneratedStories/audio/<userId>/<childId>/.
namespace StoryFiles {

// Whether `id` can name a folder of its own: not empty, no '/', not "." or "..".
bool isPathSegment(const QString &id);

// The folders of a child's cover images and of its narrations; both ids must be path
// segments. Uploads go there, and deleting an account or a child empties them.
QString coverFolder(const QString &userId, const QString &childId);
QString narrationFolder(const QString &userId, const QString &childId);

// The cover and narration addresses of the created stories among `stories`, each address
// once, in order. Library stories keep their files.
QStringList createdStoryFiles(const QList<Story> &stories);

// Deletes each file through the store's own reference for its download address; an address
// outside the store is refused and nothing is deleted. Each outcome is logged; nobody waits.
void deleteFiles(const QStringList &addresses);

// The folders holding the created stories' files of an account, or of one of its children;
// none when an id is not a single path segment (empty, ".", ".." or with a '/').
QStringList accountFolders(const QString &userId);
QStringList childFolders(const QString &userId, const QString &childId);

// Deletes each folder whole, one after the other: everything below it, whatever it is (a
// link goes as a link; nothing it leads to is touched). Completes once, on the main thread:
// with none when every folder is gone (a folder that never existed counts), else with the
// first error, after which nothing more is deleted.
void deleteFolders(const QStringList &folders, cloud::StorageErrorCallback completion);

} // namespace StoryFiles
