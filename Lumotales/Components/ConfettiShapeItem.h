#pragma once

#include "ConfettiType.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// One filled confetti outline (by shape name) in its colour, filling the item.
class ConfettiShapeItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ConfettiShape)

    Q_PROPERTY(QString shape READ shape WRITE setShape NOTIFY shapeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit ConfettiShapeItem(QQuickItem *parent = nullptr);

    QString shape() const { return m_shape; }
    void setShape(const QString &shape);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void shapeChanged();
    void colorChanged();

private:
    QString m_shape = QStringLiteral("circle");
    QColor m_color = Qt::white;
};
