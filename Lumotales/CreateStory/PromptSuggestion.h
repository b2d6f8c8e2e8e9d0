#pragma once

#include "RandomSource.h"

#include <QList>
#include <QString>
#include <QUuid>

// One suggested continuation of the prompt prefix, shown under the prompt field.
struct PromptSuggestion
{
    QUuid id;
    QString promptSuffix;

    friend bool operator==(const PromptSuggestion &, const PromptSuggestion &) = default;

    // The suggestions for a story about the selected child (each continues "... named <name>
    // who") and for any story (each continues "Create a story about"); 14 each, built once
    // per process, every entry with an id of its own.
    static const QList<PromptSuggestion> &childSuggestions();
    static const QList<PromptSuggestion> &generalSuggestions();
    static const QList<PromptSuggestion> &suggestions(bool personalised)
    {
        return personalised ? childSuggestions() : generalSuggestions();
    }

    // The first `count` entries of a uniformly shuffled copy of `list` (all of it when it
    // holds fewer), in shuffled order.
    static QList<PromptSuggestion> draw(const QList<PromptSuggestion> &list, qsizetype count, const RandomSource &random);
};

size_t qHash(const PromptSuggestion &suggestion, size_t seed = 0);
