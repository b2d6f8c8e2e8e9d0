#include "InlineText.h"

namespace {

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
    qsizetype i = 0;
    while (i < text.size()) {
        // A marker counts only with a closing one after a non-empty run.
        const bool strong = text.mid(i, 2) == QLatin1String("**");
        const QString marker = strong ? QStringLiteral("**") : QStringLiteral("*");
        if (text.at(i) == u'*') {
            const qsizetype close = text.indexOf(marker, i + marker.size());
            if (close > i + marker.size()) {
                const QString tag = strong ? QStringLiteral("b") : QStringLiteral("i");
                out += u'<' + tag + u'>';
                for (qsizetype k = i + marker.size(); k < close; ++k)
                    appendEscaped(out, text.at(k));
                out += QStringLiteral("</") + tag + u'>';
                i = close + marker.size();
                continue;
            }
        }
        appendEscaped(out, text.at(i));
        ++i;
    }
    return out;
}
