#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// The app's clock and today's date text. Everything that asks "what day is it" for the
// story allowance goes through here, so tests can set the moment.
namespace Clock {

// The current moment (the system clock unless a test has set a source).
QDateTime now();

// The day of `moment` as the text "yyyy-MM-dd", in the device's locale and time zone.
QString dateText(const QDateTime &moment);

// Today's date text: dateText(now()).
QString todayText();

// Replaces the source of now() (tests); an empty function restores the system clock.
void setSource(std::function<QDateTime()> source);

} // namespace Clock
