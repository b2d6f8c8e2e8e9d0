#pragma once

// A look at the embedded backend's data folder before its clients open anything in it.

#include "StoreProblem.h"

#include <QString>

#include <optional>

namespace cloud::embedded {

// Every folder the backend writes to is a folder this process can write, and each store
// file that exists is a database of a version this build reads, in which SQLite's quick
// check finds no damage. All of it is looked at without changing anything; only when
// nothing is wrong are the missing folders made (and writing tried in each). A problem
// leaves the data folder as it was.
std::optional<StoreProblem> checkDataFolder(const QString &dataDir);

// The data folder, or a folder the backend keeps inside it, that is a file (or lies in
// one), looked at without changing anything; none when there is no such file.
std::optional<StoreProblem> findFileInPlaceOfFolder(const QString &dataDir);

// The store files alone, as checkDataFolder() looks at them, for the command-line action
// that applies mail codes: none when each is a database this build reads or does not exist
// yet. Nothing is made or changed.
std::optional<StoreProblem> checkStoreFiles(const QString &dataDir);

} // namespace cloud::embedded
