#pragma once

// QML's singletons for the app-wide models: each is the instance the app type owns.

#include "BackgroundMusicPlayerVM.h"
#include "ContentVM.h"
#include "StoryGeneratorVM.h"
#include "UserVM.h"

#include <QJSEngine>
#include <QtQml/qqmlregistration.h>

namespace SharedModels {
template<class T>
T *handToQml(T *model)
{
    Q_ASSERT_X(model, "SharedModels", "the app creates its shared models before the window");
    if (model)
        QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}
} // namespace SharedModels

struct UserVMForeign
{
    Q_GADGET
    QML_FOREIGN(UserVM)
    QML_NAMED_ELEMENT(UserVM)
    QML_SINGLETON
public:
    static UserVM *create(QQmlEngine *, QJSEngine *) { return SharedModels::handToQml(UserVM::shared()); }
};

struct ContentVMForeign
{
    Q_GADGET
    QML_FOREIGN(ContentVM)
    QML_NAMED_ELEMENT(ContentVM)
    QML_SINGLETON
public:
    static ContentVM *create(QQmlEngine *, QJSEngine *) { return SharedModels::handToQml(ContentVM::shared()); }
};

struct StoryGeneratorVMForeign
{
    Q_GADGET
    QML_FOREIGN(StoryGeneratorVM)
    QML_NAMED_ELEMENT(StoryGeneratorVM)
    QML_SINGLETON
public:
    static StoryGeneratorVM *create(QQmlEngine *, QJSEngine *)
    {
        return SharedModels::handToQml(StoryGeneratorVM::shared());
    }
};

// A screen's own story generator (the reading screen's, for narration).
struct PrivateStoryGeneratorVMForeign
{
    Q_GADGET
    QML_FOREIGN(StoryGeneratorVM)
    QML_NAMED_ELEMENT(PrivateStoryGeneratorVM)
};

struct BackgroundMusicPlayerVMForeign
{
    Q_GADGET
    QML_FOREIGN(BackgroundMusicPlayerVM)
    QML_NAMED_ELEMENT(BackgroundMusicPlayerVM)
    QML_SINGLETON
public:
    static BackgroundMusicPlayerVM *create(QQmlEngine *, QJSEngine *)
    {
        return SharedModels::handToQml(BackgroundMusicPlayerVM::shared());
    }
};
