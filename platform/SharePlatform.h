#pragma once

#include <QString>
#include <QUrl>

// What the share sheet can do with shared items. On the desktop: copy to the clipboard and
// open an address in the browser. Tests install their own.
class SharePlatform
{
public:
    virtual ~SharePlatform() = default;
    virtual void copyText(const QString &text) = 0;
    virtual bool openUrl(const QUrl &url) = 0;

    // The installed platform (the desktop one unless replaced).
    static SharePlatform *current();
    // Installs `platform` (not owned); nullptr restores the desktop one.
    static void setCurrent(SharePlatform *platform);
};
