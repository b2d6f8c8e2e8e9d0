#pragma once

#include "CreateStory/StoryBackendClient.h"
#include "Models/Enums.h"
#include "Models/Records.h"
#include "Services/AlertState.h"
#include "Services/NetworkMonitor.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class GeneratorRequest;
class LogVM;
class MyStoriesVM;
class StoryRequest;

// Turns a composed prompt into a new story of the signed-in user's My Stories (story text,
// cover image, cover upload, My Stories entry), and gives a saved story its narration. Every
// outcome of a story request is logged, every failure raises the model's alert, and the
// caller learns the outcome through one completion call, on the main thread, after the call
// that started it has returned.
//
// A request is carried by an object of its own that lives until the request ends: the model
// hands it its inputs and shows what it reports while both exist. When the model goes away
// (a reading screen closes), the request still stores its story or narration and writes its
// log record, and its completion is still called.
//
// The app shares one instance with its screens (QML's singleton "StoryGeneratorVM"); each
// reading screen creates a private one for narration.
class StoryGeneratorVM : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("RegisterEnumsFromRelatedTypes", "false")

    Q_PROPERTY(NetworkMonitor *networkMonitor READ networkMonitor CONSTANT)
    Q_PROPERTY(bool isStoryPersonalizedToChild READ isStoryPersonalizedToChild WRITE setIsStoryPersonalizedToChild NOTIFY isStoryPersonalizedToChildChanged)
    // The text the user typed (the prompt field).
    Q_PROPERTY(QString storyPrompt READ storyPrompt WRITE setStoryPrompt NOTIFY storyPromptChanged)
    Q_PROPERTY(Enums::StoryLanguage language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QString generatedStoryTitle READ generatedStoryTitle NOTIFY generatedStoryTitleChanged)
    Q_PROPERTY(QString generatedStoryContent READ generatedStoryContent NOTIFY generatedStoryContentChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isGenerating READ isGenerating NOTIFY isGeneratingChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    // The step of the running story request; meaningful once hasLoadingType is true (it is
    // never reset: after a request it keeps that request's last step).
    Q_PROPERTY(Enums::StoryGenLoadingType loadingType READ loadingTypeOrFirst NOTIFY loadingTypeChanged)
    Q_PROPERTY(bool hasLoadingType READ hasLoadingType NOTIFY loadingTypeChanged)
    // The request's copies of the allowance counters, as its log records carry them.
    Q_PROPERTY(QString storyGenPrompt READ storyGenPrompt NOTIFY storyGenPromptChanged)
    Q_PROPERTY(qint64 dailyStoryGenCount READ dailyStoryGenCount NOTIFY dailyStoryGenCountChanged)
    Q_PROPERTY(QString lastStoryGenDate READ lastStoryGenDate NOTIFY lastStoryGenDateChanged)
    Q_PROPERTY(qint64 alltimeStoryGenCount READ alltimeStoryGenCount NOTIFY alltimeStoryGenCountChanged)
    Q_PROPERTY(AlertState *alert READ alert CONSTANT)
    Q_PROPERTY(QUrl storyURL READ storyURL CONSTANT)
    Q_PROPERTY(QUrl imageURL READ imageURL CONSTANT)
    Q_PROPERTY(QUrl audioURL READ audioURL CONSTANT)
    Q_PROPERTY(QUrl logStoryGenURL READ logStoryGenURL CONSTANT)

public:
    using StoryCompletion = std::function<void(bool success, const std::optional<Story> &story)>;
    using AudioCompletion = std::function<void(bool success, const std::optional<QString> &audioURL)>;

    // How long a story request may take until its story is being written to My Stories
    // (the cover upload included); that write is waited for.
    static constexpr std::chrono::milliseconds defaultStoryRequestDeadline{std::chrono::minutes(3)};

    explicit StoryGeneratorVM(QObject *parent = nullptr);
    ~StoryGeneratorVM() override;

    // The app-owned instance (QML's singleton "StoryGeneratorVM").
    static StoryGeneratorVM *shared();
    static void setShared(StoryGeneratorVM *model);

    NetworkMonitor *networkMonitor() const { return m_networkMonitor; }
    MyStoriesVM *myStoriesVM() const { return m_myStoriesVM.get(); }

    bool isStoryPersonalizedToChild() const { return m_isStoryPersonalizedToChild; }
    void setIsStoryPersonalizedToChild(bool value);
    QString storyPrompt() const { return m_storyPrompt; }
    void setStoryPrompt(const QString &value);
    StoryLanguage language() const { return m_language; }
    void setLanguage(StoryLanguage value);

    QString generatedStoryTitle() const { return m_generatedStoryTitle; }
    QString generatedStoryContent() const { return m_generatedStoryContent; }
    const std::optional<QByteArray> &generatedStoryAudio() const { return m_generatedStoryAudio; }
    const std::optional<QByteArray> &generatedImageData1() const { return m_generatedImageData1; }
    const std::optional<QByteArray> &generatedImageData2() const { return m_generatedImageData2; }
    const std::optional<QByteArray> &generatedImageData3() const { return m_generatedImageData3; }

    bool isLoading() const { return m_isLoading; }
    bool isGenerating() const { return m_isGenerating; }
    bool isSaving() const { return m_isSaving; }
    std::optional<StoryGenLoadingType> loadingType() const { return m_loadingType; }
    StoryGenLoadingType loadingTypeOrFirst() const { return m_loadingType.value_or(StoryGenLoadingType::generateStory); }
    bool hasLoadingType() const { return m_loadingType.has_value(); }

    QString storyGenPrompt() const { return m_storyGenPrompt; }
    qint64 dailyStoryGenCount() const { return m_dailyStoryGenCount; }
    QString lastStoryGenDate() const { return m_lastStoryGenDate; }
    qint64 alltimeStoryGenCount() const { return m_alltimeStoryGenCount; }

    AlertState *alert() const { return m_alert; }
    bool showAlert() const { return m_alert->isShown(); }
    PopupAlertType alertType() const { return m_alert->type(); }
    QString alertTitle() const { return m_alert->title(); }
    QString alertMessage() const { return m_alert->message(); }

    QUrl storyURL() const { return m_backend.storyURL(); }
    QUrl imageURL() const { return m_backend.imageURL(); }
    QUrl audioURL() const { return m_backend.audioURL(); }
    QUrl logStoryGenURL() const { return m_backend.logStoryGenURL(); }

    // Whether a story request may go ahead: online, and a typed prompt that is not only
    // white space. Raises the alert when not.
    bool validate();

    // Starts a story request for `prompt` (sent unchanged) in `language` for `child` of
    // `user`, with the caller's allowance counters. Returns false, at once and without any
    // other effect, while a story request of this model runs: the completion is then not
    // called. Otherwise the completion is called once: (true, the stored story), (true, none)
    // when the story was stored but not handed back, or (false, none).
    bool generateStory(const QString &prompt, StoryLanguage language, const UserAccount &user,
                       const ChildAccount &child, qint64 dailyStoryGenCount, const QString &lastStoryGenDate,
                       qint64 alltimeStoryGenCount, StoryCompletion completion);
    // Whether a story request of this model runs (or is about to start).
    bool isStoryRequestRunning() const;

    // Gives the saved `story` its narration: voice request, audio upload, the address stored
    // on the story in My Stories. Completes once with (true, the address) or (false, none).
    void generateAudio(const Story &story, const UserAccount &user, const ChildAccount &child,
                       AudioCompletion completion);

    // Empties the generated title and content, the audio and the three images.
    Q_INVOKABLE void clearGeneratedStory();

    // For the Create Story tab: starts a story request for the signed-in account and the
    // selected child with the stored allowance counters, inside the background task
    // "storyGen". `prompt` is the composed prompt. False (and nothing starts) without an
    // account or a selected child, or while a request runs. The outcome comes through
    // storyRequestFinished.
    Q_INVOKABLE bool startStoryRequest(const QString &prompt, Enums::StoryLanguage language);
    // The same for C++ callers, with `completion` also called once with the outcome (before
    // storyRequestFinished) when the request ran.
    bool startStoryRequest(const QString &prompt, StoryLanguage language, StoryCompletion completion);

    // The backend requests (completions on the main thread, after the call returned).
    void requestStoryText(const QString &prompt, const QString &language, StoryBackendClient::StoryCompletion completion) const;
    void requestCoverImage(const QString &prompt, int sceneNumber, StoryBackendClient::BytesCompletion completion) const;
    void requestStoryAudio(const QString &text, const QString &language, StoryBackendClient::BytesCompletion completion) const;
    void logStoryRequest(const QString &email, const QString &prompt, StoryBackendClient::ErrorCompletion completion) const;

    // Injection for tests: the source of story ids (a new upper-case UUID by default) and
    // the overall deadline of a story request.
    void setStoryIdSource(std::function<QString()> source);
    void setStoryRequestDeadline(std::chrono::milliseconds deadline) { m_storyRequestDeadline = deadline; }
    // Tests: the running story request's deadline passes now.
    void passStoryRequestDeadline();

Q_SIGNALS:
    void isStoryPersonalizedToChildChanged();
    void storyPromptChanged();
    void languageChanged();
    void generatedStoryTitleChanged();
    void generatedStoryContentChanged();
    void generatedStoryAudioChanged();
    void generatedImageData1Changed();
    void generatedImageData2Changed();
    void generatedImageData3Changed();
    void isLoadingChanged();
    void isGeneratingChanged();
    void isSavingChanged();
    void loadingTypeChanged();
    void storyGenPromptChanged();
    void dailyStoryGenCountChanged();
    void lastStoryGenDateChanged();
    void alltimeStoryGenCountChanged();

    // The outcome of a request started by startStoryRequest: `storyId` is the stored story's
    // id, empty when none came back.
    void storyRequestFinished(bool success, const QString &storyId);

private:
    void setGeneratedStoryTitle(const QString &value);
    void setGeneratedStoryContent(const QString &value);
    void setGeneratedImageData1(const std::optional<QByteArray> &value);
    void setIsLoading(bool value);
    void setIsGenerating(bool value);
    void setIsSaving(bool value);
    void setLoadingType(StoryGenLoadingType value);
    void setStoryGenPrompt(const QString &value);
    void setDailyStoryGenCount(qint64 value);
    void setLastStoryGenDate(const QString &value);
    void setAlltimeStoryGenCount(qint64 value);
    QString newStoryId() const;
    // Takes a new story request into the allowance counters as its log records carry them.
    void countStoryRequest(const QString &prompt, qint64 dailyStoryGenCount, const QString &lastStoryGenDate,
                           qint64 alltimeStoryGenCount, const QString &today);
    // Shows what a request reports, while this model exists.
    void follow(GeneratorRequest *request);
    void follow(StoryRequest *request);

    NetworkMonitor *m_networkMonitor;
    // Shared with the running requests, which may outlive the model.
    std::shared_ptr<MyStoriesVM> m_myStoriesVM;
    std::shared_ptr<LogVM> m_logVM;
    AlertState *m_alert;
    StoryBackendClient m_backend;

    bool m_isStoryPersonalizedToChild = true;
    QString m_storyPrompt;
    StoryLanguage m_language = StoryLanguage::english;
    QString m_generatedStoryTitle;
    QString m_generatedStoryContent;
    std::optional<QByteArray> m_generatedStoryAudio;
    std::optional<QByteArray> m_generatedImageData1;
    std::optional<QByteArray> m_generatedImageData2;
    std::optional<QByteArray> m_generatedImageData3;
    bool m_isLoading = false;
    bool m_isGenerating = false;
    bool m_isSaving = false;
    std::optional<StoryGenLoadingType> m_loadingType;
    QString m_storyGenPrompt;
    qint64 m_dailyStoryGenCount = 0;
    QString m_lastStoryGenDate;
    qint64 m_alltimeStoryGenCount = 0;

    QPointer<StoryRequest> m_storyRequest;
    // A request asked for through startStoryRequest whose background task has not run yet.
    bool m_storyRequestPending = false;
    std::function<QString()> m_storyIdSource;
    std::chrono::milliseconds m_storyRequestDeadline = defaultStoryRequestDeadline;
};
