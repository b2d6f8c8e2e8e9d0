#include "InlineText.h"

namespace {

// Walks `text`, handing each emphasised run and each other character to the callbacks.
template<class Run, class Char>
void scan(const QString &text, Run run, Char character)
{
    qsizetype i = 0;
    while (i < text.size()) {
        // A marker counts only with a closing one after a non-empty run.
        if (text.at(i) == u'*') {
            const bool strong = text.mid(i, 2) == QLatin1String("**");
            const QString marker = strong ? QStringLiteral("**") : QStringLiteral("*");
            const qsizetype close = text.indexOf(marker, i + marker.size());
            if (close > i + marker.size()) {
                run(strong, text.mid(i + marker.size(), close - i - marker.size()));
                i = close + marker.size();
                continue;
            }
        }
        character(text.at(i));
        ++i;
    }
}

void appendEscaped(QString &out, QChar c)
{
    switch (c.unicode()) {
    case u'&':
        out += QStringLiteral("&amp;");
        break;
    case u'<':
        out += QStringLiteral("&lt;");
        break;
    case u'>':
        out += QStringLiteral("&gt;");
        break;
    case u'"':
        out += QStringLiteral("&quot;");
        break;
    case u' ':
        // A plain blank would be folded into its neighbours and dropped at the end.
        out += QStringLiteral("&nbsp;");
        break;
    default:
        out += c;
    }
}

} // namespace

QString InlineText::toStyledText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    scan(
        text,
        [&](bool strong, const QString &run) {
            const QString tag = strong ? QStringLiteral("b") : QStringLiteral("i");
            out += u'<' + tag + u'>';
            for (QChar c : run)
                appendEscaped(out, c);
            out += QStringLiteral("</") + tag + u'>';
        },
        [&](QChar c) { appendEscaped(out, c); });
    return out;
}

QString InlineText::toPlainText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    scan(text, [&](bool, const QString &run) { out += run; }, [&](QChar c) { out += c; });
    return out;
}
