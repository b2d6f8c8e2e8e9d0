#pragma once

#include "RandomSource.h"

#include <QList>
#include <QString>

#include <optional>

// A children's joke of the loading screen.
struct Joke
{
    int id = 0;
    QString question;
    QString answer;

    friend bool operator==(const Joke &, const Joke &) = default;

    // The eleven jokes, built once.
    static const QList<Joke> &jokes();
    // A joke drawn at random; none from an empty list.
    static std::optional<Joke> random(const QList<Joke> &list, const RandomSource &source);
    // A joke drawn at random that differs from `current` (any joke without one). With only
    // jokes equal to `current` in the list there is none.
    static std::optional<Joke> next(const QList<Joke> &list, const std::optional<Joke> &current, const RandomSource &source);
};

size_t qHash(const Joke &joke, size_t seed = 0);
