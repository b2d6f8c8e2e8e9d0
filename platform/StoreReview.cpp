/*
 * Hands out the installed review layer or a static desktop one, which counts each request and
 * ignores the window.
 */
#include "StoreReview.h"

namespace {
StoreReview *&installed()
{
    static StoreReview *review = nullptr;
    return review;
}
} // namespace

StoreReview::~StoreReview() = default;

StoreReview *StoreReview::shared()
{
    static DesktopStoreReview desktop;
    return installed() ? installed() : &desktop;
}

void StoreReview::setShared(StoreReview *review)
{
    installed() = review;
}

void DesktopStoreReview::requestReview(QWindow *)
{
    ++m_requests;
}
