#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The onboarding pages: page 0 welcomes, pages 1 to 5 show what the app offers. QML's
// singleton OnboardingPages gives each page's picture and texts.
class OnboardingPages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(int lastPage READ lastPage_ CONSTANT)
    Q_PROPERTY(int featurePageCount READ featurePageCount_ CONSTANT)

public:
    static constexpr int welcomePage = 0;
    static constexpr int lastPage = 5;
    static constexpr int featurePageCount = 5;

    using QObject::QObject;

    // The page shown for a page number: 0 to 5 show themselves, any other number page 1.
    Q_INVOKABLE static int pageShown(int currentPage);

    // A page's catalogue picture (none for the welcome page, which shows the logo) and texts.
    Q_INVOKABLE static QString imageResource(int page);
    Q_INVOKABLE static QString title(int page);
    Q_INVOKABLE static QString subtitle(int page);
    Q_INVOKABLE static QString buttonText(int page);

    int lastPage_() const { return lastPage; }
    int featurePageCount_() const { return featurePageCount; }
};

// The state of one onboarding pager: the page number, the page it shows, and what a page's
// button does. The user only moves forwards, one page per press; the button of the last
// page ends onboarding.
class OnboardingPager : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
    // The page shown for currentPage (0 to 5).
    Q_PROPERTY(int shownPage READ shownPage NOTIFY shownPageChanged)

public:
    using QObject::QObject;

    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page);
    int shownPage() const;

    // The button of `page`: the last page ends onboarding for good (the stored setting
    // "isOnboardingCompleted") and stays; any other page moves the pager on by one.
    Q_INVOKABLE void pressButton(int page);

Q_SIGNALS:
    void currentPageChanged();
    void shownPageChanged();

private:
    int m_currentPage = 0;
};
