#pragma once

#include "Models/Enums.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The AuthScreen values for QML, which reads enumerators only by capitalised names:
// AuthScreen.home, .signin, .signup, .resetPassword.
class AuthScreenValues : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AuthScreen)
    QML_SINGLETON

    Q_PROPERTY(int home READ home CONSTANT)
    Q_PROPERTY(int signin READ signin CONSTANT)
    Q_PROPERTY(int signup READ signup CONSTANT)
    Q_PROPERTY(int resetPassword READ resetPassword CONSTANT)

public:
    using QObject::QObject;

    int home() const { return int(AuthScreen::home); }
    int signin() const { return int(AuthScreen::signin); }
    int signup() const { return int(AuthScreen::signup); }
    int resetPassword() const { return int(AuthScreen::resetPassword); }
};
