#include "StoryRequest.h"

#include "Models/MediaFileType.h"
#include "Models/StoryLanguage.h"
#include "MyStoriesVM.h"
#include "Services/FirebaseManager.h"
#include "Services/Logging.h"
#include "Services/StoryFiles.h"

#include <QPointer>

#include <utility>

namespace {

const QString somethingWentWrong = QStringLiteral("Something went wrong");
const QString logInAgain = QStringLiteral("Please try again after logging out and logging back in.");

} // namespace

StoryRequest::StoryRequest(Services services, LogContext logContext, Input input, Completion completion,
                           std::chrono::milliseconds deadline)
    : GeneratorRequest(std::move(services), std::move(logContext))
    , m_input(std::move(input))
    , m_completion(std::move(completion))
{
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(deadline);
    connect(&m_deadline, &QTimer::timeout, this, &StoryRequest::onDeadline);
}

StoryRequest::~StoryRequest() = default;

void StoryRequest::start(const Checks &checks)
{
    m_deadline.start();

    if (!checks.validate()) {
        qCWarning(lcStoryGen).noquote() << QStringLiteral("Story Gen - Failed: Validation Failed 1");
        decide();
        return later([this] { finish(false, std::nullopt); });
    }
    const std::optional<QString> userId = usableId(m_input.user.id);
    if (!userId)
        return refuse(QStringLiteral("Story Gen - Failed: Couldn't get the User ID"),
                      QStringLiteral("Story Generation Failed - Couldn't get the User ID"));
    const std::optional<QString> childId = usableId(m_input.child.id);
    if (!childId)
        return refuse(QStringLiteral("Story Gen - Failed: Couldn't get the Child ID"),
                      QStringLiteral("Story Generation Failed - Couldn't get the Child ID"));
    m_userId = *userId;
    m_childId = *childId;
    m_storyId = checks.newStoryId();

    if (!checks.validate()) {
        qCWarning(lcStoryGen).noquote() << QStringLiteral("Story Gen - Failed: Validation Failed 2");
        return saveGeneratedStory(false, std::nullopt);
    }

    qCInfo(lcStoryGen).noquote() << QStringLiteral("Story Gen - Generation Process - Started");
    Q_EMIT generationStarted();

    m_exchange = backend().requestStoryText(
        m_input.prompt, StoryLanguages::englishName(m_input.language),
        step<const std::optional<StoryResult> &, const std::optional<cloud::Error> &>(
            [this](const auto &story, const auto &error) { onStoryText(story, error); }));
}

void StoryRequest::refuse(const QString &consoleLine, const QString &logMessage)
{
    qCWarning(lcStoryGen).noquote() << consoleLine;
    decide();
    writeLog(LogType::error, logMessage, [this] {
        raiseAlert(PopupAlertType::sad, somethingWentWrong, logInAgain);
        finish(false, std::nullopt);
    });
}

void StoryRequest::onStoryText(const std::optional<StoryResult> &story, const std::optional<cloud::Error> &error)
{
    if (!story) {
        const cloud::Error failure = error.value_or(StoryBackendClient::invalidReplyError(
            QLatin1String(StoryBackendClient::storyErrorDomain)));
        decide();
        writeLog(LogType::error,
                 QStringLiteral("Story Generation Failed - Failed to generate Story Text: ") + failure.localizedDescription,
                 [this, failure] {
                     qCWarning(lcStoryGen).noquote()
                         << QStringLiteral("Story Gen - Text Generation - Failed: ") + failure.description();
                     Q_EMIT generationFailed();
                     raiseAlert(PopupAlertType::sad, somethingWentWrong,
                                QStringLiteral("Failed to generate the story. Please try again later."));
                     saveGeneratedStory(false, std::nullopt);
                 });
        return;
    }
    qCInfo(lcStoryGen).noquote() << QStringLiteral("Story Gen - Text Generation - Success");
    m_title = story->title;
    m_content = story->content;
    Q_EMIT storyTextArrived(story->title, story->content);
    Q_EMIT stepStarted(StoryGenLoadingType::generateImage);
    m_exchange = backend().requestCoverImage(
        m_input.prompt, 1,
        step<const std::optional<QByteArray> &, const std::optional<cloud::Error> &>(
            [this](const auto &image, const auto &error) { onCoverImage(image, error); }));
}

void StoryRequest::onCoverImage(const std::optional<QByteArray> &image, const std::optional<cloud::Error> &error)
{
    if (!image) {
        const cloud::Error failure = error.value_or(StoryBackendClient::invalidReplyError(
            QLatin1String(StoryBackendClient::imageErrorDomain)));
        decide();
        writeLog(LogType::error,
                 QStringLiteral("Story Generation Failed - Failed to generate Story Cover Image: ")
                     + failure.localizedDescription,
                 [this, failure] {
                     qCWarning(lcStoryGen).noquote()
                         << QStringLiteral("Story Gen - Image 1 Generation - Failed: ") + failure.description();
                     Q_EMIT generationFailed();
                     raiseAlert(PopupAlertType::sad, somethingWentWrong,
                                QStringLiteral("Failed to generate the cover image. Please try again later."));
                     saveGeneratedStory(false, std::nullopt);
                 });
        return;
    }
    qCInfo(lcStoryGen).noquote() << QStringLiteral("Story Gen - Image 1 Generation - Success");
    Q_EMIT coverImageArrived(*image);
    qCInfo(lcStoryGen).noquote() << QStringLiteral("Story Gen - Generation Process - Completed");
    saveGeneratedStory(true, image);
}

void StoryRequest::saveGeneratedStory(bool success, const std::optional<QByteArray> &image)
{
    if (!success || !m_title || !m_content || !image) {
        decide();
        later([this] {
            qCWarning(lcStoryGen).noquote()
                << QStringLiteral("Story Gen - Generation Process Failed - Cannot Proceed to Save Story");
            stopLoading();
            finish(false, std::nullopt);
        });
        return;
    }

    const QString email = m_input.user.email.value_or(QStringLiteral("Email Unavailable"));
    // The report's answer changes nothing but a console line.
    backend().logStoryRequest(email, m_input.prompt, {});

    const std::optional<QString> extension = fileExtension(detectMediaFileType(*image));
    qCInfo(lcStoryGen).noquote() << QStringLiteral("Story Gen - Saving Process - Started");
    Q_EMIT savingStarted();
    uploadCoverImage(*image, extension);
}

void StoryRequest::uploadCoverImage(const QByteArray &image, const std::optional<QString> &extension)
{
    const QString fileName = extension ? m_storyId + u'.' + *extension : m_storyId;
    const cloud::StorageReference file = FirebaseManager::shared()->storage()->reference()
                                             .child(StoryFiles::coverFolder(m_userId, m_childId))
                                             .child(fileName);
    // Not step(): an answer that comes after the deadline ended the request still removes
    // the cover it stored.
    QPointer<StoryRequest> self(this);
    file.putData(image, QString(), [self, file](const auto &, const std::optional<cloud::Error> &uploadError) {
        if (!self || self->isDecided()) {
            if (!uploadError)
                removeCover(file, {});
            return;
        }
        if (uploadError)
            return self->coverNotStored(
                QStringLiteral("Story Generation Failed - Failed to save the Story Cover Image to Cloud Storage: "),
                *uploadError);
        self->m_storedCover = file;
        file.downloadURL([self, file](const std::optional<QUrl> &url, const std::optional<cloud::Error> &urlError) {
            if (!self || self->isDecided())
                return removeCover(file, {});
            if (urlError)
                return self->coverNotStored(QStringLiteral("Story Generation Failed - Failed to get the URL of the "
                                                           "saved Story Cover Image from the Cloud Storage: "),
                                            *urlError);
            qCInfo(lcStoryGen).noquote() << QStringLiteral("Save Story Image - Success: ")
                                                + (url ? url->toString(QUrl::FullyEncoded)
                                                       : QStringLiteral("NO URL STRING"));
            self->addGeneratedStoryToMyStories(url);
        });
    });
}

void StoryRequest::removeCover(const cloud::StorageReference &file, std::function<void()> then)
{
    file.deleteFile([then = std::move(then)](const std::optional<cloud::Error> &error) {
        if (error)
            qCWarning(lcStoryGen).noquote()
                << QStringLiteral("Save Story Image - Failed to delete the unsaved cover: ") + error->description();
        else
            qCInfo(lcStoryGen).noquote() << QStringLiteral("Save Story Image - Deleted the unsaved cover");
        if (then)
            then();
    });
}

void StoryRequest::removeStoredCover(std::function<void()> then)
{
    const std::optional<cloud::StorageReference> cover = std::exchange(m_storedCover, std::nullopt);
    if (!cover)
        return then();
    QPointer<StoryRequest> self(this);
    removeCover(*cover, [self, then = std::move(then)] {
        if (self)
            then();
    });
}

void StoryRequest::coverNotStored(const QString &logMessage, const cloud::Error &error)
{
    decide();
    writeLog(LogType::error, logMessage + error.localizedDescription, [this, error] {
        qCWarning(lcStoryGen).noquote() << QStringLiteral("Save Story Image - Failed: ") + error.description();
        raiseAlert(QStringLiteral("Error"), error.localizedDescription);
        m_coverError = error;
        addGeneratedStoryToMyStories(std::nullopt);
    });
}

void StoryRequest::addGeneratedStoryToMyStories(const std::optional<QUrl> &imageURL)
{
    if (!imageURL) {
        decide();
        qCWarning(lcStoryGen).noquote() << QStringLiteral("Story Gen - Failed: Couldn't get the saved Cover Image URL");
        // A cover no story names would only take up room.
        removeStoredCover([this] {
            stopLoading();
            if (m_coverError && cloud::isStorageError(*m_coverError, cloud::StorageErrorCode::NoSpaceOnDevice))
                raiseAlert(PopupAlertType::sad, QStringLiteral("Not Enough Space"),
                           QStringLiteral("There is not enough free space on this device to save the story. "
                                          "Free up some space and try again."));
            else
                raiseAlert(PopupAlertType::sad, somethingWentWrong,
                           QStringLiteral("Failed to save the cover image. Please try again later."));
            finish(false, std::nullopt);
        });
        return;
    }
    // The story is being written on this device: it is waited for, whatever the deadline.
    m_deadline.stop();
    Q_EMIT stepStarted(StoryGenLoadingType::saveStory);
    myStories()->addPublicStoryToMyStories(
        makeStory(*imageURL), m_storyId, true, std::nullopt, m_input.user, m_input.child,
        step<bool, const std::optional<Story> &>([this](bool success, const std::optional<Story> &stored) {
            decide();
            if (!success) {
                writeLog(LogType::error,
                         QStringLiteral("Story Generation Failed - Failed to save the generated story to user's My Stories"),
                         [this] {
                             qCWarning(lcStoryGen).noquote()
                                 << QStringLiteral("Story Gen - Failed: Couldn't save to user's My Stories");
                             removeStoredCover([this] {
                                 stopLoading();
                                 raiseAlert(PopupAlertType::sad, somethingWentWrong,
                                            QStringLiteral("Failed to save the story. Please try again later."));
                                 finish(false, std::nullopt);
                             });
                         });
                return;
            }
            writeLog(LogType::success, QStringLiteral("Story Generation Successful"), [this, stored] {
                qCInfo(lcStoryGen).noquote()
                    << QStringLiteral("Story Gen - Success: Saved the custom Story to user's My Stories");
                Q_EMIT storySaved();
                stopLoading();
                if (!stored)
                    raiseAlert(PopupAlertType::party, QStringLiteral("Story Generated Successfully"),
                               QStringLiteral("Saved the generated story to My Stories."));
                finish(true, stored);
            });
        }));
}

Story StoryRequest::makeStory(const QUrl &imageURL) const
{
    const cloud::Timestamp moment = cloud::Timestamp::fromDateTime(m_input.start);
    Story story;
    story.id = m_storyId;
    story.childId = m_childId;
    story.name = m_title;
    story.storyText = m_content;
    story.imageURL = imageURL.toString(QUrl::FullyEncoded);
    story.categoryId = QStringLiteral("customGeneratedStories");
    story.categoryName = QStringLiteral("Custom Generated");
    story.storyTypeKey = 1;
    story.languageKey = StoryLanguages::key(m_input.language);
    story.languageCode = StoryLanguages::code(m_input.language);
    story.languageName = StoryLanguages::englishName(m_input.language);
    story.createdDate = moment;
    story.updatedDate = moment;
    return story;
}

void StoryRequest::passDeadline()
{
    if (!m_deadline.isActive())
        return;
    m_deadline.stop();
    onDeadline();
}

void StoryRequest::onDeadline()
{
    // No reply goes on arriving for a request that has ended.
    m_exchange.abort();
    if (!decide())
        return;
    qCWarning(lcStoryGen).noquote() << QStringLiteral("Story Gen - Failed: The story request took too long");
    writeLog(LogType::error, QStringLiteral("Story Generation Failed - The story request took too long"), [this] {
        stopLoading();
        raiseAlert(PopupAlertType::sad, somethingWentWrong,
                   QStringLiteral("Creating the story took too long. Please try again later."));
        finish(false, std::nullopt);
    });
}

void StoryRequest::stopLoading()
{
    Q_EMIT loadingStopped();
}

void StoryRequest::finish(bool success, const std::optional<Story> &story)
{
    if (m_finished)
        return;
    m_finished = true;
    m_deadline.stop();
    dispose();
    if (m_completion)
        m_completion(success, story);
}
