#pragma once

#include "Models/Enums.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Values of the shared enumerations for QML, which reads enumerators only by capitalised
// names: StoryCameFrom.home, TabBarTab.myStories, and so on.

class StoryCameFromValues : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(StoryCameFrom)
    QML_SINGLETON

    Q_PROPERTY(int home READ home CONSTANT)
    Q_PROPERTY(int myStories READ myStories CONSTANT)
    Q_PROPERTY(int displayView READ displayView CONSTANT)

public:
    using QObject::QObject;

    int home() const { return int(StoryCameFrom::home); }
    int myStories() const { return int(StoryCameFrom::myStories); }
    int displayView() const { return int(StoryCameFrom::displayView); }
};

class TabBarTabValues : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TabBarTab)
    QML_SINGLETON

    Q_PROPERTY(int storyLibrary READ storyLibrary CONSTANT)
    Q_PROPERTY(int createStory READ createStory CONSTANT)
    Q_PROPERTY(int myStories READ myStories CONSTANT)
    Q_PROPERTY(int profile READ profile CONSTANT)

public:
    using QObject::QObject;

    int storyLibrary() const { return int(TabBarTab::storyLibrary); }
    int createStory() const { return int(TabBarTab::createStory); }
    int myStories() const { return int(TabBarTab::myStories); }
    int profile() const { return int(TabBarTab::profile); }
};
