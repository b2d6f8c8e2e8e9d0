#include "WholeWords.h"

#include <QGuiApplication>
#include <QTextBoundaryFinder>

WholeWords::WholeWords(QObject *parent)
    : QObject(parent)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &WholeWords::clean);
}

QString WholeWords::keptWhole(const QString &text)
{
    QList<qsizetype> joins;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size(); at = finder.toNextBoundary()) {
        if (!text.at(at - 1).isSpace() && text.at(at - 1) != joiner && text.at(at) != joiner)
            joins.append(at);
    }
    QString kept = text;
    for (auto it = joins.crbegin(); it != joins.crend(); ++it)
        kept.insert(*it, joiner);
    return kept;
}

QString WholeWords::plain(const QString &text)
{
    QString result = text;
    result.remove(joiner);
    return result;
}

// Only a copy this app made is looked at: what another program put there is neither read nor
// changed. The offscreen platform keeps its clipboard in this process, all of it this app's.
void WholeWords::clean(QClipboard::Mode mode)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const bool ours = (mode == QClipboard::Clipboard && clipboard->ownsClipboard())
                      || (mode == QClipboard::Selection && clipboard->ownsSelection());
    if (!ours && QGuiApplication::platformName() != u"offscreen")
        return;
    const QString copied = clipboard->text(mode);
    if (copied.contains(joiner))
        clipboard->setText(plain(copied), mode);
}
