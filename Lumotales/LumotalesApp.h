#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class BackgroundMusicPlayerVM;

class QGuiApplication;
class QQmlApplicationEngine;

// The app type: owns the process-wide models and starts the window.
class LumotalesApp : public QObject
{
    Q_OBJECT

public:
    explicit LumotalesApp(QObject *parent = nullptr);
    ~LumotalesApp() override;

    static LumotalesApp *instance();

    // Applies the command-line options that choose the data folder.
    static void applyOptions(const QStringList &arguments);
    // Registers the bundled fonts with the font database and sets the app font.
    static void loadFonts();
    // Prepares the embedded web page; call before the QGuiApplication is created.
    static void initializeWebView();

    // Creates the app-wide models, once, in their order.
    void createSharedModels();
    BackgroundMusicPlayerVM *backgroundMusicPlayer();

    // Creates the window from the root QML; false when it fails to load.
    bool start(QQmlApplicationEngine &engine);

private:
    static LumotalesApp *s_instance;

    std::unique_ptr<BackgroundMusicPlayerVM> m_backgroundMusicPlayer;
};
