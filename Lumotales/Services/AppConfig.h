#pragma once

#include <QString>
#include <QUrl>

// The app's configuration: addresses of the web backends and the outgoing links. Each
// value has a built-in default and can be set in "config.ini" in the data folder (or by
// tests through set()).
namespace AppConfig {

// Keys, as written in config.ini.
inline constexpr const char *storyBackendBaseUrl = "storyBackendBaseUrl"; // story scripts and signup.php
inline constexpr const char *webSiteUrl = "webSiteUrl";                   // publishing endpoint, legal pages
inline constexpr const char *contactEmail = "contactEmail";
inline constexpr const char *appStoreHost = "appStoreHost";
inline constexpr const char *appStoreId = "appStoreId";
inline constexpr const char *appStoreSlug = "appStoreSlug";
inline constexpr const char *showcaseHost = "showcaseHost";
inline constexpr const char *showcasePathWord = "showcasePathWord";

QString value(const char *key);
// Overrides a value for this process (tests point the backends at a loopback server).
void set(const char *key, const QString &value);
// Forgets overrides and re-reads config.ini on next use.
void reset();

// An address on the story backend's host: base address + `path` (e.g. "/lumotales/storyapi.php").
QUrl storyBackendUrl(const QString &path);
// An address on the maker's web site: base address + `path` (e.g. "/ios/uploadstory.php").
QUrl webSiteAddress(const QString &path);

} // namespace AppConfig
