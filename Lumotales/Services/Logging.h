#pragma once

#include <QLoggingCategory>

// One category per area. Console lines of the app go through these with their exact texts.
Q_DECLARE_LOGGING_CATEGORY(lcData)     // records, listeners, My Stories, logs, publishing
Q_DECLARE_LOGGING_CATEGORY(lcUi)       // interface kit, music
Q_DECLARE_LOGGING_CATEGORY(lcAuth)     // accounts and sign-in
Q_DECLARE_LOGGING_CATEGORY(lcStoryGen) // story generation
Q_DECLARE_LOGGING_CATEGORY(lcShell)    // app shell and navigation
Q_DECLARE_LOGGING_CATEGORY(lcLibrary)  // library, reading and playback
Q_DECLARE_LOGGING_CATEGORY(lcChildren) // child profiles
Q_DECLARE_LOGGING_CATEGORY(lcProfile)  // profile and account settings
