// The pictures of the children and the account, cut to their circle: nothing of a picture
// shows outside the circle, on its own on a dark background and in each control that shows
// a child's picture, at the run's pixel ratio (tests/CMakeLists.txt runs it at 1 and at 4).

#include "Components/CirclePicture.h"
#include "LumotalesApp.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cmath>
#include <memory>

Q_IMPORT_QML_PLUGIN(LumotalesPlugin)

namespace {

const QColor background(0x0B, 0x10, 0x26);

// The ring around a circle that antialiasing may touch.
constexpr qreal edgeAllowance = 1.0;

struct Comparison
{
    int stray = 0;        // pixels outside the circle that differ
    QString firstStray;   // where the first of them is, and its colours
    int inside = 0;       // pixels well inside the circle
    int insideDrawn = 0;  // those of them that differ
};

// Compares `shown` with `without` (the same scene without the picture), both in device pixels,
// outside and inside `circle` (the picture's box in device pixels).
Comparison compareAround(const QImage &shown, const QImage &without, const QRectF &circle)
{
    Comparison c;
    const QPointF centre = circle.center();
    const qreal radius = std::min(circle.width(), circle.height()) / 2;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const qreal distance = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
            const QRgb a = shown.pixel(x, y);
            const QRgb b = without.pixel(x, y);
            if (distance > radius + edgeAllowance && a != b) {
                if (c.stray++ == 0)
                    c.firstStray = QStringLiteral("(%1, %2) at %3 px from a circle of radius %4: %5 instead of %6")
                                       .arg(x).arg(y).arg(distance, 0, 'f', 2).arg(radius)
                                       .arg(QColor(a).name(QColor::HexArgb), QColor(b).name(QColor::HexArgb));
            } else if (distance < radius - edgeAllowance) {
                ++c.inside;
                if (a != b)
                    ++c.insideDrawn;
            }
        }
    }
    return c;
}

// The pixel ratio the run asks for.
qreal expectedRatio()
{
    bool ok = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? factor : 1.0;
}

} // namespace

class TestCirclePicture : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A window showing `qml` (a scene) on the dark background; its scene is the view's root.
    std::unique_ptr<QQuickView> show(const QByteArray &qml)
    {
        auto view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        view->setColor(background);
        QQmlComponent component(view->engine());
        component.setData("import QtQuick\nimport Lumotales\n" + qml, QUrl());
        auto *scene = qobject_cast<QQuickItem *>(component.create());
        if (!scene) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        scene->setParent(view.get());
        scene->setParentItem(view->contentItem());
        view->resize(qCeil(scene->width()), qCeil(scene->height()));
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            return nullptr;
        return view;
    }

    static QQuickItem *findPicture(QQuickView &view)
    {
        return view.findChild<QQuickItem *>(QStringLiteral("picture"));
    }

    static QImage grab(QQuickView &view)
    {
        return view.grabWindow().convertToFormat(QImage::Format_ARGB32);
    }

    // The pixel ratio the window drew `image` at (the software renderer's grab leaves the
    // image's own ratio at 1).
    static qreal drawnRatio(const QQuickView &view, const QImage &image)
    {
        const qreal ratio = view.effectiveDevicePixelRatio();
        return image.size() == view.size() * ratio ? ratio : 0;
    }

    // The picture's box in the window's device pixels.
    static QRectF deviceBox(const QQuickItem *picture, qreal ratio)
    {
        const QRectF box = picture->mapRectToScene(QRectF(0, 0, picture->width(), picture->height()));
        return QRectF(box.topLeft() * ratio, box.size() * ratio);
    }

    QString pictureUrl(int pic) const
    {
        return QStringLiteral("qrc:/Lumotales/Resources/Assets/profilePic%1.svg").arg(pic);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        LumotalesApp::loadFonts();
        // A picture that fills its whole box, corners included.
        QFile square(m_dir.filePath(QStringLiteral("square.svg")));
        QVERIFY(square.open(QIODevice::WriteOnly));
        square.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">"
                     "<rect width=\"10\" height=\"10\" fill=\"#FF4040\"/></svg>");
    }

    // Each picture alone on the dark background: outside its circle every pixel is the
    // background's, and inside the picture fills the circle.
    void pictureStaysInItsCircle_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("size");
        for (int size : {45, 140}) {
            for (int pic = 0; pic <= 6; ++pic)
                QTest::addRow("profilePic%d at %d", pic, size) << pictureUrl(pic) << size;
            QTest::addRow("a square picture at %d", size)
                << QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("square.svg"))).toString() << size;
        }
    }

    void pictureStaysInItsCircle()
    {
        QFETCH(QString, source);
        QFETCH(int, size);
        auto view = show(QStringLiteral("Item { width: %1; height: %1\n"
                                        "CirclePicture { objectName: \"picture\"; x: 4; y: 4; width: %2; height: %2;"
                                        " source: \"%3\" } }").arg(size + 8).arg(size).arg(source).toUtf8());
        QVERIFY(view);
        QQuickItem *picture = findPicture(*view);
        QVERIFY(picture);
        const QImage shown = grab(*view);
        const qreal ratio = drawnRatio(*view, shown);
        QCOMPARE(ratio, expectedRatio());
        QImage plain(shown.size(), QImage::Format_ARGB32);
        plain.fill(background);
        const Comparison c = compareAround(shown, plain, deviceBox(picture, ratio));
        QVERIFY2(c.stray == 0, qPrintable(QStringLiteral("%1 pixels outside the circle, the first %2")
                                              .arg(c.stray).arg(c.firstStray)));
        QVERIFY(c.inside > 0);
        QVERIFY2(c.insideDrawn == c.inside, qPrintable(QStringLiteral("%1 of %2 pixels inside the circle drawn")
                                                          .arg(c.insideDrawn).arg(c.inside)));
    }

    // The controls that show a child's picture draw it round: outside the circle the control
    // looks the same with the picture as without it.
    void controlsKeepThePictureInItsCircle_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("properties");
        for (int pic = 1; pic <= 6; ++pic) {
            const QString child = QStringLiteral("child: ({ name: \"Mia\", genderKey: 1, profilePicKey: %1 })").arg(pic);
            QTest::addRow("child capsule, picture %d", pic) << "ChildPickerButton" << child;
            QTest::addRow("child row, picture %d", pic) << "ChildRow" << QStringLiteral("width: 320; ") + child;
            QTest::addRow("profile child card, picture %d", pic) << "ProfileChildPickerItem" << QStringLiteral("width: 320; ") + child;
            QTest::addRow("picture picker, picture %d", pic)
                << "ProfilePicPickerItem" << QStringLiteral("profilePic: %1; isSelected: %2").arg(pic - 1).arg(pic % 2 ? "true" : "false");
        }
    }

    void controlsKeepThePictureInItsCircle()
    {
        QFETCH(QString, control);
        QFETCH(QString, properties);
        auto view = show(QStringLiteral("Item { width: 340; height: 160\n"
                                        "%1 { x: 10; y: 10; %2 } }").arg(control, properties).toUtf8());
        QVERIFY(view);
        QQuickItem *picture = findPicture(*view);
        QVERIFY(picture);
        QVERIFY2(qobject_cast<CirclePicture *>(picture), "the control draws its picture round");
        const QImage shown = grab(*view);
        const qreal ratio = drawnRatio(*view, shown);
        QCOMPARE(ratio, expectedRatio());
        picture->setOpacity(0);
        const QImage without = grab(*view);
        const Comparison c = compareAround(shown, without, deviceBox(picture, ratio));
        QVERIFY2(c.stray == 0, qPrintable(QStringLiteral("%1 pixels outside the circle, the first %2")
                                              .arg(c.stray).arg(c.firstStray)));
        QVERIFY2(c.insideDrawn > c.inside / 2, "the picture shows");
    }
};

QTEST_MAIN(TestCirclePicture)
#include "tst_circlepicture.moc"
