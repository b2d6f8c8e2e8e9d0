#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// A catalogue picture (SVG or bitmap) drawn sharp at any size, scaled to fit or to fill,
// optionally as a template: its shape in one colour. A missing picture draws nothing.
class TintedImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY tintChanged)
    Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)
    Q_PROPERTY(QSizeF naturalSize READ naturalSize NOTIFY sourceChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY sourceChanged)

public:
    enum FillMode { Fit, Crop };
    Q_ENUM(FillMode)

    explicit TintedImage(QQuickItem *parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    QColor tint() const { return m_tint; }
    void setTint(const QColor &tint);
    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode);
    // The picture's own size (1 by 1 when there is none).
    QSizeF naturalSize() const;
    bool isEmpty() const;

    void paint(QPainter *painter) override;

    // The picture rendered into `size` (fitted or cropped, centred), tinted when `tint` is valid.
    static QImage render(const QUrl &source, const QSize &size, FillMode mode, const QColor &tint);

Q_SIGNALS:
    void sourceChanged();
    void tintChanged();
    void fillModeChanged();

protected:
    // What paint() draws: the picture rendered into `size` device pixels.
    virtual QImage rendered(const QSize &size) const;

private:
    QUrl m_source;
    QColor m_tint;
    FillMode m_fillMode = Fit;
    QSizeF m_natural;
};
