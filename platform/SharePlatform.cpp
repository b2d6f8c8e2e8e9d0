/*
 * Routes sharing through one process-wide platform pointer, with a static desktop implementation
 * built on Qt's clipboard and desktop services.
 */
#include "SharePlatform.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

namespace {
class DesktopSharePlatform final : public SharePlatform
{
public:
    void copyText(const QString &text) override
    {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(text);
    }
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

SharePlatform *&installed()
{
    static SharePlatform *platform = nullptr;
    return platform;
}
} // namespace

SharePlatform *SharePlatform::current()
{
    static DesktopSharePlatform desktop;
    return installed() ? installed() : &desktop;
}

void SharePlatform::setCurrent(SharePlatform *platform)
{
    // Only the pointer is kept, so the platform must stay alive until another call replaces it.
    installed() = platform;
}
