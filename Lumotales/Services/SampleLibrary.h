#pragma once

// The sample library that a first run of the embedded backend loads into the empty store:
// a library.json with categories and their stories, and the cover images and narrations
// it names, in one folder:
//
//   {"categories": [{"id", "name", "order", "image",
//                    "stories": [{"id", "name", "order", "image", "audio" (optional), "storyText"}]}]}
//
// File names are relative to the folder. The files go to the file store under "library/",
// and the documents categories/categoryGroup and publicStories/publicStoryGroup are
// written with their download addresses.

#include "platform/cloud/CloudError.h"

#include <QString>

#include <functional>
#include <optional>

namespace cloud {
class Firestore;
class Storage;
} // namespace cloud

namespace SampleLibrary {

// Returns at once; the completion runs once on the main thread, with an error when the
// library could not be read or stored.
void load(const QString &folder, cloud::Firestore *firestore, cloud::Storage *storage,
          std::function<void(const std::optional<cloud::Error> &error)> completion);

inline constexpr const char *storageFolder = "library";

} // namespace SampleLibrary
