#pragma once

#include "Models/Enums.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Caption and picture of each tab-bar item.
class TabBarItems : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(int storyLibrary READ storyLibrary CONSTANT)
    Q_PROPERTY(int createStory READ createStory CONSTANT)
    Q_PROPERTY(int myStories READ myStories CONSTANT)
    Q_PROPERTY(int profile READ profile CONSTANT)

public:
    using QObject::QObject;

    // The TabBarTab values for QML.
    int storyLibrary() const { return int(TabBarTab::storyLibrary); }
    int createStory() const { return int(TabBarTab::createStory); }
    int myStories() const { return int(TabBarTab::myStories); }
    int profile() const { return int(TabBarTab::profile); }

    static QString titleFor(TabBarTab tab);
    // Catalogue name of the tab's icon.
    static QString imageFor(TabBarTab tab);

    Q_INVOKABLE QString title(int tab) const { return titleFor(TabBarTab(tab)); }
    Q_INVOKABLE QString imageResource(int tab) const { return imageFor(TabBarTab(tab)); }
};
