#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Where the screens that the shell loads by file live in the app's QML module. A screen
// that is not part of this build answers an empty address, and its place stays empty.
class ScreenFiles : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QUrl onboardingView READ onboardingView CONSTANT)

public:
    using QObject::QObject;

    // The address of `path` (relative to the module, e.g. "Shell/OnboardingView.qml").
    static QUrl url(const QString &path);

    static QUrl onboardingView() { return url(QStringLiteral("Shell/OnboardingView.qml")); }
};
