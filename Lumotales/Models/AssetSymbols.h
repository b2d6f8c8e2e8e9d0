/*
 * Gives images and colors typed names, so a misspelt symbol fails to compile where a misspelt
 * string would only fail at run time. Both classes are small values made of a name and a bundle,
 * with the bundle defaulting to the shared resource folder. Images resolve to a URL and colors to
 * a QColor, each on request; constructing one checks nothing.
 */
#pragma once

#include <QColor>
#include <QString>
#include <QUrl>

// Typed names of the asset catalogue in Lumotales/Resources. The "bundle" is the resource
// folder that holds the catalogue; every symbol shares it.
const QString &resourceBundle();

class ImageResource
{
public:
    // Not explicit, so a QString can be passed where an ImageResource is expected. A name without
    // artwork is accepted here and shows up later as an empty URL from url().
    ImageResource(const QString &name, const QString &bundle = resourceBundle()) : m_name(name), m_bundle(bundle) {}

    const QString &name() const { return m_name; }
    const QString &bundle() const { return m_bundle; }
    // Address of the artwork for Image.source.
    QUrl url() const;

    // Compares name and bundle, so the same name in two bundles makes two different images.
    friend bool operator==(const ImageResource &, const ImageResource &) = default;

    // Only declared here, since the class is still incomplete at this point. A new symbol also
    // needs its LUMO_IMAGE line in the source file, or its use fails to link.
    static const ImageResource appleIcon;
    static const ImageResource emailIcon;
    static const ImageResource googleIcon;
    static const ImageResource iconAddToMyStories;
    static const ImageResource iconReadOutLoud;
    static const ImageResource iconRemoveFromMyStories;
    static const ImageResource iconShare;
    static const ImageResource mainBG;
    static const ImageResource lumoLogo;
    static const ImageResource musicIcon;
    static const ImageResource musicSlashedIcon;
    static const ImageResource notiImageHappy;
    static const ImageResource notiImageMail;
    static const ImageResource notiImageParty;
    static const ImageResource notiImageSad;
    static const ImageResource onboardingImg1;
    static const ImageResource onboardingImg2;
    static const ImageResource onboardingImg3;
    static const ImageResource onboardingImg4;
    static const ImageResource onboardingImg5;
    static const ImageResource passwordIcon;
    static const ImageResource profilePic0;
    static const ImageResource profilePic1;
    static const ImageResource profilePic2;
    static const ImageResource profilePic3;
    static const ImageResource profilePic4;
    static const ImageResource profilePic5;
    static const ImageResource profilePic6;
    static const ImageResource tabBarWithLargeCreateStoryTab;
    static const ImageResource tabiconHome;
    static const ImageResource tabiconMyStories;
    static const ImageResource tabiconProfile;
    static const ImageResource tabiconStoryLibrary;

private:
    // Holds the name without a file extension; url() tries the extensions.
    QString m_name;
    QString m_bundle;
};

// Lets an ImageResource be a QHash key or QSet member; Qt finds it by argument-dependent lookup.
// It must hash no field that operator== ignores, or equal images could land in different buckets.
inline size_t qHash(const ImageResource &r, size_t seed = 0) noexcept
{
    return qHashMulti(seed, r.name(), r.bundle());
}

class ColorResource
{
public:
    // Explicit, unlike the image constructor, so a plain string doesn't turn into a color name
    // unnoticed.
    explicit ColorResource(const QString &name, const QString &bundle = resourceBundle()) : m_name(name), m_bundle(bundle) {}

    const QString &name() const { return m_name; }
    const QString &bundle() const { return m_bundle; }
    // The catalogue's value for this name (invalid for an unknown name); the values live with
    // the kit's other colour decisions in Components/AssetCatalogue.cpp.
    QColor color() const;

    // The catalogue name of each color is the symbol's own spelling, so renaming a symbol also
    // changes the name that color() looks up.
    static const ColorResource bottomCardG1;
    static const ColorResource bottomCardG2;
    static const ColorResource buttonBlueG1;
    static const ColorResource buttonBlueG2;
    static const ColorResource buttonGoogleG1;
    static const ColorResource buttonGoogleG2;
    static const ColorResource buttonPlay;
    static const ColorResource buttonRedG1;
    static const ColorResource buttonRedG2;
    static const ColorResource pageIndicator;
    static const ColorResource popupCardG1;
    static const ColorResource popupCardG2;
    static const ColorResource seek;
    static const ColorResource tabbarG1;
    static const ColorResource tabbarG2;
    static const ColorResource textDarkBlue;
    static const ColorResource textGray;
    static const ColorResource textYellow;

private:
    QString m_name;
    QString m_bundle;
};
