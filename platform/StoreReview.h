#pragma once

class QWindow;

// The store's review prompt: asks the store to let the user rate the app, over a window.
// The store decides whether the prompt appears. The desktop has no store, so its layer
// only keeps count of the requests; tests install their own.
class StoreReview
{
public:
    virtual ~StoreReview();

    virtual void requestReview(QWindow *window) = 0;

    // The app's layer: the desktop one unless a test has installed another.
    static StoreReview *shared();
    // Installs `review` (not owned); null restores the desktop layer.
    static void setShared(StoreReview *review);
};

// Shows nothing; counts the requests.
class DesktopStoreReview : public StoreReview
{
public:
    void requestReview(QWindow *window) override;
    int requestCount() const { return m_requests; }

private:
    int m_requests = 0;
};
