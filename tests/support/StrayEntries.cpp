#include "StrayEntries.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

namespace {

bool writeFile(const QByteArray &file, mode_t mode = 0644)
{
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, "bytes", 5) == 5;
    return ::close(fd) == 0 && written;
}

bool link(const QString &target, const QByteArray &at)
{
    return ::symlink(QFile::encodeName(target).constData(), at.constData()) == 0;
}

} // namespace

OutsideFolder::OutsideFolder()
{
    QFile secret(m_dir.filePath(QStringLiteral("secret.txt")));
    m_valid = m_dir.isValid() && secret.open(QIODevice::WriteOnly) && secret.write("keep") == 4;
}

QStringList OutsideFolder::entries() const
{
    return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

QByteArray OutsideFolder::secret() const
{
    QFile file(m_dir.filePath(QStringLiteral("secret.txt")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList strayEntryKinds()
{
    return {QStringLiteral("a file"),
            QStringLiteral("a hidden file"),
            QStringLiteral("a read-only file"),
            QStringLiteral("nested folders"),
            QStringLiteral("an empty folder"),
            QStringLiteral("a backslash in the name"),
            QStringLiteral("a line break in the name"),
            QStringLiteral("a control character in the name"),
            QStringLiteral("a name that is not UTF-8"),
            QStringLiteral("a link to a file outside"),
            QStringLiteral("a link to a folder outside"),
            QStringLiteral("a link to the store's root"),
            QStringLiteral("a dangling link"),
            QStringLiteral("a FIFO"),
            QStringLiteral("a socket")};
}

bool plantStrayEntry(const QString &kind, const QString &folder, const QString &outside, const QString &storeRoot)
{
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray in = QFile::encodeName(folder) + '/';
    if (kind == u"a file")
        return writeFile(in + "plain.png");
    if (kind == u"a hidden file")
        return writeFile(in + ".hidden.png");
    if (kind == u"a read-only file")
        return writeFile(in + "locked.png", 0444);
    if (kind == u"nested folders")
        return QDir().mkpath(folder + QStringLiteral("/a/b/c")) && writeFile(in + "a/b/c/deep.png")
            && writeFile(in + "a/shallow.png");
    if (kind == u"an empty folder")
        return ::mkdir((in + "empty").constData(), 0755) == 0;
    if (kind == u"a backslash in the name")
        return writeFile(in + "back\\slash.png");
    if (kind == u"a line break in the name")
        return writeFile(in + "line\nbreak.png");
    if (kind == u"a control character in the name")
        return writeFile(in + "bell\x07.png");
    if (kind == u"a name that is not UTF-8")
        return writeFile(in + "\xff\xfe.png");
    if (kind == u"a link to a file outside")
        return link(outside + QStringLiteral("/secret.txt"), in + "secret.png");
    if (kind == u"a link to a folder outside")
        return link(outside, in + "out");
    if (kind == u"a link to the store's root")
        return link(storeRoot, in + "root");
    if (kind == u"a dangling link")
        return link(folder + QStringLiteral("/nowhere"), in + "gone.png");
    if (kind == u"a FIFO")
        return ::mkfifo((in + "fifo").constData(), 0644) == 0;
    if (kind == u"a socket")
        return ::mknod((in + "socket").constData(), S_IFSOCK | 0644, 0) == 0;
    return false;
}

} // namespace testsupport
