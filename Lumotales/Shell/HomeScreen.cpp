#include "HomeScreen.h"

#include "BackgroundMusicPlayerVM.h"
#include "ContentVM.h"
#include "Services/Logging.h"
#include "Shell/ScreenFiles.h"
#include "UserVM.h"

#include <array>

QString HomeScreen::tabFile(TabBarTab tab)
{
    switch (tab) {
    case TabBarTab::storyLibrary:
        return QStringLiteral("Library/StoryLibraryTab.qml");
    case TabBarTab::createStory:
        return QStringLiteral("CreateStory/StoryGeneratorTab.qml");
    case TabBarTab::myStories:
        return QStringLiteral("Library/MyStoriesTab.qml");
    case TabBarTab::profile:
        return QStringLiteral("Profile/ProfileTab.qml");
    }
    return {};
}

QString HomeScreen::linkPageFile(HomeNavigation::LinkPage page)
{
    using Page = HomeNavigation::LinkPage;
    switch (page) {
    case Page::Story:
        return QStringLiteral("Library/StoryDetailView.qml");
    case Page::Category:
        return QStringLiteral("Library/CategoryDetailView.qml");
    case Page::ManageChildren:
        return QStringLiteral("Children/ProfileManageChildrenView.qml");
    case Page::ChildForm:
        return QStringLiteral("Children/AddChildView.qml");
    case Page::ChangeName:
        return QStringLiteral("Profile/ProfileEditNameView.qml");
    case Page::ChangeEmail:
        return QStringLiteral("Profile/ProfileEditEmailView.qml");
    case Page::ChangePassword:
        return QStringLiteral("Profile/ProfileEditPasswordView.qml");
    case Page::DeleteAccount:
        return QStringLiteral("Profile/ProfileDeleteAccountView.qml");
    }
    return {};
}

QString HomeScreen::pathPageFile(const NavPath &element)
{
    if (element.storyDestination())
        return linkPageFile(HomeNavigation::LinkPage::Story);
    if (element.categoryDestination())
        return linkPageFile(HomeNavigation::LinkPage::Category);
    return {};
}

QVariantMap HomeScreen::linkPageProperties(HomeNavigation::LinkPage page, const QVariantMap &inputs)
{
    using Page = HomeNavigation::LinkPage;
    QStringList known;
    QVariantMap properties;
    switch (page) {
    case Page::Story:
        known = {QStringLiteral("storyId"), QStringLiteral("cameFrom")};
        properties.insert(QStringLiteral("navPathIndex"), -1);
        break;
    case Page::Category:
        known = {QStringLiteral("categoryId")};
        properties.insert(QStringLiteral("navPathIndex"), -1);
        break;
    case Page::ChildForm:
        known = {QStringLiteral("formType"), QStringLiteral("childId"), QStringLiteral("childIndex")};
        break;
    case Page::ManageChildren:
    case Page::ChangeName:
    case Page::ChangeEmail:
    case Page::ChangePassword:
    case Page::DeleteAccount:
        break;
    }
    for (const QString &key : std::as_const(known)) {
        if (inputs.contains(key))
            properties.insert(key, inputs.value(key));
    }
    return properties;
}

bool HomeScreen::showsTabBar(TabBarTab tab, qreal keyboardHeight)
{
    return !(tab == TabBarTab::createStory && keyboardHeight > 0);
}

void HomeScreen::appear(UserVM *userVM, ContentVM *contentVM, BackgroundMusicPlayerVM *music)
{
    qCDebug(lcShell, "Home - Shown");
    if (contentVM) {
        contentVM->listenCategories(ContentVM::Completion());
        const std::optional<QString> uid = userVM && userVM->currentUser() ? userVM->currentUser()->id : std::nullopt;
        // Without an id a listener started earlier keeps running.
        if (uid && !uid->isEmpty())
            contentVM->listenMyStories(*uid, ContentVM::Completion());
        contentVM->listenPublicStories(ContentVM::Completion());
    }
    if (music)
        music->play();
}

QUrl HomeScreen::tabUrl(int tab) const
{
    if (tab < 0 || tab >= int(allTabBarTabs.size()))
        return {};
    return ScreenFiles::url(tabFile(TabBarTab(tab)));
}

QUrl HomeScreen::linkPageUrl(int page) const
{
    return ScreenFiles::url(linkPageFile(HomeNavigation::LinkPage(page)));
}

QVariantMap HomeScreen::linkPageInputs(int page, const QVariantMap &inputs) const
{
    return linkPageProperties(HomeNavigation::LinkPage(page), inputs);
}

QUrl HomeScreen::pathPageUrl(int index) const
{
    const UserVM *userVM = UserVM::shared();
    if (!userVM || index < 0 || index >= userVM->navigation()->navPathCount())
        return {};
    return ScreenFiles::url(pathPageFile(userVM->navPath().at(index)));
}

bool HomeScreen::tabBarShown(int tab, qreal keyboardHeight) const
{
    return showsTabBar(TabBarTab(tab), keyboardHeight);
}

void HomeScreen::appear() const
{
    appear(UserVM::shared(), ContentVM::shared(), BackgroundMusicPlayerVM::shared());
}
