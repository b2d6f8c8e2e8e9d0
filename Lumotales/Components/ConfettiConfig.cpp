#include "ConfettiConfig.h"

#include <cmath>

namespace {
double uniform(QRandomGenerator &rng, double lo, double hi)
{
    return lo + rng.generateDouble() * (hi - lo);
}
} // namespace

QVariantMap ConfettiFlight::toVariant() const
{
    return {
        {QStringLiteral("pieceIndex"), pieceIndex},
        {QStringLiteral("color"), color},
        {QStringLiteral("spinDirX"), spinDirX},
        {QStringLiteral("spinDirZ"), spinDirZ},
        {QStringLiteral("xSpeed"), xSpeed},
        {QStringLiteral("zSpeed"), zSpeed},
        {QStringLiteral("anchor"), anchor},
        {QStringLiteral("explosionTime"), explosionTime},
        {QStringLiteral("direction"), direction},
        {QStringLiteral("distance"), distance},
        {QStringLiteral("x"), target.x()},
        {QStringLiteral("y"), target.y()},
    };
}

ConfettiConfig::ConfettiConfig(const Settings &settings, QObject *parent)
    : QObject(parent)
    , m_s(settings)
    , m_explosion(explosionDurationFor(settings.radius))
    , m_rain(rainDurationFor(settings.rainHeight, settings.radius))
{
}

QVariantList ConfettiConfig::shapesVariant() const
{
    QVariantList list;
    for (const ConfettiPiece &p : m_s.shapes)
        list.append(p.toVariant());
    return list;
}

QVariantList ConfettiConfig::colorsVariant() const
{
    QVariantList list;
    for (const QColor &c : m_s.colors)
        list.append(c);
    return list;
}

ConfettiFlight ConfettiConfig::drawFlight(QRandomGenerator &rng) const
{
    ConfettiFlight f;
    // The piece's own state.
    if (!m_s.shapes.isEmpty())
        f.pieceIndex = int(rng.bounded(int(m_s.shapes.size())));
    if (!m_s.colors.isEmpty())
        f.color = m_s.colors.at(int(rng.bounded(int(m_s.colors.size()))));
    f.spinDirX = rng.bounded(2) == 0 ? -1 : 1;
    f.spinDirZ = rng.bounded(2) == 0 ? -1 : 1;
    f.xSpeed = uniform(rng, 0.501, 2.201);
    f.zSpeed = uniform(rng, 0.501, 2.201);
    f.anchor = int(std::round(uniform(rng, 0, 1)));
    // Its explosion.
    const int k = int(rng.bounded(1000));
    f.explosionTime = m_explosion + 0.2 + k / 2100.0;
    const double a = m_s.openingAngle, b = m_s.closingAngle;
    f.direction = a <= b ? uniform(rng, a, b) : std::fmod(uniform(rng, a, b + 360), 360.0);
    f.distance = m_s.radius * std::pow(uniform(rng, 0.01, 1), 2.0 / 7.0);
    const double rad = f.direction / 57.29577951308232;
    f.target = QPointF(f.distance * std::cos(rad), -f.distance * std::sin(rad));
    return f;
}

QVariantMap ConfettiConfig::drawPiece() const
{
    return drawFlight(*QRandomGenerator::global()).toVariant();
}
