#pragma once

#include <QRandomGenerator>

#include <functional>

// A source of uniform random numbers below a bound: the system's by default, a seeded one
// in tests.
using RandomSource = std::function<quint32(quint32 bound)>;

inline RandomSource systemRandomSource()
{
    return [](quint32 bound) { return bound == 0 ? 0u : QRandomGenerator::global()->bounded(bound); };
}

// Draws from `generator`, which must outlive the source.
inline RandomSource randomSourceFrom(QRandomGenerator *generator)
{
    return [generator](quint32 bound) { return bound == 0 ? 0u : generator->bounded(bound); };
}
