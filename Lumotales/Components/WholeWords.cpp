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

QString WholeWords::text(const QString &text)
{
    const QString kept = keptWhole(text);
    if (kept != text && !m_given.contains(kept)) {
        // A screen's few texts; older ones are no longer shown.
        if (m_given.size() >= 16)
            m_given.removeFirst();
        m_given.append(kept);
    }
    return kept;
}

// Only a copy of a text given here is changed, never what another program put there.
void WholeWords::clean(QClipboard::Mode mode)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString copied = clipboard->text(mode);
    if (!copied.contains(joiner))
        return;
    for (const QString &given : std::as_const(m_given)) {
        if (given.contains(copied)) {
            clipboard->setText(plain(copied), mode);
            return;
        }
    }
}
