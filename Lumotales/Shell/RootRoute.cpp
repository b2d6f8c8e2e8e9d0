#include "RootRoute.h"

#include "Auth/AccountForms.h"
#include "UserVM.h"

#include <QJSEngine>

RootRoute::Screen RootRoute::screenFor(const AccountFlags &flags)
{
    if (!flags.hasLoadedCurrentUser)
        return Screen::loading;
    if (!flags.hasCurrentUser)
        return Screen::signIn;
    if (flags.isAccountVerified)
        return Screen::signedIn;
    if (flags.isVerifyingAccount)
        return Screen::verifying;
    return Screen::verification;
}

bool RootRoute::isSignedInScreen(Screen screen)
{
    return screen == Screen::verification || screen == Screen::verifying || screen == Screen::signedIn;
}

QString RootRoute::greetingFor(const std::optional<QString> &name)
{
    const QString trimmed = name ? AccountForms::trimmed(*name) : QString();
    if (trimmed.isEmpty())
        return QStringLiteral("Hello!");
    return QStringLiteral("Hello, %1!").arg(trimmed);
}

RootRoute::RootRoute(UserVM *userVM, QObject *parent)
    : QObject(parent)
    , m_userVM(userVM)
{
    if (userVM) {
        connect(userVM, &UserVM::hasLoadedCurrentUserChanged, this, &RootRoute::update);
        connect(userVM, &UserVM::currentUserChanged, this, &RootRoute::update);
        connect(userVM, &UserVM::isAccountVerifiedChanged, this, &RootRoute::update);
        connect(userVM, &UserVM::isVerifyingAccountChanged, this, &RootRoute::update);
        connect(userVM, &UserVM::currentUserChanged, this, &RootRoute::greetingChanged);
    }
    update();
}

RootRoute *RootRoute::create(QQmlEngine *, QJSEngine *)
{
    auto *route = new RootRoute(UserVM::shared());
    QJSEngine::setObjectOwnership(route, QJSEngine::JavaScriptOwnership);
    return route;
}

QString RootRoute::greeting() const
{
    if (!m_userVM || !m_userVM->currentUser())
        return greetingFor(std::nullopt);
    return greetingFor(m_userVM->currentUser()->name);
}

void RootRoute::update()
{
    AccountFlags flags;
    if (m_userVM) {
        flags = {m_userVM->hasLoadedCurrentUser(), m_userVM->hasCurrentUser(), m_userVM->isAccountVerified(),
                 m_userVM->isVerifyingAccount()};
    }
    const Screen next = screenFor(flags);
    if (next == m_screen)
        return;
    const Screen previousArea = area();
    m_screen = next;
    Q_EMIT screenChanged();
    if (area() != previousArea)
        Q_EMIT areaChanged();
}
