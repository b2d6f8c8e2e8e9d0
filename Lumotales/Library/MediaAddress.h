#pragma once

#include <QString>
#include <QUrl>

// Which addresses from the documents the app loads media from: web addresses (https and
// http) and the files of its own file store. Any other address (another file, a resource,
// inline data) could reach what the app must not read, and is refused.
namespace MediaAddress {

// True when `url` may be loaded; otherwise false with `reason` set.
bool isLoadable(const QUrl &url, QString *reason = nullptr);

} // namespace MediaAddress
