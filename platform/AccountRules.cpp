/*
 * One pattern serves both e-mail checks, as a search or anchored to the whole text, while password
 * length is counted in grapheme clusters instead of UTF-16 units.
 */
#include "AccountRules.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace AccountRules {

QString emailPattern()
{
    return QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,64}");
}

bool containsEmailAddress(const QString &text)
{
    static const QRegularExpression pattern(emailPattern());
    return pattern.match(text).hasMatch();
}

bool isEmailAddress(const QString &text)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(emailPattern()));
    return text.size() <= 254 && pattern.match(text).hasMatch();
}

qsizetype characterCount(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // The finder starts at position 0, so each boundary reached closes one cluster: "e" plus a
    // combining accent counts 1, though its size() is 2.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

bool isLongEnoughPassword(const QString &password)
{
    return characterCount(password) >= minimumPasswordLength;
}

} // namespace AccountRules
