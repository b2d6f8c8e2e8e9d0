#pragma once

#include <QClipboard>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// Texts that wrap only between words: a long word (a path, a command's option) breaks only
// where it can't fit on a line of its own. Qt's layout also breaks after "/" and "-"; a
// word joiner (U+2060, drawn as nothing) at each such place keeps the word whole. Copies of
// such a text that this app puts on the clipboard or the selection lose the joiners again.
class WholeWords : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr QChar joiner = QChar(0x2060);

    explicit WholeWords(QObject *parent = nullptr);

    // `text` with a joiner wherever a line may break other than after a blank.
    static QString keptWhole(const QString &text);
    // `text` without joiners.
    static QString plain(const QString &text);

    // keptWhole(), for QML; the copies of what it gives are cleaned while this object lives.
    Q_INVOKABLE QString text(const QString &text);

private:
    void clean(QClipboard::Mode mode);

    QStringList m_given;
};
