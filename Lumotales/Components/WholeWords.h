#pragma once

#include <QClipboard>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Texts that wrap only between words: a long word (a path, a command's option) breaks only
// where it can't fit on a line of its own. Qt's layout also breaks after "/" and "-"; a
// word joiner (U+2060, drawn as nothing) at each such place keeps the word whole. While this
// object lives, copies this app puts on the clipboard or the selection lose the joiners again.
class WholeWords : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr QChar joiner = QChar(0x2060);

    explicit WholeWords(QObject *parent = nullptr);

    // `text` with a joiner wherever a line may break other than after a blank.
    Q_INVOKABLE static QString keptWhole(const QString &text);
    // `text` without joiners.
    static QString plain(const QString &text);

private:
    void clean(QClipboard::Mode mode);
};
