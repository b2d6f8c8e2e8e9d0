#pragma once

// Starts the app's check on one bad data folder after another (the singleton
// `StartupFixture` of LumotalesTest in a world with bad folders).

#include "DataFolderFixtures.h"

#include <QObject>
#include <QStringList>

class LumotalesApp;

class StartupFixture : public QObject
{
    Q_OBJECT

public:
    StartupFixture(LumotalesApp *app, QString base, QString goodDataDir);

    Q_INVOKABLE QStringList names() const;
    // Makes the bad folder `name`, runs start-up's check on it and returns the path the
    // problem names.
    Q_INVOKABLE QString start(const QString &name);
    // The bad folder is as it was made, byte for byte.
    Q_INVOKABLE bool unchanged() const;
    Q_INVOKABLE bool startWithAGoodFolder();
    Q_INVOKABLE QString clipboardText() const;
    // Whether the platform has a selection (X11's, which text selected with the mouse goes
    // to), and what it offers.
    Q_INVOKABLE bool hasSelection() const;
    Q_INVOKABLE QString selectionText() const;

private:
    LumotalesApp *m_app;
    QString m_base;
    QString m_goodDataDir;
    DataFolderFixtures::BadFolder m_folder;
    int m_made = 0;
};
