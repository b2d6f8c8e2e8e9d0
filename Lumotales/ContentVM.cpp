#include "ContentVM.h"

#include "Models/RecordVariant.h"
#include "Services/FirebaseManager.h"
#include "Services/Logging.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
QPointer<ContentVM> &instanceSlot()
{
    static QPointer<ContentVM> slot;
    return slot;
}
} // namespace

ContentVM::ContentVM(QObject *parent)
    : QObject(parent)
    , m_categoriesModel(new CategoryListModel(this))
    , m_publicStoriesModel(new StoryListModel(this))
    , m_myStoriesModel(new StoryListModel(this))
{
    // The models follow the documents before anyone hears of the change.
    connect(this, &ContentVM::categoryGroupChanged, this, [this] { m_categoriesModel->setRecords(categories()); });
    connect(this, &ContentVM::storiesGroupChanged, this, [this] { m_publicStoriesModel->setRecords(publicStories()); });
    connect(this, &ContentVM::myStoriesGroupChanged, this, [this] { m_myStoriesModel->setRecords(myStories()); });
}

ContentVM::~ContentVM()
{
    // The model normally lives as long as the process; one that goes earlier stops its
    // listeners so nothing is delivered to it.
    for (Listener *listener : {&m_categoriesListener, &m_storiesListener, &m_myStoriesListener}) {
        if (listener->handle)
            listener->handle->remove();
    }
}

ContentVM *ContentVM::shared()
{
    return instanceSlot();
}

void ContentVM::setShared(ContentVM *model)
{
    instanceSlot() = model;
}

QList<Category> ContentVM::categories() const
{
    return m_categoryGroup ? m_categoryGroup->categories.value_or(QList<Category>()) : QList<Category>();
}

QList<Story> ContentVM::publicStories() const
{
    return m_storiesGroup ? m_storiesGroup->stories.value_or(QList<Story>()) : QList<Story>();
}

QList<Story> ContentVM::myStories() const
{
    return m_myStoriesGroup ? m_myStoriesGroup->stories.value_or(QList<Story>()) : QList<Story>();
}

void ContentVM::setIsLoadingCategories(bool value)
{
    m_isLoadingCategories = value;
    Q_EMIT isLoadingCategoriesChanged();
}

void ContentVM::setIsLoadingStories(bool value)
{
    m_isLoadingStories = value;
    Q_EMIT isLoadingStoriesChanged();
}

void ContentVM::setIsLoadingMyStories(bool value)
{
    m_isLoadingMyStories = value;
    Q_EMIT isLoadingMyStoriesChanged();
}

template<class Group>
void ContentVM::listen(const QString &path, Listener &listener, std::optional<Group> ContentVM::*group,
                       void (ContentVM::*groupChanged)(), void (ContentVM::*setLoading)(bool), const char *label,
                       Completion completion)
{
    (this->*setLoading)(true);
    if (listener.handle)
        listener.handle->remove();

    const quint64 generation = ++listener.generation;
    const QString name = QString::fromLatin1(label);
    QPointer<ContentVM> self(this);
    Listener *const slot = &listener;
    listener.handle = FirebaseManager::shared()->firestore()->document(path).addSnapshotListener(
        [self, slot, generation, group, groupChanged, setLoading, name,
         completion = std::move(completion)](const std::optional<cloud::DocumentSnapshot> &snapshot,
                                             const std::optional<cloud::Error> &error) {
            if (!self || slot->generation != generation)
                return;
            if (error) {
                qCWarning(lcData).noquote() << name + QStringLiteral(" - Failed: ") + error->description();
                ((*self).*setLoading)(false);
                if (completion)
                    completion(false);
                return;
            }
            qCInfo(lcData).noquote() << name + QStringLiteral(" - Success");
            std::optional<Group> decoded;
            if (snapshot && snapshot->exists)
                decoded = codec::decode<Group>(snapshot->data, snapshot->documentID);
            (*self).*group = std::move(decoded);
            Q_EMIT((*self).*groupChanged)();
            ((*self).*setLoading)(false);
            if (completion)
                completion(true);
        });
}

void ContentVM::listenCategories(Completion completion)
{
    listen(QStringLiteral("categories/categoryGroup"), m_categoriesListener, &ContentVM::m_categoryGroup,
           &ContentVM::categoryGroupChanged, &ContentVM::setIsLoadingCategories, "Fetch Categories",
           std::move(completion));
}

void ContentVM::listenPublicStories(Completion completion)
{
    listen(QStringLiteral("publicStories/publicStoryGroup"), m_storiesListener, &ContentVM::m_storiesGroup,
           &ContentVM::storiesGroupChanged, &ContentVM::setIsLoadingStories, "Fetch Stories", std::move(completion));
}

void ContentVM::forgetMyStories()
{
    if (m_myStoriesListener.handle)
        m_myStoriesListener.handle->remove();
    m_myStoriesListener.handle.reset();
    ++m_myStoriesListener.generation; // answers already queued for it are dropped
    setIsLoadingMyStories(false);
    if (m_myStoriesGroup) {
        m_myStoriesGroup.reset();
        Q_EMIT myStoriesGroupChanged();
    }
}

void ContentVM::listenMyStories(const QString &uid, Completion completion)
{
    // A document id with a slash would name another path.
    if (uid.isEmpty() || uid.contains(u'/')) {
        qCWarning(lcData).noquote() << QStringLiteral("Fetch My Stories - Failed: The account has no valid id");
        forgetMyStories();
        if (completion) {
            QPointer<ContentVM> self(this);
            QMetaObject::invokeMethod(
                this, [self, completion = std::move(completion)] { if (self) completion(false); },
                Qt::QueuedConnection);
        }
        return;
    }
    listen(QStringLiteral("myStories/") + uid, m_myStoriesListener, &ContentVM::m_myStoriesGroup,
           &ContentVM::myStoriesGroupChanged, &ContentVM::setIsLoadingMyStories, "Fetch My Stories",
           std::move(completion));
}
