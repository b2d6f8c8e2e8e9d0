#pragma once

#include "CreateStory/RandomSource.h"
#include "CreateStory/StoryPrompt.h"
#include "CreateStory/SuggestionListModel.h"
#include "Models/Records.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class StoryGeneratorVM;
class UserDefaults;
class UserVM;

// The Create Story tab's decisions: the child it works for, its labels, the suggestions on
// screen, the daily allowance, the start of a story request and what follows its outcome,
// and which of its full-screen screens shows. The prompt, the personalisation switch and the
// story language live in the shared story generator, so they outlive the tab; the counters
// live in the stored settings.
//
// A request outlives the tab: its outcome updates the stored counters and opens the new
// story through the app's settings and user model, never through this object.
class CreateStoryController : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The labels as StyledText with the child's name in bold (the name escaped: never
    // markup), and as plain text for accessible names.
    Q_PROPERTY(QString personalizeLabel READ personalizeLabelStyled NOTIFY labelsChanged)
    Q_PROPERTY(QString personalizeLabelText READ personalizeLabelText NOTIFY labelsChanged)
    Q_PROPERTY(QString promptLabel READ promptLabelStyled NOTIFY labelsChanged)
    Q_PROPERTY(QString promptLabelText READ promptLabelText NOTIFY labelsChanged)
    Q_PROPERTY(SuggestionListModel *suggestions READ suggestions CONSTANT)
    // While the typed prompt holds nothing but white space and line breaks.
    Q_PROPERTY(bool showsSuggestions READ showsSuggestions NOTIFY showsSuggestionsChanged)
    // The story language's own name, as it is (never translated).
    Q_PROPERTY(QString languageName READ languageName NOTIFY languageNameChanged)

    // The tab's full-screen screens.
    Q_PROPERTY(bool showChildPicker READ showChildPicker WRITE setShowChildPicker NOTIFY showChildPickerChanged)
    Q_PROPERTY(bool showLanguagePicker READ showLanguagePicker WRITE setShowLanguagePicker NOTIFY showLanguagePickerChanged)
    Q_PROPERTY(bool showDailyStoryGenLimitReached READ showDailyStoryGenLimitReached WRITE setShowDailyStoryGenLimitReached NOTIFY showDailyStoryGenLimitReachedChanged)
    // The loading screen: while a story request runs.
    Q_PROPERTY(bool showsLoadingScreen READ showsLoadingScreen NOTIFY showsLoadingScreenChanged)
    // The generator's popup, presented once the loading screen has closed; writing false
    // acknowledges it.
    Q_PROPERTY(bool isAlertPresented READ isAlertPresented WRITE setIsAlertPresented NOTIFY isAlertPresentedChanged)

public:
    // Works with the app's shared user model, story generator and settings.
    explicit CreateStoryController(QObject *parent = nullptr);
    CreateStoryController(UserVM *userVM, StoryGeneratorVM *generator, UserDefaults *defaults, QObject *parent = nullptr);

    // The first child of the signed-in account whose id is the stored selection; none
    // without an account, a match or a selection.
    std::optional<ChildAccount> selectedChild() const;
    bool isPersonalised() const;

    EmphasisedText personalizeLabel() const;
    EmphasisedText promptLabel() const;
    QString personalizeLabelStyled() const { return personalizeLabel().styled(); }
    QString personalizeLabelText() const { return personalizeLabel().plain(); }
    QString promptLabelStyled() const { return promptLabel().styled(); }
    QString promptLabelText() const { return promptLabel().plain(); }
    QString promptPrefix() const;
    // The prompt sent to the story backend: the prefix, a blank and the trimmed typed text.
    QString composedPrompt() const;

    SuggestionListModel *suggestions() const { return m_suggestions; }
    bool showsSuggestions() const;
    QString languageName() const;

    bool showChildPicker() const { return m_showChildPicker; }
    void setShowChildPicker(bool value);
    bool showLanguagePicker() const { return m_showLanguagePicker; }
    void setShowLanguagePicker(bool value);
    bool showDailyStoryGenLimitReached() const { return m_showDailyStoryGenLimitReached; }
    void setShowDailyStoryGenLimitReached(bool value);
    bool showsLoadingScreen() const;
    bool isAlertPresented() const;
    void setIsAlertPresented(bool value);

    // The tab comes into view (once per tab: closing one of its screens is no new visit):
    // the story language becomes the account's (English without one) and three suggestions
    // are drawn for the switch's position.
    Q_INVOKABLE void appear();
    // Three suggestions from the list for `personalised`, in random order.
    void refreshSuggestions(bool personalised);
    // A suggestion's button: its text replaces the typed prompt.
    Q_INVOKABLE void applySuggestion(const QString &suggestionId);
    // "Generate Story": the daily-limit screen when today's allowance is used up, else a
    // story request.
    Q_INVOKABLE void createStory();
    // Starts a story request for the signed-in account and the selected child, counted for
    // `today`; without either, or while a request runs, nothing happens. True when it started.
    bool generate(const QString &today);

    // What follows a request started on `requestDay`: the stored counters after a success,
    // and a story that came back opened on My Stories.
    static void handleGenerationResult(bool success, const std::optional<Story> &story, const QString &requestDay,
                                       UserDefaults *defaults, UserVM *userVM);
    // Switches to My Stories and pushes `story` on the home path, as opened from My Stories.
    static void openGeneratedStory(const Story &story, UserVM *userVM);

    // Injection for tests: the random source of the suggestion draws.
    void setRandomSource(RandomSource source);

Q_SIGNALS:
    void labelsChanged();
    void showsSuggestionsChanged();
    void languageNameChanged();
    void showChildPickerChanged();
    void showLanguagePickerChanged();
    void showDailyStoryGenLimitReachedChanged();
    void showsLoadingScreenChanged();
    void isAlertPresentedChanged();

private:
    void personalisationChanged();
    void promptChanged();

    QPointer<UserVM> m_userVM;
    QPointer<StoryGeneratorVM> m_generator;
    QPointer<UserDefaults> m_defaults;
    SuggestionListModel *m_suggestions;
    RandomSource m_random;
    bool m_personalised = false;
    bool m_showsSuggestions = true;
    bool m_showChildPicker = false;
    bool m_showLanguagePicker = false;
    bool m_showDailyStoryGenLimitReached = false;
};
