#pragma once

// A look at the app's data folder (the embedded backend's and the settings) before anything
// opens a file in it.

#include "StoreProblem.h"

#include <QString>

#include <optional>

namespace cloud::embedded {

// Every folder the backend writes to is a folder this process can write, each store file
// that exists is a database of a version this build reads, in which SQLite's quick check
// finds no damage, and the settings file, if it exists, can be read and written. All of it
// is looked at without changing anything; only when nothing is wrong are the missing
// folders made (and writing tried in each). A problem leaves the data folder as it was.
std::optional<StoreProblem> checkDataFolder(const QString &dataDir);

// The data folder, or a folder the backend keeps inside it, that is a file (or lies in
// one), looked at without changing anything; none when there is no such file.
std::optional<StoreProblem> findFileInPlaceOfFolder(const QString &dataDir);

// The store files alone, as checkDataFolder() looks at them, for the command-line action
// that applies mail codes: none when each is a database this build reads or does not exist
// yet. Nothing is made or changed.
std::optional<StoreProblem> checkStoreFiles(const QString &dataDir);

// The settings file, as checkDataFolder() looks at it: none when it can be read and written
// or does not exist yet (a new installation). Nothing is made or changed.
std::optional<StoreProblem> checkSettingsFile(const QString &dataDir);

} // namespace cloud::embedded
