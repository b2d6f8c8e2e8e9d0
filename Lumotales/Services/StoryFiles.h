#pragma once

#include "Models/Records.h"

#include <QList>
#include <QStringList>

// The files of created stories in cloud file storage: their cover images and narrations.
namespace StoryFiles {

// The cover and narration addresses of the created stories among `stories`, each address
// once, in order. Library stories keep their files.
QStringList createdStoryFiles(const QList<Story> &stories);

// Deletes each file through the store's own reference for its download address; an address
// outside the store is refused and nothing is deleted. Each outcome is logged; nobody waits.
void deleteFiles(const QStringList &addresses);

} // namespace StoryFiles
