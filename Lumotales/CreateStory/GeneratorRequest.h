#pragma once

#include "CreateStory/StoryBackendClient.h"
#include "Models/Enums.h"
#include "Models/Log.h"
#include "Models/Records.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <type_traits>
#include <optional>

class LogVM;
class MyStoriesVM;
class StoryGeneratorVM;

// What the story and narration requests share: they run on their own, without a parent,
// until their outcome is delivered, and then delete themselves. The model that started a
// request may go away meanwhile: its published state is then left alone, while the cloud
// steps, the log records and the completion go on.
class GeneratorRequest : public QObject
{
    Q_OBJECT

public:
    ~GeneratorRequest() override;

    // `id` as a storage path segment: present, not empty, no '/' and not "." or "..".
    static std::optional<QString> usableId(const std::optional<QString> &id);

protected:
    // What the request's log records carry besides their kind and message.
    struct LogContext
    {
        std::optional<UserAccount> user;
        QString storyGenPrompt;
        StoryLanguage language = StoryLanguage::english;
        qint64 dailyStoryGenCount = 0;
        qint64 alltimeStoryGenCount = 0;
    };

    explicit GeneratorRequest(StoryGeneratorVM *model);

    // The model, or null once it has gone.
    StoryGeneratorVM *model() const { return m_model.data(); }
    MyStoriesVM *myStories() const { return m_myStories.get(); }
    const StoryBackendClient &backend() const { return m_backend; }

    // Writes a log record and runs `then` once the log model has taken it.
    void writeLog(LogType type, const QString &message, std::function<void()> then);
    // Runs `work` from the event loop, after the current call has returned.
    void later(std::function<void()> work);
    void raiseAlert(PopupAlertType type, const QString &title, const QString &message);
    // Keeps the alert's kind.
    void raiseAlert(const QString &title, const QString &message);

    // Marks the outcome as decided; false when it was decided already. Answers of steps that
    // arrive after the outcome was decided are dropped (see step()).
    bool decide();
    bool isDecided() const { return m_decided; }
    // Wraps an answer handler of a step: it runs only while this request exists and its
    // outcome is still open.
    template<class... Args>
    std::function<void(Args...)> step(std::type_identity_t<std::function<void(Args...)>> handler)
    {
        QPointer<GeneratorRequest> self(this);
        return [self, handler = std::move(handler)](Args... args) {
            if (self && !self->m_decided)
                handler(args...);
        };
    }
    // Deletes the request from the event loop.
    void dispose();

    LogContext m_logContext;

private:
    QPointer<StoryGeneratorVM> m_model;
    std::shared_ptr<MyStoriesVM> m_myStories;
    std::shared_ptr<LogVM> m_log;
    StoryBackendClient m_backend;
    bool m_decided = false;
};
