#include "PromptSuggestion.h"

#include <QHashFunctions>

#include <initializer_list>
#include <utility>

namespace {

QList<PromptSuggestion> build(std::initializer_list<const char *> suffixes)
{
    QList<PromptSuggestion> list;
    list.reserve(qsizetype(suffixes.size()));
    for (const char *suffix : suffixes)
        list.append({QUuid::createUuid(), QString::fromUtf8(suffix)});
    return list;
}

} // namespace

const QList<PromptSuggestion> &PromptSuggestion::childSuggestions()
{
    static const QList<PromptSuggestion> list = build({
        "loves to built robots.",
        "wants to be an astronaut one day.",
        "is scared to go to school alone.",
        "found a magical map in the backyard.",
        "dreams of flying with dragons.",
        "builds a rocket ship out of cardboard.",
        "has a best friend who is a robot.",
        "becomes the smallest superhero in the world.",
        "finds a secret door behind their bookshelf.",
        "teaches a monster how to dance.",
        "goes on an adventure inside a video game.",
        "gets lost in a world made of candy.",
        "solves mysteries with their pet cat.",
        "turns into their favorite animal for a day.",
    });
    return list;
}

const QList<PromptSuggestion> &PromptSuggestion::generalSuggestions()
{
    static const QList<PromptSuggestion> list = build({
        "a little girl who loved unicorns and rainbows.",
        "how does day and night happen.",
        "how to bake a cake easily.",
        "a brave penguin who wants to fly.",
        "how rainbows are made.",
        "two best friends who live on opposite sides of the world.",
        "a dinosaur who loves to paint.",
        "a cloud who didn\u2019t want to rain.",
        "a talking tree that tells ancient stories.",
        "a lost star trying to find its way back to the sky.",
        "a snowflake that doesn\u2019t want to melt.",
        "a robot who wants to learn how to laugh.",
        "why the moon follows us at night.",
        "a village where everyone rides on giant birds.",
    });
    return list;
}

QList<PromptSuggestion> PromptSuggestion::draw(const QList<PromptSuggestion> &list, qsizetype count,
                                               const RandomSource &random)
{
    QList<PromptSuggestion> shuffled = list;
    // Fisher-Yates: every permutation equally likely.
    for (qsizetype i = shuffled.size() - 1; i > 0; --i) {
        const auto j = qsizetype(random(quint32(i + 1)));
        std::swap(shuffled[i], shuffled[j]);
    }
    if (shuffled.size() > count)
        shuffled.resize(count);
    return shuffled;
}

size_t qHash(const PromptSuggestion &suggestion, size_t seed)
{
    return qHashMulti(seed, suggestion.id, suggestion.promptSuffix);
}
