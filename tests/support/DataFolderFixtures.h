#pragma once

// Data folders the app cannot use, as people end up with them, for the start-up tests.

#include "platform/cloud/embedded/StoreProblem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace DataFolderFixtures {

struct BadFolder
{
    QString dataDir;
    QString culprit; // the folder or file the problem names
    cloud::embedded::StoreProblem::Kind kind = cloud::embedded::StoreProblem::Kind::notAccessible;
    QByteArray bytes; // the culprit's content when it is a file
    QByteArray stamp; // and its rights, size and time of change
    bool needsOrdinaryUser = false;
};

// The names of the bad folders make() knows.
QStringList names();
// Makes the bad folder `name` below `base`, a folder of its own.
BadFolder make(const QString &name, const QString &base);
// Whether the culprit is still as it was made: a file byte for byte (one the caller may not
// read, by its rights, size and time), a folder with the same entries.
bool unchanged(const BadFolder &folder);

// Runs `work` with the file rights of an ordinary user, also when the tests run as root
// (who may write anywhere).
void asOrdinaryUser(const std::function<void()> &work);
// Runs `work` as asOrdinaryUser() does when `needed` (a folder's needsOrdinaryUser), else as
// it is.
void asOrdinaryUserIf(bool needed, const std::function<void()> &work);

// A store file made through the store's own schema, with some rows, closed (its log
// folded into it).
void makeDocumentsFile(const QString &file, int documents = 3);
void makeAccountsFile(const QString &file);
// Damage as a failing disk leaves it: the first page's table of contents, or the pages of
// one table and its indexes.
void damageFirstPage(const QString &file);
void damageTable(const QString &file, const QString &table);

QByteArray readAll(const QString &file);
// A file's rights, size and time of change, as one value (empty: no such file).
QByteArray stampOf(const QString &file);

} // namespace DataFolderFixtures
