#pragma once

#include "Models/Records.h"

#include <QString>

#include <optional>

// A text with one emphasised run (a child's name in bold). The run is data: it is shown as
// written and never read as markup.
struct EmphasisedText
{
    QString lead;
    QString emphasis;
    QString trail;

    // The text as read out: the three parts joined.
    QString plain() const { return lead + emphasis + trail; }
    // Qt Quick StyledText with the run in bold; every part escaped, so "<b>", "&amp;" or
    // "**x**" in a name show as typed.
    QString styled() const;

    friend bool operator==(const EmphasisedText &, const EmphasisedText &) = default;
};

// The texts of the Create Story tab built from the selected child: the switch's label, the
// label over the prompt field, the prefix that goes before the typed text, and the prompt
// sent to the story backend.
namespace StoryPrompt {

// "child" without a child, "girl" for a gender key of 1, else "boy".
QString genderWord(const std::optional<ChildAccount> &child);
// The child's name as stored (an empty name stays empty); "Kevin" without a child or a name.
QString childName(const std::optional<ChildAccount> &child);

// "Personalize this story to **<name>**".
EmphasisedText personalizeLabel(const std::optional<ChildAccount> &child);
// "Create a story about..." or, personalised, "Create a story about a <gender> named
// **<name>** who...".
EmphasisedText promptLabel(bool personalised, const std::optional<ChildAccount> &child);

// "Create a story about" or, personalised, "Create a story about a <gender> named <name> who";
// sent as it is, never translated.
QString promptPrefix(bool personalised, const std::optional<ChildAccount> &child);
// The prefix, a blank and the typed text without white space and line breaks at its ends.
QString composedPrompt(const QString &prefix, const QString &typed);

} // namespace StoryPrompt
