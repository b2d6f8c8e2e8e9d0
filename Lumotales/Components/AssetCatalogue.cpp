/*
 * Resolves image and colour names for QML and C++, and lists the colour combinations whose
 * contrast matters. The palette in ColorResource::color() is the common source: the KitColors
 * helpers and most entries of pairs() read from it, so a changed palette value carries through to
 * both. pairs() computes no ratio itself; it gives each use a foreground, its background layers
 * from back to front and the minimum ratio it needs.
 */
#include "AssetCatalogue.h"

#include "Contrast.h"

#include <QHash>

QUrl ImageResourceSymbols::url(const QString &name) const
{
    // An empty name gives an empty URL and never reaches the resource lookup.
    if (name.isEmpty())
        return {};
    return ImageResource(name).url();
}

QColor ColorResourceSymbols::color(const QString &name) const
{
    const QColor c = ColorResource(name).color();
    // An unknown name gives an invalid colour, which is turned into transparent here so that QML
    // gets a colour it can paint. C++ code that calls ColorResource directly sees the invalid one.
    return c.isValid() ? c : QColor(Qt::transparent);
}

QColor ColorResource::color() const
{
    // Night-sky palette of the artwork: indigo surfaces, warm yellow accents, soft lavender.
    // Every text colour keeps 4.5:1 against the surfaces it is drawn on (KitColors::pairs).
    static const QHash<QString, QColor> values{
        {QStringLiteral("bottomCardG1"), QColor(0xF6, 0xF3, 0xFF)},
        {QStringLiteral("bottomCardG2"), QColor(0xD8, 0xD1, 0xF7)},
        {QStringLiteral("buttonBlueG1"), QColor(0xA9, 0xB6, 0xFF)},
        {QStringLiteral("buttonBlueG2"), QColor(0x85, 0x92, 0xF7)},
        {QStringLiteral("buttonGoogleG1"), QColor(0x2F, 0x6B, 0xD8)},
        {QStringLiteral("buttonGoogleG2"), QColor(0x1F, 0x4F, 0xB8)},
        {QStringLiteral("buttonPlay"), QColor(0xF7, 0xA8, 0x3B)},
        {QStringLiteral("buttonRedG1"), QColor(0xC9, 0x3C, 0x58)},
        {QStringLiteral("buttonRedG2"), QColor(0xA3, 0x26, 0x46)},
        {QStringLiteral("pageIndicator"), QColor(0xFF, 0xD8, 0x6B)},
        {QStringLiteral("popupCardG1"), QColor(0x3E, 0x41, 0x96)},
        {QStringLiteral("popupCardG2"), QColor(0x1C, 0x1F, 0x5C)},
        {QStringLiteral("seek"), QColor(0xFF, 0xC9, 0x4D)},
        {QStringLiteral("tabbarG1"), QColor(0x26, 0x2A, 0x66)},
        {QStringLiteral("tabbarG2"), QColor(0x12, 0x14, 0x3A)},
        {QStringLiteral("textDarkBlue"), QColor(0x1C, 0x1F, 0x5A)},
        {QStringLiteral("textGray"), QColor(0xCB, 0xC8, 0xEC)},
        {QStringLiteral("textYellow"), QColor(0xFF, 0xD8, 0x6B)},
    };
    // The table is built once, on the first call. A name missing from it yields a default QColor,
    // for which isValid() is false.
    return values.value(m_name);
}

QColor KitColors::skyLightest()
{
    // The bottom of main-BG's sky under its glow and the lightest cloud.
    return QColor(0x3F, 0x3C, 0x89);
}

QColor KitColors::skyDarkest()
{
    return QColor(0x08, 0x0A, 0x26);
}

QColor KitColors::roundButtonPlate()
{
    QColor c = ColorResource::textDarkBlue.color();
    // At 0.9 a tenth of the backdrop shows through, so the plate's contrast depends on the sky
    // behind it and pairs() lists it as a layer over the sky.
    c.setAlphaF(0.9f);
    return c;
}

QColor KitColors::focusRingOuter()
{
    return ColorResource::textYellow.color();
}

QColor KitColors::focusRingInner()
{
    return ColorResource::textDarkBlue.color();
}

QList<KitColors::Pair> KitColors::pairs()
{
    const auto c = [](const ColorResource &r) { return r.color(); };
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    // The two extremes stand for the whole sky: light text is weakest on the lightest part and
    // dark text on the darkest.
    const QList<QColor> skies{skyLightest(), skyDarkest()};

    QList<Pair> list;
    // A text on a plain surface, or on each of several surfaces it may lie on.
    const auto on = [&](const QString &use, const QColor &text, const QList<QList<QColor>> &backgrounds,
                        qreal minimum = 4.5) {
        // Each inner list is one stack of layers and becomes one pair, so two stacks give two
        // pairs with the same use and text.
        for (const QList<QColor> &layers : backgrounds)
            list.append({use, text, layers, minimum});
    };
    // A text on a gradient, sampled at both ends and in between.
    const auto onGradient = [&](const QString &use, const QColor &text, const QColor &from, const QColor &to,
                                const QList<QColor> &behind = {}) {
        // The ends alone aren't enough for a text whose brightness may lie between them, hence
        // five samples and five pairs for each gradient.
        for (qreal t : {0.0, 0.25, 0.5, 0.75, 1.0})
            list.append({use, text, behind.isEmpty() ? QList<QColor>{contrast::mix(from, to, t)}
                                                     : behind + QList<QColor>{contrast::mix(from, to, t)},
                         4.5});
    };
    // Puts the given layers in front of each sky extreme. With one plate it returns two stacks of
    // two layers; with an empty list it returns the two bare skies.
    const auto overSky = [&](const QList<QColor> &front) {
        QList<QList<QColor>> result;
        for (const QColor &sky : skies)
            result.append(QList<QColor>{sky} + front);
        return result;
    };

    onGradient(QStringLiteral("primary button"), c(ColorResource::textDarkBlue), c(ColorResource::buttonBlueG1),
               c(ColorResource::buttonBlueG2));
    onGradient(QStringLiteral("destructive button"), white, c(ColorResource::buttonRedG1),
               c(ColorResource::buttonRedG2));
    onGradient(QStringLiteral("Google button"), white, c(ColorResource::buttonGoogleG1),
               c(ColorResource::buttonGoogleG2));
    on(QStringLiteral("Apple button on the landing card"), white, {{black}});
    on(QStringLiteral("Apple button on the forms"), black, {{white}});
    onGradient(QStringLiteral("yellow button"), c(ColorResource::textDarkBlue), c(ColorResource::textYellow),
               systemYellow());

    on(QStringLiteral("heading on the sky"), c(ColorResource::textYellow), overSky({}));
    on(QStringLiteral("secondary text on the sky"), c(ColorResource::textGray), overSky({}));
    on(QStringLiteral("white text on the sky"), onSky(), overSky({}));
    on(QStringLiteral("typed text in an entry row"), fieldText(), overSky({fieldPlate()}));
    on(QStringLiteral("placeholder of an entry row"), placeholder(), overSky({fieldPlate()}));
    on(QStringLiteral("label of a profile row or capsule"), white, overSky({fieldPlate()}));
    on(QStringLiteral("name and gender on a child card"), white, overSky({cardPlate()}));
    on(QStringLiteral("link on a field plate"), linkOnPlate(), overSky({fieldPlate()}));
    on(QStringLiteral("secondary text on a field plate"), secondaryOnPlate(), overSky({fieldPlate()}));
    on(QStringLiteral("text of a round button"), c(ColorResource::textYellow), overSky({roundButtonPlate()}));
    // An icon is a graphic rather than text, so it asks for 3 instead of the default 4.5.
    on(QStringLiteral("icon of a round button"), roundButtonIcon(), overSky({roundButtonPlate()}), 3);
    onGradient(QStringLiteral("link on the bottom card"), c(ColorResource::textDarkBlue),
               c(ColorResource::bottomCardG1), c(ColorResource::bottomCardG2));
    onGradient(QStringLiteral("tab caption"), white, c(ColorResource::tabbarG1), c(ColorResource::tabbarG2));

    const QColor card1 = c(ColorResource::popupCardG1);
    const QColor card2 = c(ColorResource::popupCardG2);
    onGradient(QStringLiteral("popup title"), c(ColorResource::textYellow), card1, card2);
    onGradient(QStringLiteral("alert title"), white, card1, card2);
    onGradient(QStringLiteral("alert message"), c(ColorResource::textGray), card1, card2);
    // Written out by hand because onGradient puts the gradient on top, while here the plate lies
    // over the card's gradient. It adds three pairs.
    for (qreal t : {0.0, 0.5, 1.0})
        list.append({QStringLiteral("share sheet row"), white, {contrast::mix(card1, card2, t), fieldPlate()}, 4.5});

    // The focus ring: a dark inner and a yellow outer line, one of which stands out
    // against whatever is around the control.
    on(QStringLiteral("focus ring on the sky"), focusRingOuter(), overSky({}), 3);
    on(QStringLiteral("focus ring on the popup card"), focusRingOuter(), {{card1}, {card2}}, 3);
    // The bottom card is light, so the dark inner line has to carry the ring there, while the
    // yellow outer line does so on the dark sky and popup card.
    on(QStringLiteral("focus ring on the bottom card"), focusRingInner(),
       {{c(ColorResource::bottomCardG1)}, {c(ColorResource::bottomCardG2)}}, 3);
    return list;
}
