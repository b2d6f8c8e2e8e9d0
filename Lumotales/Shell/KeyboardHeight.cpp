#include "KeyboardHeight.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWindow>

#include <cmath>

KeyboardHeight::KeyboardHeight(QObject *parent)
    : KeyboardHeight(QGuiApplication::inputMethod(), parent)
{
}

KeyboardHeight::KeyboardHeight(QInputMethod *inputMethod, QObject *parent)
    : QObject(parent)
    , m_inputMethod(inputMethod)
{
    if (!inputMethod)
        return;
    connect(inputMethod, &QInputMethod::visibleChanged, this, &KeyboardHeight::remeasure);
    connect(inputMethod, &QInputMethod::keyboardRectangleChanged, this, &KeyboardHeight::remeasure);
}

qreal KeyboardHeight::measure(bool visible, const QRectF &keyboardRect, const QSizeF &windowSize)
{
    if (!visible || keyboardRect.isEmpty() || windowSize.isEmpty())
        return 0;
    const QRectF window(QPointF(0, 0), windowSize);
    const QRectF covered = window.intersected(keyboardRect);
    if (covered.isEmpty())
        return 0;
    return window.bottom() - covered.top();
}

void KeyboardHeight::updateHeight(qreal height)
{
    QPointer<KeyboardHeight> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, height] {
            if (!self || qFuzzyCompare(1 + self->m_height, 1 + height))
                return;
            self->m_height = height;
            Q_EMIT self->heightChanged();
        },
        Qt::QueuedConnection);
}

void KeyboardHeight::remeasure()
{
    if (!m_inputMethod)
        return;
    const QWindow *window = QGuiApplication::focusWindow();
    const QSizeF size = window ? QSizeF(window->size()) : QSizeF();
    updateHeight(measure(m_inputMethod->isVisible(), m_inputMethod->keyboardRectangle(), size));
}
