#include "Keyboard.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QQuickItem>
#include <QQuickWindow>

void Keyboard::dismissKeyboard()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        auto *quick = qobject_cast<QQuickWindow *>(window);
        if (!quick || !quick->activeFocusItem())
            continue;
        // Focus leaves the field and every scope around it, up to the window's root.
        for (QQuickItem *item = quick->activeFocusItem(); item && item != quick->contentItem();
             item = item->parentItem()) {
            if (item->hasFocus())
                item->setFocus(false, Qt::OtherFocusReason);
        }
    }
    if (QInputMethod *inputMethod = QGuiApplication::inputMethod())
        inputMethod->hide();
}
