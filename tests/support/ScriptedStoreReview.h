#pragma once

// The store's review prompt as a test sees it: while it exists it is the app's layer, and
// it records the window of every request in order.

#include "platform/StoreReview.h"

#include <QList>
#include <QPointer>
#include <QWindow>

class ScriptedStoreReview : public StoreReview
{
public:
    ScriptedStoreReview() { setShared(this); }
    ~ScriptedStoreReview() override { setShared(nullptr); }

    void requestReview(QWindow *window) override { m_windows.append(window); }

    int requestCount() const { return int(m_windows.size()); }
    QList<QPointer<QWindow>> windows() const { return m_windows; }
    void clear() { m_windows.clear(); }

private:
    QList<QPointer<QWindow>> m_windows;
};
