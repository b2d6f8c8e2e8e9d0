#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The app's closed vocabularies. Compared and hashed by case; none of them is stored
// (StoryLanguage is stored only through its key, code and English name).
namespace Enums {
Q_NAMESPACE
QML_ELEMENT
Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")

enum class StoryCameFrom { home, myStories, displayView };
Q_ENUM_NS(StoryCameFrom)

enum class TabBarTab { storyLibrary, createStory, myStories, profile };
Q_ENUM_NS(TabBarTab)

enum class StoryGenLoadingType { generateStory, generateImage, saveImage, saveStory };
Q_ENUM_NS(StoryGenLoadingType)

enum class PopupAlertType { happy, sad, mail, party };
Q_ENUM_NS(PopupAlertType)

enum class AuthScreen { home, signin, signup, resetPassword };
Q_ENUM_NS(AuthScreen)

enum class ChildPickerCameFrom { auth, profile, myStories };
Q_ENUM_NS(ChildPickerCameFrom)

enum class FormType { add, edit };
Q_ENUM_NS(FormType)

enum class ChildGender { boy, girl };
Q_ENUM_NS(ChildGender)

enum class UserAccountProviderType { emailAndPassword, signinWithApple, signinWithGoogle };
Q_ENUM_NS(UserAccountProviderType)

enum class StoryLanguage {
    english,
    spanish,
    arabic,
    chinese,
    dutch,
    french,
    german,
    hebrew,
    hindi,
    italian,
    japanese,
    korean,
    portuguese,
    russian,
    turkish,
    ukrainian
};
Q_ENUM_NS(StoryLanguage)

} // namespace Enums

using Enums::AuthScreen;
using Enums::ChildGender;
using Enums::ChildPickerCameFrom;
using Enums::FormType;
using Enums::PopupAlertType;
using Enums::StoryCameFrom;
using Enums::StoryGenLoadingType;
using Enums::StoryLanguage;
using Enums::TabBarTab;
using Enums::UserAccountProviderType;

#include <array>

inline constexpr std::array<TabBarTab, 4> allTabBarTabs{TabBarTab::storyLibrary, TabBarTab::createStory,
                                                       TabBarTab::myStories, TabBarTab::profile};

inline constexpr std::array<UserAccountProviderType, 3> allProviderTypes{
    UserAccountProviderType::emailAndPassword, UserAccountProviderType::signinWithApple,
    UserAccountProviderType::signinWithGoogle};

// Stored form of a provider: its position in allProviderTypes plus one, and its case name.
inline qint64 providerKey(UserAccountProviderType type) { return qint64(type) + 1; }
QString providerName(UserAccountProviderType type);

class ImageResource;
ImageResource popupAlertImage(PopupAlertType type);
