/*
 * Defines the named image and color constants and turns an image name into an address QML can
 * load. An image constant holds just a name and a bundle folder; the file behind it is looked up
 * when url() is called. Two helpers map enum values to a provider's text and to an alert's
 * picture.
 */
#include "AssetSymbols.h"

#include "Enums.h"

#include <QFile>

const QString &resourceBundle()
{
    // A function-local static is built on first call. The constants below call this through a
    // default argument while static initialisation runs, so a plain global in another source file
    // might not be built yet.
    static const QString bundle = QStringLiteral(":/Lumotales/Resources/Assets");
    return bundle;
}

QUrl ImageResource::url() const
{
    // The order sets the preference: a name with both .svg and .png artwork gives the .svg.
    // Nothing is cached, so each call probes up to three paths.
    for (const char *ext : {".svg", ".png", ".jpg"}) {
        const QString path = m_bundle + u'/' + m_name + QLatin1String(ext);
        // QFile wants the ":/" form and QML the "qrc:/" form, so
        // ":/Lumotales/Resources/Assets/apple-icon.svg" is returned as
        // "qrc:/Lumotales/Resources/Assets/apple-icon.svg".
        if (QFile::exists(path))
            return QUrl(QStringLiteral("qrc") + path);
    }
    return {};
}

// The asset name is given apart from the symbol because names such as "main-BG" hold a hyphen,
// which a C++ identifier can't.
#define LUMO_IMAGE(symbol, assetName) const ImageResource ImageResource::symbol{QStringLiteral(assetName)};
LUMO_IMAGE(appleIcon, "apple-icon")
LUMO_IMAGE(emailIcon, "emailIcon")
LUMO_IMAGE(googleIcon, "google-icon")
LUMO_IMAGE(iconAddToMyStories, "iconAddToMyStories")
LUMO_IMAGE(iconReadOutLoud, "iconReadOutLoud")
LUMO_IMAGE(iconRemoveFromMyStories, "iconRemoveFromMyStories")
LUMO_IMAGE(iconShare, "iconShare")
LUMO_IMAGE(mainBG, "main-BG")
LUMO_IMAGE(lumoLogo, "lumo-logo")
LUMO_IMAGE(musicIcon, "music-icon")
LUMO_IMAGE(musicSlashedIcon, "music-slashed-icon")
LUMO_IMAGE(notiImageHappy, "noti-image-happy")
LUMO_IMAGE(notiImageMail, "noti-image-mail")
LUMO_IMAGE(notiImageParty, "noti-image-party")
LUMO_IMAGE(notiImageSad, "noti-image-sad")
LUMO_IMAGE(onboardingImg1, "onboarding-img1")
LUMO_IMAGE(onboardingImg2, "onboarding-img2")
LUMO_IMAGE(onboardingImg3, "onboarding-img3")
LUMO_IMAGE(onboardingImg4, "onboarding-img4")
LUMO_IMAGE(onboardingImg5, "onboarding-img5")
LUMO_IMAGE(passwordIcon, "passwordIcon")
LUMO_IMAGE(profilePic0, "profilePic0")
LUMO_IMAGE(profilePic1, "profilePic1")
LUMO_IMAGE(profilePic2, "profilePic2")
LUMO_IMAGE(profilePic3, "profilePic3")
LUMO_IMAGE(profilePic4, "profilePic4")
LUMO_IMAGE(profilePic5, "profilePic5")
LUMO_IMAGE(profilePic6, "profilePic6")
LUMO_IMAGE(tabBarWithLargeCreateStoryTab, "tabBarWithLargeCreateStoryTab")
LUMO_IMAGE(tabiconHome, "tabiconHome")
LUMO_IMAGE(tabiconMyStories, "tabiconMyStories")
LUMO_IMAGE(tabiconProfile, "tabiconProfile")
LUMO_IMAGE(tabiconStoryLibrary, "tabiconStoryLibrary")
#undef LUMO_IMAGE

#define LUMO_COLOR(symbol) const ColorResource ColorResource::symbol{QStringLiteral(#symbol)};
LUMO_COLOR(bottomCardG1)
LUMO_COLOR(bottomCardG2)
LUMO_COLOR(buttonBlueG1)
LUMO_COLOR(buttonBlueG2)
LUMO_COLOR(buttonGoogleG1)
LUMO_COLOR(buttonGoogleG2)
LUMO_COLOR(buttonPlay)
LUMO_COLOR(buttonRedG1)
LUMO_COLOR(buttonRedG2)
LUMO_COLOR(pageIndicator)
LUMO_COLOR(popupCardG1)
LUMO_COLOR(popupCardG2)
LUMO_COLOR(seek)
LUMO_COLOR(tabbarG1)
LUMO_COLOR(tabbarG2)
LUMO_COLOR(textDarkBlue)
LUMO_COLOR(textGray)
LUMO_COLOR(textYellow)
#undef LUMO_COLOR

QString providerName(UserAccountProviderType type)
{
    // With no default label, a compiler can warn about an enumerator left out here. A value
    // outside the enumerators falls through to a null string.
    switch (type) {
    case UserAccountProviderType::emailAndPassword:
        return QStringLiteral("emailAndPassword");
    case UserAccountProviderType::signinWithApple:
        return QStringLiteral("signinWithApple");
    case UserAccountProviderType::signinWithGoogle:
        return QStringLiteral("signinWithGoogle");
    }
    return {};
}

ImageResource popupAlertImage(PopupAlertType type)
{
    switch (type) {
    case PopupAlertType::happy:
        return ImageResource::notiImageHappy;
    case PopupAlertType::sad:
        return ImageResource::notiImageSad;
    case PopupAlertType::mail:
        return ImageResource::notiImageMail;
    case PopupAlertType::party:
        return ImageResource::notiImageParty;
    }
    // Reached only by a value outside the enumerators, which gets the happy picture.
    return ImageResource::notiImageHappy;
}
