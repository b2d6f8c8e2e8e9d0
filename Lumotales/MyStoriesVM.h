#pragma once

#include "Models/Enums.h"
#include "Models/Records.h"
#include "Services/AlertState.h"
#include "Services/NetworkMonitor.h"
#include "platform/cloud/Firestore.h"

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <any>
#include <functional>
#include <optional>


// Every change the app makes to a user's My Stories document myStories/<uid>: adding a copy
// of a story for a child, storing a story's narration address, removing a story (and a
// removed custom story's files), each a transaction on the whole document; and publishing
// a story's web page through the maker's web site.
//
// Completions run on the main thread after the call has returned, once each. A transaction
// or file deletion already started runs on when the model goes away; its completion is
// then dropped.
class MyStoriesVM : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(NetworkMonitor *networkMonitor READ networkMonitor CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // The popup alert of the owning screen; every failure raises it (kind sad).
    Q_PROPERTY(AlertState *alert READ alert CONSTANT)
    Q_PROPERTY(QUrl uploadStoryURL READ uploadStoryURL CONSTANT)

public:
    using AddCompletion = std::function<void(bool success, const std::optional<Story> &story)>;
    using Completion = std::function<void(bool success)>;
    using UploadCompletion = std::function<void(const std::optional<QUrl> &storyURL)>;

    explicit MyStoriesVM(QObject *parent = nullptr);
    ~MyStoriesVM() override;

    NetworkMonitor *networkMonitor() const { return m_networkMonitor; }
    bool isLoading() const { return m_isLoading; }
    AlertState *alert() const { return m_alert; }
    QUrl uploadStoryURL() const { return m_uploadStoryURL; }

    // Whether the device is online; when not, raises the "No Internet" alert.
    bool checkNetwork();

    // `currentStories`: the caller's copy of the user's My Stories document (ContentVM's),
    // the starting list when the stored document holds no list; used only when its id is
    // the account's.
    //
    // Appends a copy of `story` for `child`. A library story (isCustomStory false) needs an
    // id: it becomes the copy's parentStoryId. The copy's id is `storyId` (non-empty when
    // given), else a new one. Completes with (true, the stored copy) or (false, none).
    void addPublicStoryToMyStories(const Story &story, const std::optional<QString> &storyId, bool isCustomStory,
                                   const std::optional<StoryGroup> &currentStories, const UserAccount &user,
                                   const ChildAccount &child, AddCompletion completion);
    // Stores `audioURL` on the stored story with the id of `story`; fails when there is none.
    void updateAudioOfStory(const Story &story, const QString &audioURL,
                            const std::optional<StoryGroup> &currentStories, const UserAccount &user,
                            const ChildAccount &child, Completion completion);
    // Removes the story with the id of `story` and the child's copies of it; then deletes the
    // cover and narration files of each removed custom story.
    void removeStoryFromMyStories(const Story &story, const std::optional<StoryGroup> &currentStories,
                                  const UserAccount &user, const ChildAccount &child, Completion completion);

    // Publishes the story's web page and completes with its address, or none on failure
    // (also at once, without a request, when the story lacks its title, text, cover or
    // narration address).
    void uploadStory(const Story &story, const std::optional<QString> &audioURL, UploadCompletion completion);

    // For screens, which name records by id; results through the signals below. The story is
    // looked up in the shared ContentVM (the public library, then My Stories; the reverse for
    // removing and publishing), the signed-in account in the shared UserVM, and the child
    // among the account's children: `childId`, or the selected child when it is empty. A
    // story, account or child that is not found is refused like a missing id.
    Q_INVOKABLE void addToMyStories(const QString &storyId, const QString &childId = QString());
    Q_INVOKABLE void removeFromMyStories(const QString &storyId, const QString &childId = QString());
    // `audioURL`: the narration address the screen knows, or empty for the story's own.
    Q_INVOKABLE void publishStory(const QString &storyId, const QString &audioURL = QString());

Q_SIGNALS:
    void isLoadingChanged();

    // Emitted after each operation's completion has been called.
    void addFinished(bool success, const QVariantMap &story);
    void updateAudioFinished(bool success);
    void removeFinished(bool success);
    // An empty address when publishing failed.
    void uploadFinished(const QUrl &storyURL);

private:
    // Runs `body` as a transaction; on commit `committed` gets the body's result and
    // the model (null when it has gone), on failure the common failure handling runs.
    void runTransaction(const QString &label, cloud::TransactionBody body,
                        std::function<void(const std::any &result, MyStoriesVM *self)> committed,
                        std::function<void(MyStoriesVM *self)> failed);
    void setIsLoading(bool value);
    // Runs `work` on this model after the current call has returned; dropped if it goes.
    void later(std::function<void(MyStoriesVM *)> work);
    void raiseAlert(const QString &title, const QString &message);
    // The checks before a transaction; false (with its line, alert and nothing else) when one
    // fails.
    bool checkInputs(const QString &label, const UserAccount &user, const ChildAccount &child);
    void refuseMissingStoryId(const QString &label);

    NetworkMonitor *m_networkMonitor;
    AlertState *m_alert;
    bool m_isLoading = false;
    QUrl m_uploadStoryURL;
};
