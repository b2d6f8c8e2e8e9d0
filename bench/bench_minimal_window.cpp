// A minimal Qt Quick window of the app's size, the yardstick of bench_startup.

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\n"
                    "Window { visible: true; width: 390; height: 844; color: \"#14173F\"\n"
                    "    Text { anchors.centerIn: parent; text: \"Lumotales\"; color: \"white\" } }\n");
    return engine.rootObjects().isEmpty() ? 1 : app.exec();
}
