#include "TabBarItems.h"

#include "Models/AssetSymbols.h"

QString TabBarItems::titleFor(TabBarTab tab)
{
    switch (tab) {
    case TabBarTab::storyLibrary:
        return tr("Story Library");
    case TabBarTab::createStory:
        return tr("Create Story");
    case TabBarTab::myStories:
        return tr("My Stories");
    case TabBarTab::profile:
        return tr("Profile");
    }
    return {};
}

QString TabBarItems::imageFor(TabBarTab tab)
{
    switch (tab) {
    case TabBarTab::storyLibrary:
        return ImageResource::tabiconStoryLibrary.name();
    case TabBarTab::createStory:
        return ImageResource::tabiconHome.name();
    case TabBarTab::myStories:
        return ImageResource::tabiconMyStories.name();
    case TabBarTab::profile:
        return ImageResource::tabiconProfile.name();
    }
    return {};
}
