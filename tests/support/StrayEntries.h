#pragma once

// Entries a folder of the file store can end up holding besides the files the app wrote
// there: odd names, links, FIFOs, sockets, folders of any depth.

#include <QString>
#include <QStringList>

namespace testsupport {

// The kinds plantStrayEntry() makes.
QStringList strayEntryKinds();

// Makes one entry of `kind` in `folder` (made first when missing). Links lead to `outside`
// (a folder outside the store, holding a file that must stay) or to the store's root
// `storeRoot`, so that following one would delete what must stay. False when the entry
// could not be made.
bool plantStrayEntry(const QString &kind, const QString &folder, const QString &outside, const QString &storeRoot);

} // namespace testsupport
