#pragma once

// Entries a folder of the file store can end up holding besides the files the app wrote
// there: odd names, links, FIFOs, sockets, folders of any depth.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// The kinds plantStrayEntry() makes.
QStringList strayEntryKinds();

// Makes one entry of `kind` in `folder` (made first when missing). Links lead to `outside`
// (a folder outside the store, holding a file that must stay) or to the store's root
// `storeRoot`, so that following one would delete what must stay. False when the entry
// could not be made.
bool plantStrayEntry(const QString &kind, const QString &folder, const QString &outside, const QString &storeRoot);

// A folder outside the store holding one file, secret.txt ("keep"), that a deletion must
// leave as it is.
class OutsideFolder
{
public:
    OutsideFolder();
    bool isValid() const { return m_valid; }
    QString path() const { return m_dir.path(); }
    // What it holds now, every kind of entry.
    QStringList entries() const;
    // What secret.txt holds now.
    QByteArray secret() const;

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

} // namespace testsupport
