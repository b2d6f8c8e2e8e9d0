#pragma once

#include "CreateStory/GeneratorRequest.h"
#include "platform/cloud/Storage.h"

#include <QDateTime>
#include <QTimer>

#include <chrono>

// One story request, from the input checks to its completion: story text, cover image,
// request report, cover upload and the My Stories entry, each outcome logged. Its signals
// tell the model what to show while the request runs. Either the story is stored in My
// Stories and the request succeeds, or nothing of it stays: a failure removes the cover it
// stored. It ends with a failure when its deadline passes before the My Stories entry is
// being written, closing the backend request then on its way (a cover stored after that
// is removed again); the entry being written is waited for.
class StoryRequest : public GeneratorRequest
{
    Q_OBJECT

public:
    // Called once: (true, the stored story), (true, none) when the story was stored but not
    // handed back, or (false, none).
    using Completion = std::function<void(bool success, const std::optional<Story> &story)>;

    struct Input
    {
        QString prompt;
        StoryLanguage language = StoryLanguage::english;
        UserAccount user;
        ChildAccount child;
        // When the request was made: the story's dates.
        QDateTime start;
    };

    // The model's checks, asked while the request starts: whether its input may go ahead
    // (raising the model's alert when not), and the id of the new story.
    struct Checks
    {
        std::function<bool()> validate;
        std::function<QString()> newStoryId;
    };

    StoryRequest(Services services, LogContext logContext, Input input, Completion completion,
                 std::chrono::milliseconds deadline);
    ~StoryRequest() override;

    // Runs the checks and sends the story-text request. Call once, right after creation.
    void start(const Checks &checks);
    // Whether the outcome has been delivered.
    bool isFinished() const { return m_finished; }
    // Passes the deadline now, as its timer would (tests); nothing once the deadline no
    // longer runs.
    void passDeadline();

Q_SIGNALS:
    // The story text is asked for: the model empties its last story and shows the first step.
    void generationStarted();
    void storyTextArrived(const QString &title, const QString &content);
    // The cover arrived: generation is over.
    void coverImageArrived(const QByteArray &image);
    void savingStarted();
    void stepStarted(StoryGenLoadingType step);
    // The story is in My Stories: the model empties the story and the prompt.
    void storySaved();
    // Generating, saving and loading are over.
    void loadingStopped();

private:
    void onStoryText(const std::optional<StoryResult> &story, const std::optional<cloud::Error> &error);
    void onCoverImage(const std::optional<QByteArray> &image, const std::optional<cloud::Error> &error);
    // The save step: ends a request that has no complete story, else reports the request and
    // uploads the cover.
    void saveGeneratedStory(bool success, const std::optional<QByteArray> &image);
    void uploadCoverImage(const QByteArray &image, const std::optional<QString> &extension);
    // A cover that could not be stored: the storage error's alert, then no address.
    void coverNotStored(const QString &logMessage, const cloud::Error &error);
    // Deletes `file`, then runs `then` (when given).
    static void removeCover(const cloud::StorageReference &file, std::function<void()> then);
    // Deletes the cover this request stored, if any, then runs `then` while the request exists.
    void removeStoredCover(std::function<void()> then);
    void addGeneratedStoryToMyStories(const std::optional<QUrl> &imageURL);
    Story makeStory(const QUrl &imageURL) const;
    void onDeadline();

    // Clears the three flags.
    void stopLoading();
    // Ends a request that failed before its first backend request (no flag was set).
    void refuse(const QString &consoleLine, const QString &logMessage);
    void finish(bool success, const std::optional<Story> &story);

    Input m_input;
    Completion m_completion;
    QString m_storyId;
    QString m_userId;
    QString m_childId;
    std::optional<QString> m_title;
    std::optional<QString> m_content;
    // Why the cover could not be stored, when it could not.
    std::optional<cloud::Error> m_coverError;
    // The cover this request stored, removed again when the story is not stored.
    std::optional<cloud::StorageReference> m_storedCover;
    QTimer m_deadline;
    // The backend request on its way, ended by the deadline.
    JsonClient::Handle m_exchange;
    bool m_finished = false;
};
