#include "StoryGeneratorVM.h"

#include "CreateStory/LogVM.h"
#include "CreateStory/NarrationRequest.h"
#include "CreateStory/StoryRequest.h"
#include "MyStoriesVM.h"
#include "Services/BackgroundTask.h"
#include "Services/Clock.h"
#include "Services/Logging.h"
#include "UserVM.h"
#include "platform/UserDefaults.h"

#include <QPointer>

namespace {

StoryGeneratorVM *&sharedSlot()
{
    static StoryGeneratorVM *model = nullptr;
    return model;
}

// Members that requests may keep after the model has gone. The last owner is a model or a
// request, both deleted from the event loop, so never inside one of the member's own calls.
template<class T>
std::shared_ptr<T> makeShared()
{
    return std::make_shared<T>();
}

} // namespace

StoryGeneratorVM::StoryGeneratorVM(QObject *parent)
    : QObject(parent)
    , m_networkMonitor(new NetworkMonitor(this))
    , m_myStoriesVM(makeShared<MyStoriesVM>())
    , m_logVM(makeShared<LogVM>())
    , m_alert(new AlertState(this))
    , m_storyIdSource(newRecordId)
{
}

StoryGeneratorVM::~StoryGeneratorVM()
{
    if (sharedSlot() == this)
        sharedSlot() = nullptr;
}

StoryGeneratorVM *StoryGeneratorVM::shared()
{
    return sharedSlot();
}

void StoryGeneratorVM::setShared(StoryGeneratorVM *model)
{
    sharedSlot() = model;
}

void StoryGeneratorVM::setIsStoryPersonalizedToChild(bool value)
{
    m_isStoryPersonalizedToChild = value;
    Q_EMIT isStoryPersonalizedToChildChanged();
}

void StoryGeneratorVM::setStoryPrompt(const QString &value)
{
    m_storyPrompt = value;
    Q_EMIT storyPromptChanged();
}

void StoryGeneratorVM::setLanguage(StoryLanguage value)
{
    m_language = value;
    Q_EMIT languageChanged();
}

void StoryGeneratorVM::setGeneratedStoryTitle(const QString &value)
{
    m_generatedStoryTitle = value;
    Q_EMIT generatedStoryTitleChanged();
}

void StoryGeneratorVM::setGeneratedStoryContent(const QString &value)
{
    m_generatedStoryContent = value;
    Q_EMIT generatedStoryContentChanged();
}

void StoryGeneratorVM::setGeneratedImageData1(const std::optional<QByteArray> &value)
{
    m_generatedImageData1 = value;
    Q_EMIT generatedImageData1Changed();
}

void StoryGeneratorVM::setIsLoading(bool value)
{
    m_isLoading = value;
    Q_EMIT isLoadingChanged();
}

void StoryGeneratorVM::setIsGenerating(bool value)
{
    m_isGenerating = value;
    Q_EMIT isGeneratingChanged();
}

void StoryGeneratorVM::setIsSaving(bool value)
{
    m_isSaving = value;
    Q_EMIT isSavingChanged();
}

void StoryGeneratorVM::setLoadingType(StoryGenLoadingType value)
{
    m_loadingType = value;
    Q_EMIT loadingTypeChanged();
}

void StoryGeneratorVM::setStoryGenPrompt(const QString &value)
{
    m_storyGenPrompt = value;
    Q_EMIT storyGenPromptChanged();
}

void StoryGeneratorVM::setDailyStoryGenCount(qint64 value)
{
    m_dailyStoryGenCount = value;
    Q_EMIT dailyStoryGenCountChanged();
}

void StoryGeneratorVM::setLastStoryGenDate(const QString &value)
{
    m_lastStoryGenDate = value;
    Q_EMIT lastStoryGenDateChanged();
}

void StoryGeneratorVM::setAlltimeStoryGenCount(qint64 value)
{
    m_alltimeStoryGenCount = value;
    Q_EMIT alltimeStoryGenCountChanged();
}

void StoryGeneratorVM::setStoryIdSource(std::function<QString()> source)
{
    m_storyIdSource = source ? std::move(source) : std::function<QString()>(newRecordId);
}

QString StoryGeneratorVM::newStoryId() const
{
    return m_storyIdSource();
}

void StoryGeneratorVM::clearGeneratedStory()
{
    setGeneratedStoryTitle(QString());
    setGeneratedStoryContent(QString());
    m_generatedStoryAudio.reset();
    Q_EMIT generatedStoryAudioChanged();
    setGeneratedImageData1(std::nullopt);
    m_generatedImageData2.reset();
    Q_EMIT generatedImageData2Changed();
    m_generatedImageData3.reset();
    Q_EMIT generatedImageData3Changed();
}

bool StoryGeneratorVM::validate()
{
    if (!m_networkMonitor->isConnected()) {
        m_alert->raise(PopupAlertType::sad, QStringLiteral("No Internet"),
                       QStringLiteral("Please make sure you're connected to the internet and try again."));
        return false;
    }
    // Blanks alone are no prompt either.
    if (m_storyPrompt.trimmed().isEmpty()) {
        m_alert->raise(PopupAlertType::sad, QStringLiteral("Prompt cannot be empty"),
                       QStringLiteral("Please enter some context to generate a story"));
        return false;
    }
    return true;
}

void StoryGeneratorVM::passStoryRequestDeadline()
{
    if (m_storyRequest)
        m_storyRequest->passDeadline();
}

bool StoryGeneratorVM::isStoryRequestRunning() const
{
    return m_storyRequestPending || (m_storyRequest && !m_storyRequest->isFinished());
}

bool StoryGeneratorVM::generateStory(const QString &prompt, StoryLanguage language, const UserAccount &user,
                                     const ChildAccount &child, qint64 dailyStoryGenCount,
                                     const QString &lastStoryGenDate, qint64 alltimeStoryGenCount,
                                     StoryCompletion completion)
{
    if (isStoryRequestRunning()) {
        qCWarning(lcStoryGen).noquote() << QStringLiteral("Story Gen - Refused: a story is being generated already");
        return false;
    }
    const QDateTime start = Clock::now();
    countStoryRequest(prompt, dailyStoryGenCount, lastStoryGenDate, alltimeStoryGenCount, Clock::dateText(start));
    const GeneratorRequest::LogContext log{user, m_storyGenPrompt, m_language, m_dailyStoryGenCount,
                                           m_alltimeStoryGenCount};
    auto *request = new StoryRequest({m_myStoriesVM, m_logVM, m_backend}, log,
                                     StoryRequest::Input{prompt, language, user, child, start}, std::move(completion),
                                     m_storyRequestDeadline);
    follow(request);
    m_storyRequest = request;
    request->start({[this] { return validate(); }, [this] { return newStoryId(); }});
    return true;
}

void StoryGeneratorVM::countStoryRequest(const QString &prompt, qint64 dailyStoryGenCount,
                                         const QString &lastStoryGenDate, qint64 alltimeStoryGenCount,
                                         const QString &today)
{
    setStoryGenPrompt(prompt);
    setDailyStoryGenCount(dailyStoryGenCount);
    setLastStoryGenDate(lastStoryGenDate);
    setAlltimeStoryGenCount(alltimeStoryGenCount);
    if (lastStoryGenDate != today)
        setDailyStoryGenCount(0);
    setDailyStoryGenCount(m_dailyStoryGenCount + 1);
    setAlltimeStoryGenCount(m_alltimeStoryGenCount + 1);
    setLastStoryGenDate(today);
}

void StoryGeneratorVM::generateAudio(const Story &story, const UserAccount &user, const ChildAccount &child,
                                     AudioCompletion completion)
{
    const GeneratorRequest::LogContext log{user, m_storyGenPrompt, m_language, m_dailyStoryGenCount,
                                           m_alltimeStoryGenCount};
    auto *request = new NarrationRequest({m_myStoriesVM, m_logVM, m_backend}, log, story, user, child,
                                         std::move(completion));
    follow(request);
    request->start();
}

void StoryGeneratorVM::follow(GeneratorRequest *request)
{
    connect(request, &GeneratorRequest::alertRaised, this,
            [this](PopupAlertType type, const QString &title, const QString &message) {
                m_alert->raise(type, title, message);
            });
    connect(request, &GeneratorRequest::alertUpdated, this,
            [this](const QString &title, const QString &message) { m_alert->raise(title, message); });
    connect(request, &GeneratorRequest::generationFailed, this, [this] {
        setIsGenerating(false);
        setIsLoading(false);
    });
}

void StoryGeneratorVM::follow(StoryRequest *request)
{
    follow(static_cast<GeneratorRequest *>(request));
    connect(request, &StoryRequest::generationStarted, this, [this] {
        setLoadingType(StoryGenLoadingType::generateStory);
        setIsLoading(true);
        setIsGenerating(true);
        clearGeneratedStory();
    });
    connect(request, &StoryRequest::storyTextArrived, this, [this](const QString &title, const QString &content) {
        setGeneratedStoryTitle(title);
        setGeneratedStoryContent(content);
    });
    connect(request, &StoryRequest::coverImageArrived, this, [this](const QByteArray &image) {
        setGeneratedImageData1(image);
        setIsGenerating(false);
    });
    connect(request, &StoryRequest::savingStarted, this, [this] {
        setLoadingType(StoryGenLoadingType::saveImage);
        setIsSaving(true);
    });
    connect(request, &StoryRequest::stepStarted, this, &StoryGeneratorVM::setLoadingType);
    connect(request, &StoryRequest::storySaved, this, [this] {
        clearGeneratedStory();
        setStoryPrompt(QString());
    });
    connect(request, &StoryRequest::loadingStopped, this, [this] {
        setIsGenerating(false);
        setIsSaving(false);
        setIsLoading(false);
    });
}

bool StoryGeneratorVM::startStoryRequest(const QString &prompt, StoryLanguage language)
{
    return startStoryRequest(prompt, language, StoryCompletion());
}

bool StoryGeneratorVM::startStoryRequest(const QString &prompt, StoryLanguage language, StoryCompletion completion)
{
    UserVM *userVM = UserVM::shared();
    if (!userVM || !userVM->currentUser() || isStoryRequestRunning())
        return false;
    const UserAccount user = *userVM->currentUser();
    const std::optional<ChildAccount> child = user.selectedChild(UserDefaults::shared()->selectedChildAccountId());
    if (!child)
        return false;

    m_storyRequestPending = true;
    QPointer<StoryGeneratorVM> self(this);
    runInBackgroundTask(QStringLiteral("storyGen"), [self, prompt, language, user, child = *child,
                                                     completion = std::move(completion)] {
        if (!self)
            return;
        self->m_storyRequestPending = false;
        UserDefaults *defaults = UserDefaults::shared();
        self->generateStory(prompt, language, user, child, defaults->dailyStoryGenCount(), defaults->lastStoryGenDate(),
                            defaults->alltimeStoryGenCount(),
                            [self, completion](bool success, const std::optional<Story> &story) {
                                if (completion)
                                    completion(success, story);
                                if (self)
                                    Q_EMIT self->storyRequestFinished(success, story ? story->id.value_or(QString())
                                                                                     : QString());
                            });
    });
    return true;
}

void StoryGeneratorVM::requestStoryText(const QString &prompt, const QString &language,
                                        StoryBackendClient::StoryCompletion completion) const
{
    m_backend.requestStoryText(prompt, language, std::move(completion));
}

void StoryGeneratorVM::requestCoverImage(const QString &prompt, int sceneNumber,
                                         StoryBackendClient::BytesCompletion completion) const
{
    m_backend.requestCoverImage(prompt, sceneNumber, std::move(completion));
}

void StoryGeneratorVM::requestStoryAudio(const QString &text, const QString &language,
                                         StoryBackendClient::BytesCompletion completion) const
{
    m_backend.requestStoryAudio(text, language, std::move(completion));
}

void StoryGeneratorVM::logStoryRequest(const QString &email, const QString &prompt,
                                       StoryBackendClient::ErrorCompletion completion) const
{
    m_backend.logStoryRequest(email, prompt, std::move(completion));
}
