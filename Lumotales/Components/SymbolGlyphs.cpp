#include "SymbolGlyphs.h"

#include "Services/Logging.h"

#include <QSet>

QString SymbolGlyphs::fontFamily()
{
    return QStringLiteral("Material Design Icons");
}

const QHash<QString, char32_t> &SymbolGlyphs::table()
{
    // Code points of materialdesignicons-webfont 1.6.
    static const QHash<QString, char32_t> glyphs{
        {QStringLiteral("xmark"), 0xF156},                              // close
        {QStringLiteral("moon.stars.fill"), 0xF594},                    // weather-night
        {QStringLiteral("person"), 0xF013},                             // account-outline
        {QStringLiteral("person.fill"), 0xF004},                        // account
        {QStringLiteral("square.and.arrow.up.on.square.fill"), 0xF207}, // export
        {QStringLiteral("square.and.arrow.up"), 0xF496},                // share
        {QStringLiteral("square.and.arrow.down"), 0xF1DA},              // download
        {QStringLiteral("plus"), 0xF415},                               // plus
        {QStringLiteral("magazine.fill"), 0xF5DA},                      // book-open-page-variant
        {QStringLiteral("circle.fill"), 0xF12F},                        // checkbox-blank-circle
        {QStringLiteral("circle"), 0xF130},                             // checkbox-blank-circle-outline
        {QStringLiteral("questionmark.circle"), 0xF625},                // help-circle-outline
        {QStringLiteral("keyboard.chevron.compact.down"), 0xF30F},      // keyboard-close
        {QStringLiteral("checkmark"), 0xF12C},                          // check
        {QStringLiteral("pencil.circle.fill"), 0xF3EB},                 // pencil
        {QStringLiteral("play.circle.fill"), 0xF40C},                   // play-circle
        {QStringLiteral("pause.circle.fill"), 0xF3E5},                  // pause-circle
        {QStringLiteral("gobackward.15"), 0xF465},                      // rotate-left
        {QStringLiteral("goforward.15"), 0xF467},                       // rotate-right
        {QStringLiteral("chevron.down"), 0xF140},                       // chevron-down
        {QStringLiteral("arrow.clockwise"), 0xF450},                    // refresh
        {QStringLiteral("doc.on.doc"), 0xF18F},                         // content-copy
        {QStringLiteral("safari"), 0xF3CC},                             // open-in-new
        {QStringLiteral("star.fill"), 0xF4CE},                          // star
        {QStringLiteral("heart.fill"), 0xF2D1},                         // heart
        {QStringLiteral("envelope"), 0xF1EE},                           // email
        {QStringLiteral("lock"), 0xF33E},                               // lock
        {QStringLiteral("music.note"), 0xF387},                         // music-note
    };
    return glyphs;
}

char32_t SymbolGlyphs::codePoint(const QString &symbolName)
{
    return table().value(symbolName, 0);
}

QString SymbolGlyphs::glyph(const QString &symbolName) const
{
    const char32_t cp = codePoint(symbolName);
    if (cp == 0) {
        static QSet<QString> reported;
        if (!symbolName.isEmpty() && !reported.contains(symbolName)) {
            reported.insert(symbolName);
            qCWarning(lcUi) << "No glyph for the symbol" << symbolName;
        }
        return {};
    }
    return QString::fromUcs4(&cp, 1);
}

QString SymbolGlyphs::accessibleNameFor(const QString &symbolName)
{
    if (symbolName == u"xmark")
        return tr("Close");
    if (symbolName == u"keyboard.chevron.compact.down")
        return tr("Hide keyboard");
    if (symbolName == u"arrow.clockwise")
        return tr("Reload");
    if (symbolName == u"plus")
        return tr("Add");
    if (symbolName == u"square.and.arrow.up")
        return tr("Share");
    if (symbolName == u"square.and.arrow.down")
        return tr("Download");
    if (symbolName == u"play.circle.fill")
        return tr("Play");
    if (symbolName == u"pause.circle.fill")
        return tr("Pause");
    if (symbolName == u"gobackward.15")
        return tr("Back 15 seconds");
    if (symbolName == u"goforward.15")
        return tr("Forward 15 seconds");
    if (symbolName == u"pencil.circle.fill")
        return tr("Edit");
    if (symbolName == u"chevron.down")
        return tr("Collapse");
    return {};
}
