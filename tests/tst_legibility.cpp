// Legibility of the kit: the contrast of every text/background pair the screens draw, the
// night-sky picture against its listed tones, and where the background's moon may go.

#include "Components/AssetCatalogue.h"
#include "Components/Contrast.h"
#include "Components/MoonPlacement.h"
#include "Components/TintedImage.h"

#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTest>
#include <QtMath>

#include <algorithm>

class TestLegibility : public QObject
{
    Q_OBJECT

    static QString describe(const QColor &c) { return c.name(QColor::HexArgb); }

    // Median luminance of each `block` by `block` square of `image`: stars and other specks
    // smaller than half a block drop out, the sky's own tones remain.
    static QList<qreal> blockMedians(const QImage &image, int block)
    {
        QList<qreal> medians;
        for (int by = 0; by + block <= image.height(); by += block) {
            for (int bx = 0; bx + block <= image.width(); bx += block) {
                QList<qreal> values;
                for (int y = by; y < by + block; ++y)
                    for (int x = bx; x < bx + block; ++x)
                        values.append(contrast::relativeLuminance(image.pixelColor(x, y)));
                std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
                medians.append(values.at(values.size() / 2));
            }
        }
        return medians;
    }

private Q_SLOTS:
    void ratios_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << QColor(0x1C, 0x1F, 0x5A) << QColor(0x1C, 0x1F, 0x5A) << 1.0;
        // Reference values of the guidelines' own examples.
        QTest::newRow("#777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
        QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
        QTest::newRow("order does not matter") << QColor(Qt::white) << QColor(0x76, 0x76, 0x76) << 4.54;
        QTest::newRow("alpha is ignored") << QColor::fromRgbF(0, 0, 0, 0.1f) << QColor(Qt::white) << 21.0;
    }

    void ratios()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(qreal, ratio);
        QVERIFY2(qAbs(contrast::ratio(a, b) - ratio) < 0.01, qPrintable(QString::number(contrast::ratio(a, b))));
    }

    void translucentTextIsCompositedFirst()
    {
        // Half-white over black is mid grey: well under the 21:1 of opaque white.
        const QColor halfWhite = QColor::fromRgbF(1, 1, 1, 0.5f);
        const QColor grey = contrast::over(halfWhite, Qt::black);
        QCOMPARE(grey.red(), 128);
        QCOMPARE(contrast::textRatio(halfWhite, {Qt::black}), contrast::ratio(grey, Qt::black));
        // A translucent plate lightens what lies under it, layer by layer.
        const QColor plate = contrast::flatten({Qt::black, QColor::fromRgbF(1, 1, 1, 0.5f), QColor::fromRgbF(1, 1, 1, 0.5f)});
        QCOMPARE(plate.red(), 191);
        QCOMPARE(contrast::mix(Qt::black, Qt::white, 0.5).red(), 128);
    }

    void everyPairIsLegible_data()
    {
        QTest::addColumn<QString>("use");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QList<QColor>>("background");
        QTest::addColumn<qreal>("minimum");
        const QList<KitColors::Pair> pairs = KitColors::pairs();
        QVERIFY(pairs.size() > 40);
        int row = 0;
        for (const KitColors::Pair &p : pairs) {
            QTest::addRow("%d %s", row++, qPrintable(p.use)) << p.use << p.text << p.background << p.minimum;
        }
    }

    void everyPairIsLegible()
    {
        QFETCH(QString, use);
        QFETCH(QColor, text);
        QFETCH(QList<QColor>, background);
        QFETCH(qreal, minimum);
        const qreal ratio = contrast::textRatio(text, background);
        QStringList layers;
        for (const QColor &c : background)
            layers << describe(c);
        QVERIFY2(ratio >= minimum, qPrintable(QStringLiteral("%1: %2 on %3 is %4:1")
                                                  .arg(use, describe(text), layers.join(u'+'))
                                                  .arg(ratio, 0, 'f', 2)));
    }

    void catalogueTextsOnTheirButtons_data()
    {
        // The pairs the screens draw most, spelled out against the catalogue itself.
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("from");
        QTest::addColumn<QColor>("to");
        QTest::newRow("dark blue on the blue buttons")
            << ColorResource::textDarkBlue.color() << ColorResource::buttonBlueG1.color()
            << ColorResource::buttonBlueG2.color();
        QTest::newRow("white on the red buttons")
            << QColor(Qt::white) << ColorResource::buttonRedG1.color() << ColorResource::buttonRedG2.color();
        QTest::newRow("white on the Google button")
            << QColor(Qt::white) << ColorResource::buttonGoogleG1.color() << ColorResource::buttonGoogleG2.color();
        QTest::newRow("dark blue on the bottom card")
            << ColorResource::textDarkBlue.color() << ColorResource::bottomCardG1.color()
            << ColorResource::bottomCardG2.color();
        QTest::newRow("yellow on the popup card")
            << ColorResource::textYellow.color() << ColorResource::popupCardG1.color()
            << ColorResource::popupCardG2.color();
        QTest::newRow("grey on the popup card")
            << ColorResource::textGray.color() << ColorResource::popupCardG1.color()
            << ColorResource::popupCardG2.color();
    }

    void catalogueTextsOnTheirButtons()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, from);
        QFETCH(QColor, to);
        for (qreal t = 0; t <= 1.0001; t += 0.1)
            QVERIFY2(contrast::ratio(text, contrast::mix(from, to, t)) >= 4.5, qPrintable(QString::number(t)));
    }

    void skyTonesMatchThePicture_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone") << QSize(390, 844);
        QTest::newRow("wide window, cropped") << QSize(1280, 800);
    }

    // The listed lightest and darkest tones bound the picture's sky, so the pairs over the
    // sky hold wherever a text lands on it.
    void skyTonesMatchThePicture()
    {
        QFETCH(QSize, size);
        const QImage sky = TintedImage::render(QUrl(QStringLiteral("qrc:/Lumotales/Resources/Assets/main-BG.svg")),
                                               size, TintedImage::Crop, QColor());
        QVERIFY(!sky.isNull());
        // Blocks grow with the picture's scale, so that a star stays a speck in its block.
        const qreal scale = std::max(size.width() / 390.0, size.height() / 844.0);
        const QList<qreal> medians = blockMedians(sky.convertToFormat(QImage::Format_RGB32), qCeil(8 * scale));
        QVERIFY(!medians.isEmpty());
        const qreal lightest = *std::max_element(medians.cbegin(), medians.cend());
        const qreal darkest = *std::min_element(medians.cbegin(), medians.cend());
        QVERIFY2(lightest <= contrast::relativeLuminance(KitColors::skyLightest()) + 0.003,
                 qPrintable(QString::number(lightest)));
        QVERIFY2(darkest >= contrast::relativeLuminance(KitColors::skyDarkest()) - 0.003,
                 qPrintable(QString::number(darkest)));
    }

    void moonSpots_data()
    {
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<QList<QRectF>>("keepClear");
        QTest::addColumn<QRectF>("spot");
        const qreal big = MoonPlacement::sizes().first();
        QTest::newRow("empty sky: largest, top trailing corner")
            << QSizeF(390, 844) << QList<QRectF>{} << QRectF(390 - 8 - big, 8, big, big);
        QTest::newRow("a heading reaching the corner: largest size below it")
            << QSizeF(390, 844) << QList<QRectF>{{125, 60, 140, 70}} << QRectF(390 - 8 - big, 140, big, big);
        QTest::newRow("no room below either: a smaller moon in the corner")
            << QSizeF(390, 844) << QList<QRectF>{{125, 60, 140, 70}, {30, 182, 330, 600}}
            << QRectF(390 - 8 - 104, 8, 104, 104);
        QTest::newRow("a full-width band at the top: below it")
            << QSizeF(390, 844) << QList<QRectF>{{0, 0, 390, 60}} << QRectF(390 - 8 - big, 68, big, big);
        QTest::newRow("trailing side taken: leading side")
            << QSizeF(390, 844) << QList<QRectF>{{200, 0, 190, 400}} << QRectF(8, 8, big, big);
        QTest::newRow("no free spot: hidden")
            << QSizeF(390, 844) << QList<QRectF>{{0, 0, 390, 844}} << QRectF();
        QTest::newRow("too small for any size: hidden") << QSizeF(70, 844) << QList<QRectF>{} << QRectF();
    }

    void moonSpots()
    {
        QFETCH(QSizeF, area);
        QFETCH(QList<QRectF>, keepClear);
        QFETCH(QRectF, spot);
        QCOMPARE(MoonPlacement::place(area, keepClear), spot);
    }

    // Whatever the screen, the moon lies inside the area and meets nothing kept clear.
    void moonNeverMeetsWhatIsKeptClear()
    {
        QRandomGenerator random(20240611);
        int shown = 0;
        for (int round = 0; round < 300; ++round) {
            const QSizeF area(random.bounded(200, 1400), random.bounded(300, 1200));
            QList<QRectF> keep;
            const int count = random.bounded(0, 8);
            for (int i = 0; i < count; ++i) {
                const qreal w = random.bounded(20, int(area.width()));
                const qreal h = random.bounded(10, 200);
                keep.append(QRectF(random.bounded(int(area.width() - w) + 1), random.bounded(int(area.height())), w, h));
            }
            const QRectF spot = MoonPlacement::place(area, keep);
            if (spot.isEmpty())
                continue;
            ++shown;
            QVERIFY(QRectF(QPointF(0, 0), area).contains(spot));
            const QRectF around = spot.adjusted(-MoonPlacement::clearance, -MoonPlacement::clearance,
                                                MoonPlacement::clearance, MoonPlacement::clearance);
            for (const QRectF &r : std::as_const(keep))
                QVERIFY2(!r.intersects(around), qPrintable(QStringLiteral("round %1").arg(round)));
        }
        QVERIFY(shown > 100);
    }
};

QTEST_MAIN(TestLegibility)
#include "tst_legibility.moc"
