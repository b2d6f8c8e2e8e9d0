#include "SampleLibrary.h"

#include "Models/Records.h"
#include "Models/StoryLanguage.h"
#include "platform/cloud/Firestore.h"
#include "platform/cloud/Storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QPointer>

#include <memory>

namespace SampleLibrary {

namespace {

cloud::Error libraryError(const QString &description)
{
    return cloud::Error{QStringLiteral("SampleLibraryError"), 0, description};
}

struct StoryEntry
{
    QString id, name, image, audio, storyText;
    qint64 order = 0;
};

struct CategoryEntry
{
    QString id, name, image;
    qint64 order = 0;
    QList<StoryEntry> stories;
};

std::optional<QList<CategoryEntry>> parseLibrary(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = QStringLiteral("library.json is not a JSON object");
        return std::nullopt;
    }
    QList<CategoryEntry> categories;
    for (const QJsonValue &c : doc.object().value(QStringLiteral("categories")).toArray()) {
        const QJsonObject o = c.toObject();
        CategoryEntry category{o.value(QStringLiteral("id")).toString(), o.value(QStringLiteral("name")).toString(),
                               o.value(QStringLiteral("image")).toString(),
                               o.value(QStringLiteral("order")).toInteger(), {}};
        if (category.id.isEmpty() || category.name.isEmpty()) {
            *error = QStringLiteral("a category without id or name");
            return std::nullopt;
        }
        for (const QJsonValue &s : o.value(QStringLiteral("stories")).toArray()) {
            const QJsonObject so = s.toObject();
            StoryEntry story{so.value(QStringLiteral("id")).toString(), so.value(QStringLiteral("name")).toString(),
                             so.value(QStringLiteral("image")).toString(), so.value(QStringLiteral("audio")).toString(),
                             so.value(QStringLiteral("storyText")).toString(),
                             so.value(QStringLiteral("order")).toInteger()};
            if (story.id.isEmpty() || story.name.isEmpty() || story.storyText.isEmpty()) {
                *error = QStringLiteral("a story of %1 without id, name or text").arg(category.id);
                return std::nullopt;
            }
            category.stories.append(story);
        }
        categories.append(category);
    }
    if (categories.isEmpty()) {
        *error = QStringLiteral("library.json lists no categories");
        return std::nullopt;
    }
    return categories;
}

// One load: uploads the files one after the other, then writes the two documents.
class Loader : public QObject
{
public:
    Loader(const QString &folder, cloud::Firestore *firestore, cloud::Storage *storage, QList<CategoryEntry> library,
           std::function<void(const std::optional<cloud::Error> &)> completion)
        : QObject(firestore), m_folder(folder), m_firestore(firestore), m_storage(storage),
          m_library(std::move(library)), m_completion(std::move(completion))
    {
        for (const CategoryEntry &c : std::as_const(m_library)) {
            addFile(c.image);
            for (const StoryEntry &s : c.stories) {
                addFile(s.image);
                addFile(s.audio);
            }
        }
    }

    void start() { uploadNext(); }

private:
    void addFile(const QString &name)
    {
        if (!name.isEmpty() && !m_files.contains(name))
            m_files.append(name);
    }

    void finish(const std::optional<cloud::Error> &error)
    {
        if (m_completion)
            m_completion(error);
        deleteLater();
    }

    void uploadNext()
    {
        if (m_next == m_files.size())
            return writeDocuments();
        const QString name = m_files.at(m_next++);
        // Only plain file names of the folder itself.
        if (name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.'))
            return finish(libraryError(QStringLiteral("library.json names the file \"%1\"").arg(name)));
        QFile file(QDir(m_folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return finish(libraryError(QStringLiteral("%1 is missing from the sample library").arg(name)));
        const QByteArray bytes = file.readAll();
        const QString contentType = QMimeDatabase().mimeTypeForFileNameAndData(name, bytes).name();
        const cloud::StorageReference ref =
            m_storage->reference().child(QString::fromLatin1(SampleLibrary::storageFolder)).child(name);
        QPointer<Loader> self(this);
        ref.putData(bytes, contentType, [self, ref, name](const auto &, const std::optional<cloud::Error> &error) {
            if (!self)
                return;
            if (error)
                return self->finish(error);
            ref.downloadURL([self, name](const std::optional<QUrl> &url, const std::optional<cloud::Error> &error) {
                if (!self)
                    return;
                if (error || !url)
                    return self->finish(error ? error : libraryError(QStringLiteral("no address for ") + name));
                self->m_urls.insert(name, url->toString());
                self->uploadNext();
            });
        });
    }

    std::optional<QString> urlOf(const QString &name) const
    {
        if (name.isEmpty())
            return std::nullopt;
        return m_urls.value(name);
    }

    void writeDocuments()
    {
        const cloud::Timestamp now = cloud::Timestamp::now();
        const StoryLanguage english = StoryLanguage::english;
        QList<Category> categories;
        QList<Story> stories;
        for (const CategoryEntry &c : std::as_const(m_library)) {
            Category category;
            category.id = c.id;
            category.name = c.name;
            category.order = c.order;
            category.imageURL = urlOf(c.image);
            category.createdDate = now;
            category.updatedDate = now;
            categories.append(category);
            for (const StoryEntry &s : c.stories) {
                Story story;
                story.id = s.id;
                story.name = s.name;
                story.order = s.order;
                story.storyText = s.storyText;
                story.imageURL = urlOf(s.image);
                story.audioURL = urlOf(s.audio);
                story.categoryId = c.id;
                story.categoryName = c.name;
                story.storyTypeKey = 0;
                story.languageKey = StoryLanguages::key(english);
                story.languageCode = StoryLanguages::code(english);
                story.languageName = StoryLanguages::englishName(english);
                story.createdDate = now;
                story.updatedDate = now;
                stories.append(story);
            }
        }
        CategoryGroup categoryGroup = CategoryGroup::create(categories);
        categoryGroup.updatedDate = now;
        StoryGroup storyGroup = StoryGroup::create(stories);
        storyGroup.updatedDate = now;

        QPointer<Loader> self(this);
        m_firestore->collection(QStringLiteral("categories"))
            .document(QStringLiteral("categoryGroup"))
            .setData(codec::encode(categoryGroup), [self, storyGroup](const std::optional<cloud::Error> &error) {
                if (!self)
                    return;
                if (error)
                    return self->finish(error);
                self->m_firestore->collection(QStringLiteral("publicStories"))
                    .document(QStringLiteral("publicStoryGroup"))
                    .setData(codec::encode(storyGroup), [self](const std::optional<cloud::Error> &error) {
                        if (self)
                            self->finish(error);
                    });
            });
    }

    QString m_folder;
    cloud::Firestore *m_firestore;
    cloud::Storage *m_storage;
    QList<CategoryEntry> m_library;
    std::function<void(const std::optional<cloud::Error> &)> m_completion;
    QStringList m_files;
    qsizetype m_next = 0;
    QHash<QString, QString> m_urls;
};

} // namespace

void load(const QString &folder, cloud::Firestore *firestore, cloud::Storage *storage,
          std::function<void(const std::optional<cloud::Error> &error)> completion)
{
    auto failLater = [&](const QString &message) {
        QMetaObject::invokeMethod(
            firestore, [completion, message] { if (completion) completion(libraryError(message)); },
            Qt::QueuedConnection);
    };
    QFile file(QDir(folder).filePath(QStringLiteral("library.json")));
    if (!file.open(QIODevice::ReadOnly))
        return failLater(QStringLiteral("no library.json in %1").arg(folder));
    QString error;
    std::optional<QList<CategoryEntry>> library = parseLibrary(file.readAll(), &error);
    if (!library)
        return failLater(error);
    auto *loader = new Loader(folder, firestore, storage, std::move(*library), std::move(completion));
    loader->start();
}

} // namespace SampleLibrary
