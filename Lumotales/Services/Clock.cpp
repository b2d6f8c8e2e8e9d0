#include "Clock.h"

#include <QLocale>

namespace Clock {

namespace {
std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> s;
    return s;
}
} // namespace

QDateTime now()
{
    const auto &s = source();
    return s ? s() : QDateTime::currentDateTime();
}

QString dateText(const QDateTime &moment)
{
    return QLocale::system().toString(moment.toLocalTime().date(), QStringLiteral("yyyy-MM-dd"));
}

QString todayText()
{
    return dateText(now());
}

void setSource(std::function<QDateTime()> s)
{
    source() = std::move(s);
}

} // namespace Clock
