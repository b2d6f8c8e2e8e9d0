#pragma once

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class HomeNavigation;

// What the library's rows and cards do when tapped, and which cover addresses they load.
class LibraryLinks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Asks the home screen for the reading screen of a story ("storyId", "cameFrom"). A row
    // that only displays its story (StoryCameFrom::displayView) opens nothing: false.
    static bool openStory(HomeNavigation *navigation, const QVariant &storyId, int cameFrom);
    // Asks the home screen for a category's story list ("categoryId"; null for a category
    // without an id).
    static void openCategory(HomeNavigation *navigation, const QVariant &categoryId);

    // The address a cover picture is loaded from: the stored address when it is a text that
    // parses as an address the app loads media from (MediaAddress), else an empty address
    // (the placeholder shows).
    static QUrl coverAddress(const QVariant &address);

    // The same for the app's home screen.
    Q_INVOKABLE bool openStory(const QVariant &storyId, int cameFrom) const;
    Q_INVOKABLE void openCategory(const QVariant &categoryId) const;
    Q_INVOKABLE QUrl coverSource(const QVariant &address) const { return coverAddress(address); }
};
