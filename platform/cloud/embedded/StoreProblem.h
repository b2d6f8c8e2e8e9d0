#pragma once

#include <QString>

namespace cloud::embedded {

// Why the app cannot use its data folder or one of the files in it. Nothing that finds one
// changes the file or folder it names.
struct StoreProblem
{
    enum class Kind {
        isAFile,             // a folder the backend needs is a file
        notAccessible,       // a folder or file that cannot be created, read or written
        notADatabase,        // a store file that is no database
        damaged,             // a store file whose database is damaged
        newerVersion,        // a store file written by a newer version of the app
        settingsNotReadable, // the settings file cannot be read (or is no file)
        settingsNotWritable, // the settings file can be read but not written
    };

    Kind kind = Kind::notAccessible;
    QString path;         // the folder or file
    QString detail;       // the system's or the database's words, may be empty
    int version = 0;      // newerVersion: the file's schema version
    int knownVersion = 0; // newerVersion: the newest this build reads

    // One line for logs and tests.
    QString description() const;
};

} // namespace cloud::embedded
