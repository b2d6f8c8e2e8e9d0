#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QInputMethod;

// The height of the on-screen keyboard above the bottom of the window, 0 while none is
// shown (always 0 on a desktop without one). One value for the whole app (QML's singleton
// KeyboardHeight): the home screen hides its tab bar while it is above 0, the Create Story
// tab shows its keyboard button. A change is stored on a later turn of the event loop, and
// only when it differs from the value held.
class KeyboardHeight : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(qreal height READ height NOTIFY heightChanged)

public:
    // Follows the application's input method.
    explicit KeyboardHeight(QObject *parent = nullptr);
    // Follows `inputMethod` (none: stays 0).
    explicit KeyboardHeight(QInputMethod *inputMethod, QObject *parent = nullptr);

    qreal height() const { return m_height; }

    // How far a keyboard at `keyboardRect` (window coordinates; empty when not known) reaches
    // above the bottom of a window of `windowSize`; 0 while it is not visible.
    static qreal measure(bool visible, const QRectF &keyboardRect, const QSizeF &windowSize);

    // Schedules the store of `height` on the event loop (the measurement's path in).
    void updateHeight(qreal height);

Q_SIGNALS:
    void heightChanged();

private:
    void remeasure();

    QPointer<QInputMethod> m_inputMethod;
    qreal m_height = 0;
};
