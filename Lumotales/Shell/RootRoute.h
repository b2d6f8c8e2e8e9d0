#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;
class UserVM;

// What the window shows, from the user model's account flags: a blank loading screen
// until the account is loaded, the sign-in screens while nobody is signed in, and the
// signed-in root otherwise, which shows the e-mail verification screen for an unverified
// account, a blank loading screen while the account check runs, else the signed-in area.
class RootRoute : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(int screen READ screenValue NOTIFY screenChanged)
    // The screen's area: loading, signIn or signedIn (the whole signed-in root); it changes
    // only when the area does.
    Q_PROPERTY(int area READ areaValue NOTIFY areaChanged)
    Q_PROPERTY(QString greeting READ greeting NOTIFY greetingChanged)

    Q_PROPERTY(int loading READ loadingValue CONSTANT)
    Q_PROPERTY(int signIn READ signInValue CONSTANT)
    Q_PROPERTY(int verification READ verificationValue CONSTANT)
    Q_PROPERTY(int verifying READ verifyingValue CONSTANT)
    Q_PROPERTY(int signedIn READ signedInValue CONSTANT)

public:
    enum class Screen { loading, signIn, verification, verifying, signedIn };

    struct AccountFlags
    {
        bool hasLoadedCurrentUser = false;
        bool hasCurrentUser = false;
        bool isAccountVerified = false;
        bool isVerifyingAccount = false;
    };

    static Screen screenFor(const AccountFlags &flags);
    // The screens of the signed-in root.
    static bool isSignedInScreen(Screen screen);
    // The signed-in area's greeting for the account's name.
    static QString greetingFor(const std::optional<QString> &name);

    explicit RootRoute(UserVM *userVM, QObject *parent = nullptr);
    static RootRoute *create(QQmlEngine *, QJSEngine *);

    Screen screen() const { return m_screen; }
    int screenValue() const { return int(m_screen); }
    Screen area() const { return isSignedInScreen(m_screen) ? Screen::signedIn : m_screen; }
    int areaValue() const { return int(area()); }
    QString greeting() const;

    int loadingValue() const { return int(Screen::loading); }
    int signInValue() const { return int(Screen::signIn); }
    int verificationValue() const { return int(Screen::verification); }
    int verifyingValue() const { return int(Screen::verifying); }
    int signedInValue() const { return int(Screen::signedIn); }

Q_SIGNALS:
    void screenChanged();
    void areaChanged();
    void greetingChanged();

private:
    void update();

    QPointer<UserVM> m_userVM;
    Screen m_screen = Screen::loading;
};
