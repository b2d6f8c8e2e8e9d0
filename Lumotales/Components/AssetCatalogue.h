#pragma once

#include "Models/AssetSymbols.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The asset catalogue for QML. `ImageResource.<symbol>` is the image's catalogue name (an empty
// name means "no picture"); `ImageResource.url(name)` gives its artwork, empty when the artwork
// is missing. `ColorResource.<symbol>` is the catalogue colour, looked up on each read.
class ImageResourceSymbols : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ImageResource)
    QML_SINGLETON

    Q_PROPERTY(QString appleIcon READ appleIcon CONSTANT)
    Q_PROPERTY(QString emailIcon READ emailIcon CONSTANT)
    Q_PROPERTY(QString googleIcon READ googleIcon CONSTANT)
    Q_PROPERTY(QString iconAddToMyStories READ iconAddToMyStories CONSTANT)
    Q_PROPERTY(QString iconReadOutLoud READ iconReadOutLoud CONSTANT)
    Q_PROPERTY(QString iconRemoveFromMyStories READ iconRemoveFromMyStories CONSTANT)
    Q_PROPERTY(QString iconShare READ iconShare CONSTANT)
    Q_PROPERTY(QString mainBG READ mainBG CONSTANT)
    Q_PROPERTY(QString lumoLogo READ lumoLogo CONSTANT)
    Q_PROPERTY(QString musicIcon READ musicIcon CONSTANT)
    Q_PROPERTY(QString musicSlashedIcon READ musicSlashedIcon CONSTANT)
    Q_PROPERTY(QString notiImageHappy READ notiImageHappy CONSTANT)
    Q_PROPERTY(QString notiImageMail READ notiImageMail CONSTANT)
    Q_PROPERTY(QString notiImageParty READ notiImageParty CONSTANT)
    Q_PROPERTY(QString notiImageSad READ notiImageSad CONSTANT)
    Q_PROPERTY(QString onboardingImg1 READ onboardingImg1 CONSTANT)
    Q_PROPERTY(QString onboardingImg2 READ onboardingImg2 CONSTANT)
    Q_PROPERTY(QString onboardingImg3 READ onboardingImg3 CONSTANT)
    Q_PROPERTY(QString onboardingImg4 READ onboardingImg4 CONSTANT)
    Q_PROPERTY(QString onboardingImg5 READ onboardingImg5 CONSTANT)
    Q_PROPERTY(QString passwordIcon READ passwordIcon CONSTANT)
    Q_PROPERTY(QString profilePic0 READ profilePic0 CONSTANT)
    Q_PROPERTY(QString profilePic1 READ profilePic1 CONSTANT)
    Q_PROPERTY(QString profilePic2 READ profilePic2 CONSTANT)
    Q_PROPERTY(QString profilePic3 READ profilePic3 CONSTANT)
    Q_PROPERTY(QString profilePic4 READ profilePic4 CONSTANT)
    Q_PROPERTY(QString profilePic5 READ profilePic5 CONSTANT)
    Q_PROPERTY(QString profilePic6 READ profilePic6 CONSTANT)
    Q_PROPERTY(QString tabBarWithLargeCreateStoryTab READ tabBarWithLargeCreateStoryTab CONSTANT)
    Q_PROPERTY(QString tabiconHome READ tabiconHome CONSTANT)
    Q_PROPERTY(QString tabiconMyStories READ tabiconMyStories CONSTANT)
    Q_PROPERTY(QString tabiconProfile READ tabiconProfile CONSTANT)
    Q_PROPERTY(QString tabiconStoryLibrary READ tabiconStoryLibrary CONSTANT)

public:
    using QObject::QObject;

    Q_INVOKABLE QUrl url(const QString &name) const;
    Q_INVOKABLE bool hasArtwork(const QString &name) const { return !url(name).isEmpty(); }

    QString appleIcon() const { return ImageResource::appleIcon.name(); }
    QString emailIcon() const { return ImageResource::emailIcon.name(); }
    QString googleIcon() const { return ImageResource::googleIcon.name(); }
    QString iconAddToMyStories() const { return ImageResource::iconAddToMyStories.name(); }
    QString iconReadOutLoud() const { return ImageResource::iconReadOutLoud.name(); }
    QString iconRemoveFromMyStories() const { return ImageResource::iconRemoveFromMyStories.name(); }
    QString iconShare() const { return ImageResource::iconShare.name(); }
    QString mainBG() const { return ImageResource::mainBG.name(); }
    QString lumoLogo() const { return ImageResource::lumoLogo.name(); }
    QString musicIcon() const { return ImageResource::musicIcon.name(); }
    QString musicSlashedIcon() const { return ImageResource::musicSlashedIcon.name(); }
    QString notiImageHappy() const { return ImageResource::notiImageHappy.name(); }
    QString notiImageMail() const { return ImageResource::notiImageMail.name(); }
    QString notiImageParty() const { return ImageResource::notiImageParty.name(); }
    QString notiImageSad() const { return ImageResource::notiImageSad.name(); }
    QString onboardingImg1() const { return ImageResource::onboardingImg1.name(); }
    QString onboardingImg2() const { return ImageResource::onboardingImg2.name(); }
    QString onboardingImg3() const { return ImageResource::onboardingImg3.name(); }
    QString onboardingImg4() const { return ImageResource::onboardingImg4.name(); }
    QString onboardingImg5() const { return ImageResource::onboardingImg5.name(); }
    QString passwordIcon() const { return ImageResource::passwordIcon.name(); }
    QString profilePic0() const { return ImageResource::profilePic0.name(); }
    QString profilePic1() const { return ImageResource::profilePic1.name(); }
    QString profilePic2() const { return ImageResource::profilePic2.name(); }
    QString profilePic3() const { return ImageResource::profilePic3.name(); }
    QString profilePic4() const { return ImageResource::profilePic4.name(); }
    QString profilePic5() const { return ImageResource::profilePic5.name(); }
    QString profilePic6() const { return ImageResource::profilePic6.name(); }
    QString tabBarWithLargeCreateStoryTab() const { return ImageResource::tabBarWithLargeCreateStoryTab.name(); }
    QString tabiconHome() const { return ImageResource::tabiconHome.name(); }
    QString tabiconMyStories() const { return ImageResource::tabiconMyStories.name(); }
    QString tabiconProfile() const { return ImageResource::tabiconProfile.name(); }
    QString tabiconStoryLibrary() const { return ImageResource::tabiconStoryLibrary.name(); }
};

class ColorResourceSymbols : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ColorResource)
    QML_SINGLETON

    Q_PROPERTY(QColor bottomCardG1 READ bottomCardG1 CONSTANT)
    Q_PROPERTY(QColor bottomCardG2 READ bottomCardG2 CONSTANT)
    Q_PROPERTY(QColor buttonBlueG1 READ buttonBlueG1 CONSTANT)
    Q_PROPERTY(QColor buttonBlueG2 READ buttonBlueG2 CONSTANT)
    Q_PROPERTY(QColor buttonGoogleG1 READ buttonGoogleG1 CONSTANT)
    Q_PROPERTY(QColor buttonGoogleG2 READ buttonGoogleG2 CONSTANT)
    Q_PROPERTY(QColor buttonPlay READ buttonPlay CONSTANT)
    Q_PROPERTY(QColor buttonRedG1 READ buttonRedG1 CONSTANT)
    Q_PROPERTY(QColor buttonRedG2 READ buttonRedG2 CONSTANT)
    Q_PROPERTY(QColor pageIndicator READ pageIndicator CONSTANT)
    Q_PROPERTY(QColor popupCardG1 READ popupCardG1 CONSTANT)
    Q_PROPERTY(QColor popupCardG2 READ popupCardG2 CONSTANT)
    Q_PROPERTY(QColor seek READ seek CONSTANT)
    Q_PROPERTY(QColor tabbarG1 READ tabbarG1 CONSTANT)
    Q_PROPERTY(QColor tabbarG2 READ tabbarG2 CONSTANT)
    Q_PROPERTY(QColor textDarkBlue READ textDarkBlue CONSTANT)
    Q_PROPERTY(QColor textGray READ textGray CONSTANT)
    Q_PROPERTY(QColor textYellow READ textYellow CONSTANT)

public:
    using QObject::QObject;

    // The catalogue colour by name; transparent for an unknown name.
    Q_INVOKABLE QColor color(const QString &name) const;

    QColor bottomCardG1() const { return ColorResource::bottomCardG1.color(); }
    QColor bottomCardG2() const { return ColorResource::bottomCardG2.color(); }
    QColor buttonBlueG1() const { return ColorResource::buttonBlueG1.color(); }
    QColor buttonBlueG2() const { return ColorResource::buttonBlueG2.color(); }
    QColor buttonGoogleG1() const { return ColorResource::buttonGoogleG1.color(); }
    QColor buttonGoogleG2() const { return ColorResource::buttonGoogleG2.color(); }
    QColor buttonPlay() const { return ColorResource::buttonPlay.color(); }
    QColor buttonRedG1() const { return ColorResource::buttonRedG1.color(); }
    QColor buttonRedG2() const { return ColorResource::buttonRedG2.color(); }
    QColor pageIndicator() const { return ColorResource::pageIndicator.color(); }
    QColor popupCardG1() const { return ColorResource::popupCardG1.color(); }
    QColor popupCardG2() const { return ColorResource::popupCardG2.color(); }
    QColor seek() const { return ColorResource::seek.color(); }
    QColor tabbarG1() const { return ColorResource::tabbarG1.color(); }
    QColor tabbarG2() const { return ColorResource::tabbarG2.color(); }
    QColor textDarkBlue() const { return ColorResource::textDarkBlue.color(); }
    QColor textGray() const { return ColorResource::textGray.color(); }
    QColor textYellow() const { return ColorResource::textYellow.color(); }
};

// The colours the kit draws with besides the catalogue's (entry plates, placeholders, the
// focus ring, the round buttons, the disabled and pressed looks) and every text/background
// pair the kit and the screens show, so that one table decides what stays legible.
class KitColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QColor fieldPlate READ fieldPlate CONSTANT)
    Q_PROPERTY(QColor cardPlate READ cardPlate CONSTANT)
    Q_PROPERTY(QColor fieldText READ fieldText CONSTANT)
    Q_PROPERTY(QColor placeholder READ placeholder CONSTANT)
    Q_PROPERTY(QColor secondaryOnPlate READ secondaryOnPlate CONSTANT)
    Q_PROPERTY(QColor linkOnPlate READ linkOnPlate CONSTANT)
    Q_PROPERTY(QColor onSky READ onSky CONSTANT)
    Q_PROPERTY(QColor plateShadow READ plateShadow CONSTANT)
    Q_PROPERTY(QColor lightShadow READ lightShadow CONSTANT)
    Q_PROPERTY(QColor roundButtonPlate READ roundButtonPlate CONSTANT)
    Q_PROPERTY(QColor roundButtonIcon READ roundButtonIcon CONSTANT)
    Q_PROPERTY(QColor focusRingOuter READ focusRingOuter CONSTANT)
    Q_PROPERTY(QColor focusRingInner READ focusRingInner CONSTANT)
    Q_PROPERTY(QColor systemYellow READ systemYellow CONSTANT)
    Q_PROPERTY(QColor backdrop READ backdrop CONSTANT)
    Q_PROPERTY(qreal disabledOpacity READ disabledOpacity CONSTANT)
    Q_PROPERTY(qreal pressedOpacity READ pressedOpacity CONSTANT)

public:
    using QObject::QObject;

    // Text (or a thin line, for `minimum` 3) over the layers of a surface, back to front.
    struct Pair
    {
        QString use;
        QColor text;
        QList<QColor> background;
        qreal minimum = 4.5;
    };

    // Every pair drawn by the kit and the screens; gradients appear once per sample along them.
    static QList<Pair> pairs();
    // The lightest and the darkest tone of the night-sky background behind the screens'
    // content (its stars and moon aside).
    static QColor skyLightest();
    static QColor skyDarkest();

    static QColor fieldPlate() { return QColor::fromRgbF(1, 1, 1, 0.15f); }
    // The slightly lighter plate of the child cards and the child picker's button.
    static QColor cardPlate() { return QColor::fromRgbF(1, 1, 1, 0.175f); }
    static QColor fieldText() { return Qt::white; }
    static QColor placeholder() { return QColor::fromRgbF(1, 1, 1, 0.8f); }
    // "textGray" and "buttonBlueG1" lightened to read on a field plate (the profile card).
    static QColor secondaryOnPlate() { return QColor(0xE0, 0xDF, 0xF5); }
    static QColor linkOnPlate() { return QColor(0xD6, 0xDC, 0xFF); }
    static QColor onSky() { return Qt::white; }
    static QColor plateShadow() { return QColor::fromRgbF(0, 0, 0, 0.175f); }
    static QColor lightShadow() { return QColor::fromRgbF(0, 0, 0, 0.1f); }
    static QColor roundButtonPlate();
    static QColor roundButtonIcon() { return QColor::fromRgbF(1, 1, 1, 0.8f); }
    static QColor focusRingOuter();
    static QColor focusRingInner();
    static QColor systemYellow() { return QColor(0xFF, 0xCC, 0x00); }
    static QColor backdrop() { return QColor::fromRgbF(0, 0, 0, 0.4f); }
    // Disabled controls are exempt from the contrast rule; they fade as a whole.
    static qreal disabledOpacity() { return 0.5; }
    static qreal pressedOpacity() { return 0.75; }
};
