#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Which narration address belongs to a story on its reading screen: the one generated on
// the screen when it is usable, else the story's own when that is usable, else none. A
// usable address is present, not empty, parses as an address and is one the app loads
// media from (MediaAddress). Nothing is trimmed or repaired.
namespace NarrationAddress {

std::optional<QUrl> usable(const std::optional<QString> &text);
std::optional<QUrl> choose(const std::optional<QString> &generatedAudioURL, const std::optional<QString> &storyAudioURL);

} // namespace NarrationAddress

// The narration presenter's choice for QML: the address the player gets, and the cover's.
class StoryAudioPlayerSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The address generated on the reading screen; empty for none.
    Q_PROPERTY(QString generatedAudioURL READ generatedAudioURL WRITE setGeneratedAudioURL NOTIFY inputsChanged)
    // The story's own narration address and cover address; empty for none.
    Q_PROPERTY(QString storyAudioURL READ storyAudioURL WRITE setStoryAudioURL NOTIFY inputsChanged)
    Q_PROPERTY(QString storyImageURL READ storyImageURL WRITE setStoryImageURL NOTIFY inputsChanged)

    Q_PROPERTY(bool hasAudioURL READ hasAudioURL NOTIFY inputsChanged)
    // The chosen narration address; empty without one.
    Q_PROPERTY(QUrl audioURL READ audioURL NOTIFY inputsChanged)
    // The cover: the story's address when it is present, not empty and parses; else empty.
    Q_PROPERTY(QUrl imageURL READ imageURL NOTIFY inputsChanged)

public:
    using QObject::QObject;

    QString generatedAudioURL() const { return m_generatedAudioURL; }
    void setGeneratedAudioURL(const QString &value);
    QString storyAudioURL() const { return m_storyAudioURL; }
    void setStoryAudioURL(const QString &value);
    QString storyImageURL() const { return m_storyImageURL; }
    void setStoryImageURL(const QString &value);

    bool hasAudioURL() const;
    QUrl audioURL() const;
    QUrl imageURL() const;

Q_SIGNALS:
    void inputsChanged();

private:
    QString m_generatedAudioURL;
    QString m_storyAudioURL;
    QString m_storyImageURL;
};
