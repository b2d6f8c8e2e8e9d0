#pragma once

#include "Models/Enums.h"
#include "Shell/HomeNavigation.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class BackgroundMusicPlayerVM;
class ContentVM;
class UserVM;

// What the home screen shows and starts: the screen of each tab, the pages pushed on its
// stack and their inputs, when the tab bar shows, and what runs each time it appears.
class HomeScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Module-relative file of each tab's screen, of each link page, and of a path element.
    static QString tabFile(TabBarTab tab);
    static QString linkPageFile(HomeNavigation::LinkPage page);
    static QString pathPageFile(const NavPath &element);
    // The inputs a link page is built with: the link's own inputs it knows, and for the
    // story and category pages navPathIndex -1 (not a page of the path).
    static QVariantMap linkPageProperties(HomeNavigation::LinkPage page, const QVariantMap &inputs);
    // The tab bar is left out on Create Story while a keyboard is up.
    static bool showsTabBar(TabBarTab tab, qreal keyboardHeight);

    // Each time the home screen appears: the content listeners in the order categories, the
    // account's My Stories (only when the account document has an id), public stories, each
    // replacing its earlier registration; then the music, which plays only when its setting
    // is on, the app is in the foreground and no story audio plays.
    static void appear(UserVM *userVM, ContentVM *contentVM, BackgroundMusicPlayerVM *music);

    // For QML, on the shared models; addresses are empty for screens not in this build.
    Q_INVOKABLE QUrl tabUrl(int tab) const;
    Q_INVOKABLE QUrl linkPageUrl(int page) const;
    Q_INVOKABLE QVariantMap linkPageInputs(int page, const QVariantMap &inputs) const;
    // The page of the shared path's element `index`.
    Q_INVOKABLE QUrl pathPageUrl(int index) const;
    Q_INVOKABLE bool tabBarShown(int tab, qreal keyboardHeight) const;
    Q_INVOKABLE void appear() const;
};
