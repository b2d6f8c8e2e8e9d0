#include "Joke.h"

#include <QHashFunctions>

#include <algorithm>

const QList<Joke> &Joke::jokes()
{
    static const QList<Joke> list = [] {
        const struct
        {
            const char *question;
            const char *answer;
        } rows[] = {
            {"Why did the math book look sad?", "It had too many problems."},
            {"What do you call a sleeping dinosaur?", "A dino-snore!"},
            {"What did one wall say to the other?", "\u201cI\u2019ll meet you at the corner.\u201d"},
            {"Why can\u2019t you give Elsa a balloon?", "Because she\u2019ll let it go!"},
            {"Why was the computer cold?", "It left its Windows open."},
            {"What do you call a bear with no teeth?", "A gummy bear!"},
            {"What did the big flower say to the little flower?", "\u201cHi, bud!\u201d"},
            {"Why did the cow go to outer space?", "To see the Milky Way!"},
            {"What do you call a boomerang that won\u2019t come back?", "A stick!"},
            {"Why did the banana go to the doctor?", "Because it wasn't peeling well!"},
            {"What do you call a sleeping bull?", "A bulldozer!"},
        };
        QList<Joke> jokes;
        int id = 0;
        for (const auto &row : rows)
            jokes.append({++id, QString::fromUtf8(row.question), QString::fromUtf8(row.answer)});
        return jokes;
    }();
    return list;
}

std::optional<Joke> Joke::random(const QList<Joke> &list, const RandomSource &source)
{
    if (list.isEmpty())
        return std::nullopt;
    return list.at(qsizetype(source(quint32(list.size()))));
}

std::optional<Joke> Joke::next(const QList<Joke> &list, const std::optional<Joke> &current, const RandomSource &source)
{
    if (!current)
        return random(list, source);
    // Drawing again until another joke comes would never end on such a list.
    if (std::all_of(list.cbegin(), list.cend(), [&](const Joke &joke) { return joke == *current; }))
        return std::nullopt;
    for (;;) {
        const std::optional<Joke> drawn = random(list, source);
        if (drawn != current)
            return drawn;
    }
}

size_t qHash(const Joke &joke, size_t seed)
{
    return qHashMulti(seed, joke.id, joke.question, joke.answer);
}
