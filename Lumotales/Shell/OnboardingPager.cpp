#include "OnboardingPager.h"

#include "Models/AssetSymbols.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>

#include <array>

namespace {

struct PageContent
{
    const ImageResource *image;
    const char *title;
    const char *subtitle;
    const char *button;
};

const std::array<PageContent, OnboardingPages::lastPage + 1> &pages()
{
    static const std::array<PageContent, OnboardingPages::lastPage + 1> table{{
        {nullptr, QT_TRANSLATE_NOOP("OnboardingPages", "Unlimited Audio Stories"),
         QT_TRANSLATE_NOOP("OnboardingPages", "For Your Kids"), QT_TRANSLATE_NOOP("OnboardingPages", "Let's Go!")},
        {&ImageResource::onboardingImg1, QT_TRANSLATE_NOOP("OnboardingPages", "Story Time Just Got Better"),
         QT_TRANSLATE_NOOP("OnboardingPages", "Your family's new favorite bedtime tradition"),
         QT_TRANSLATE_NOOP("OnboardingPages", "Next")},
        {&ImageResource::onboardingImg2, QT_TRANSLATE_NOOP("OnboardingPages", "Eyes Closed, Mind Open"),
         QT_TRANSLATE_NOOP("OnboardingPages", "Audio stories that spark imagination"),
         QT_TRANSLATE_NOOP("OnboardingPages", "Next")},
        {&ImageResource::onboardingImg3, QT_TRANSLATE_NOOP("OnboardingPages", "Learn as They Listen"),
         QT_TRANSLATE_NOOP("OnboardingPages", "Life's best lessons, wrapped in magical stories"),
         QT_TRANSLATE_NOOP("OnboardingPages", "Next")},
        {&ImageResource::onboardingImg4, QT_TRANSLATE_NOOP("OnboardingPages", "Audio Stories for Every Moment"),
         QT_TRANSLATE_NOOP("OnboardingPages", "Bedtime, car rides, quiet time - we've got you covered"),
         QT_TRANSLATE_NOOP("OnboardingPages", "Next")},
        {&ImageResource::onboardingImg5, QT_TRANSLATE_NOOP("OnboardingPages", "Unlimited Magical Stories"),
         QT_TRANSLATE_NOOP("OnboardingPages", "New stories added every week"),
         QT_TRANSLATE_NOOP("OnboardingPages", "Next")},
    }};
    return table;
}

const PageContent &content(int page)
{
    return pages()[std::size_t(OnboardingPages::pageShown(page))];
}

QString translated(const char *text)
{
    return QCoreApplication::translate("OnboardingPages", text);
}

} // namespace

int OnboardingPages::pageShown(int currentPage)
{
    return currentPage >= welcomePage && currentPage <= lastPage ? currentPage : 1;
}

int OnboardingPager::shownPage() const
{
    return OnboardingPages::pageShown(m_currentPage);
}

void OnboardingPager::setCurrentPage(int page)
{
    if (page == m_currentPage)
        return;
    const int shownBefore = shownPage();
    m_currentPage = page;
    Q_EMIT currentPageChanged();
    if (shownPage() != shownBefore)
        Q_EMIT shownPageChanged();
}

QString OnboardingPages::imageResource(int page)
{
    const ImageResource *image = content(page).image;
    return image ? image->name() : QString();
}

QString OnboardingPages::title(int page)
{
    return translated(content(page).title);
}

QString OnboardingPages::subtitle(int page)
{
    return translated(content(page).subtitle);
}

QString OnboardingPages::buttonText(int page)
{
    return translated(content(page).button);
}

void OnboardingPager::pressButton(int page)
{
    if (page == OnboardingPages::lastPage)
        UserDefaults::shared()->setIsOnboardingCompleted(true);
    else
        setCurrentPage(m_currentPage + 1);
}
