#pragma once

// A look at the embedded backend's data folder before its clients open anything in it.

#include "StoreProblem.h"

#include <QString>

#include <optional>

namespace cloud::embedded {

// Every folder the backend writes to is a folder this process can write (missing ones are
// made), and each store file that exists is a database of a version this build reads, in
// which SQLite's quick check finds no damage. No existing file is changed.
std::optional<StoreProblem> checkDataFolder(const QString &dataDir);

// The account store alone, for the command-line action that applies mail codes: none when
// it opens well or does not exist yet.
std::optional<StoreProblem> checkAccountStore(const QString &dataDir);

} // namespace cloud::embedded
