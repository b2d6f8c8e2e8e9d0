// Qt Quick tests of the kit's QML behaviour (tests/qml/tst_*.qml).

#include "LumotalesApp.h"
#include "platform/UserDefaults.h"

#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(LumotalesPlugin)

class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        UserDefaults::resetShared(m_dir.filePath(QStringLiteral("settings.ini")));
        LumotalesApp::loadFonts();
        m_app = std::make_unique<LumotalesApp>();
        m_app->createSharedModels();
    }

    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/")); }

    void cleanupTestCase() { m_app.reset(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<LumotalesApp> m_app;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_components, Setup)
#include "tst_components.moc"
