#pragma once

#include "Records.h"

#include <variant>

// One element of the home screen's navigation stack.
class NavPath
{
public:
    enum class Case { story = 0, category = 1 };

    struct StoryDestination
    {
        Story story;
        StoryCameFrom cameFrom = StoryCameFrom::home;
        friend bool operator==(const StoryDestination &, const StoryDestination &) = default;
    };
    struct CategoryDestination
    {
        Category category;
        friend bool operator==(const CategoryDestination &, const CategoryDestination &) = default;
    };

    static NavPath story(const Story &story, StoryCameFrom cameFrom) { return NavPath(StoryDestination{story, cameFrom}); }
    static NavPath category(const Category &category) { return NavPath(CategoryDestination{category}); }

    Case kind() const { return Case(m_payload.index()); }
    const StoryDestination *storyDestination() const { return std::get_if<StoryDestination>(&m_payload); }
    const CategoryDestination *categoryDestination() const { return std::get_if<CategoryDestination>(&m_payload); }

    friend bool operator==(const NavPath &, const NavPath &) = default;

private:
    template<class P>
    explicit NavPath(P payload) : m_payload(std::move(payload)) {}

    std::variant<StoryDestination, CategoryDestination> m_payload;
};

// Case index first, then the payload in order.
size_t qHash(const NavPath &path, size_t seed = 0);
