#pragma once

#include <QLoggingCategory>
#include <QString>

// One category per area. Console lines of the app go through these with their exact texts.
// Each category writes info and above by default; debug lines appear only when enabled
// (QT_LOGGING_RULES="lumotales.*.debug=true", or QLoggingCategory::setFilterRules).
Q_DECLARE_LOGGING_CATEGORY(lcData)     // records, listeners, My Stories, logs, publishing
Q_DECLARE_LOGGING_CATEGORY(lcUi)       // interface kit, music
Q_DECLARE_LOGGING_CATEGORY(lcAuth)     // accounts and sign-in
Q_DECLARE_LOGGING_CATEGORY(lcStoryGen) // story generation
Q_DECLARE_LOGGING_CATEGORY(lcShell)    // app shell and navigation
Q_DECLARE_LOGGING_CATEGORY(lcLibrary)  // library, reading and playback
Q_DECLARE_LOGGING_CATEGORY(lcChildren) // child profiles
Q_DECLARE_LOGGING_CATEGORY(lcProfile)  // profile and account settings

namespace Logging {

// The default level of the app's categories: info and above.
constexpr QtMsgType defaultLevel = QtInfoMsg;

// One console line of an outcome that names a person (an e-mail address, a name): the whole
// `line` at debug level when the category writes debug lines, else `withoutPersonalData`
// (the same line with the personal data left out) at info level. One line either way.
void personal(const QLoggingCategory &category, const QString &line, const QString &withoutPersonalData);

} // namespace Logging
