#pragma once

#include "Models/Records.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Builders of the links that send the user out of the app: contact and request mails, the
// App Store page and review form, the legal pages and the showcase of the maker's apps.
// An invalid link is an empty QUrl.
class Validators
{
public:
    Validators() = delete;

    // Mail links, built anew on each call.
    static QUrl contactMailURL();
    static QUrl newStoryRequestMailURL(const std::optional<Category> &category = std::nullopt);
    static QUrl newCategoryRequestMailURL();

    // Fixed links, built once per process.
    static QUrl appStoreURL();
    static QUrl writeReviewURL();
    static QUrl termsOfUseURL();
    static QUrl privacyPolicyURL();
    static QUrl recommendedAppsURL();

    // Pieces of the contact mail body.
    static QString appShortVersion();
    static QString systemNameAndVersion();

    // A mail link to the contact address. Subject and body are encoded as query values, so
    // no character in them can end the value, add a field or add a recipient.
    static QUrl mailURL(const QString &subject, const std::optional<QString> &body = std::nullopt);
};

// QML front of the outgoing links for the screens.
class OutgoingLinks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QUrl appStoreURL READ appStoreURL CONSTANT)
    Q_PROPERTY(QUrl writeReviewURL READ writeReviewURL CONSTANT)
    Q_PROPERTY(QUrl termsOfUseURL READ termsOfUseURL CONSTANT)
    Q_PROPERTY(QUrl privacyPolicyURL READ privacyPolicyURL CONSTANT)
    Q_PROPERTY(QUrl recommendedAppsURL READ recommendedAppsURL CONSTANT)

public:
    using QObject::QObject;

    Q_INVOKABLE QUrl contactMailURL() const { return Validators::contactMailURL(); }
    // `categoryName` empty or undefined: the request without a category.
    Q_INVOKABLE QUrl newStoryRequestMailURL(const QString &categoryName = {}) const;
    Q_INVOKABLE QUrl newCategoryRequestMailURL() const { return Validators::newCategoryRequestMailURL(); }

    QUrl appStoreURL() const { return Validators::appStoreURL(); }
    QUrl writeReviewURL() const { return Validators::writeReviewURL(); }
    QUrl termsOfUseURL() const { return Validators::termsOfUseURL(); }
    QUrl privacyPolicyURL() const { return Validators::privacyPolicyURL(); }
    QUrl recommendedAppsURL() const { return Validators::recommendedAppsURL(); }
};
