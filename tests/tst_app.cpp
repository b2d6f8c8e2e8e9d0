#include "LumotalesApp.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(LumotalesPlugin)

class TestApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowOpensWithPhoneSize()
    {
        QTemporaryDir dir;
        LumotalesApp::applyOptions({QStringLiteral("lumotales"), QStringLiteral("--data-dir"), dir.path()});
        LumotalesApp::loadFonts();
        LumotalesApp app;
        QQmlApplicationEngine engine;
        QVERIFY(app.start(engine));
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QCOMPARE(window->width(), 390);
        QCOMPARE(window->height(), 844);
    }
};

QTEST_MAIN(TestApp)
#include "tst_app.moc"
