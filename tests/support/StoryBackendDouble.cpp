#include "StoryBackendDouble.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

namespace {

struct TaleOfOurOwn
{
    const char *title;
    const char *content;
    const char *tags;
    QColor sky;
};

// Short bedtime stories written for this stand-in.
const TaleOfOurOwn tales[] = {
    {"The Lantern Under the Hill",
     "At the bottom of Willow Hill there was a little round door, and behind it lived a mouse named Pip who kept a "
     "lantern. Every evening Pip climbed to the top of the hill and held the lantern high, so the fireflies could "
     "find their way home.\n\n"
     "One night the wind blew so hard that the lantern's flame shivered and went small. Pip cupped her paws around "
     "it and whispered, \"Stay with me, little light.\" The fireflies saw her and came close, one by one, until the "
     "hilltop glowed brighter than any lantern.\n\n"
     "\"You lit the way for us,\" they hummed, \"so tonight we light it for you.\" Pip carried her lantern home in a "
     "ring of golden sparks, curled up in her moss bed, and fell asleep smiling.",
     "friendship,light,night", QColor(31, 42, 94)},
    {"The Cloud Who Collected Yawns",
     "High above the rooftops floated a soft grey cloud named Nimbus. Nimbus did not collect raindrops like the other "
     "clouds. Nimbus collected yawns.\n\n"
     "Each evening Nimbus drifted over the town and listened. A baby yawned, a cat yawned, a grandfather in a rocking "
     "chair yawned the longest yawn of all. Nimbus tucked every one of them away, until it was round and heavy and "
     "very, very sleepy.\n\n"
     "When the stars came out, Nimbus let the yawns go, one at a time, drifting down like feathers. Everyone who "
     "caught one stretched, rubbed their eyes and snuggled under their blankets. And Nimbus, light again, settled on "
     "the shoulder of the moon and dozed until morning.",
     "sleep,sky,gentle", QColor(52, 48, 110)},
    {"Otto and the Sea of Stars",
     "Otto the otter could not sleep, so he floated on his back in the bay and counted the stars. One, two, three... "
     "but the stars kept twinkling and moving, and Otto kept losing count.\n\n"
     "\"Why are you counting us?\" asked a small star close to the water. \"To get sleepy,\" said Otto. The star "
     "laughed a silvery laugh. \"Then don't count. Just listen.\"\n\n"
     "So Otto listened. He heard the waves rocking, slow and steady. He heard the seagulls settling in their nests. He "
     "heard his own breath, in and out, like the tide. Before he reached the number four, Otto was fast asleep, "
     "holding his sister's paw so he would not drift away.",
     "ocean,animals,calm", QColor(18, 58, 92)},
    {"The Robot Who Learned to Whisper",
     "In a workshop full of springs and bolts lived a tall robot named Bolt. Bolt was kind and clever, but Bolt was "
     "LOUD. When Bolt said good morning, the windows rattled.\n\n"
     "One evening Bolt's friend Mia was tired, and her eyes were heavy. \"Bolt,\" she said, \"could you tell me a "
     "story, quietly?\" Bolt had never done anything quietly. He turned his volume dial down, and down, and down, "
     "until his voice was as soft as a moth's wings.\n\n"
     "He told Mia about a garden where the flowers hummed lullabies. By the time the flowers were singing, Mia was "
     "asleep, and Bolt discovered that a whisper can be the strongest thing a robot ever makes.",
     "robots,kindness,friendship", QColor(40, 36, 80)},
};

QByteArray toJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

void drawStar(QPainter &painter, QPointF centre, qreal radius)
{
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 == 0 ? radius : radius * 0.42;
        const qreal angle = M_PI / 2 + i * M_PI / 5;
        const QPointF point(centre.x() + r * std::cos(angle), centre.y() - r * std::sin(angle));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    painter.drawPath(star);
}

} // namespace

StoryBackendDouble::StoryBackendDouble(QObject *parent)
    : QObject(parent)
{
    for (Script script : {Script::story, Script::image, Script::voice, Script::log}) {
        m_server.route(path(script), QHttpServerRequest::Method::Post,
                       [this, script](const QHttpServerRequest &request) {
                           const QJsonDocument json = QJsonDocument::fromJson(request.body());
                           m_requests.append({script, request.value("Content-Type"), request.body(),
                                              json.isObject() ? json.object() : QJsonObject()});
                           const auto scripted = m_replies.constFind(script);
                           QHttpServerResponse response =
                               scripted != m_replies.cend()
                                   ? QHttpServerResponse(QByteArrayLiteral("application/json"), scripted->body,
                                                         scripted->status)
                                   : QHttpServerResponse(QByteArrayLiteral("application/json"),
                                                         answer(script, json.object()));
                           QMetaObject::invokeMethod(
                               this, [this, script] { Q_EMIT requestAnswered(script); }, Qt::QueuedConnection);
                           return response;
                       });
    }
}

quint16 StoryBackendDouble::listen(quint16 port)
{
    m_port = m_server.listen(QHostAddress::LocalHost, port);
    return m_port;
}

QUrl StoryBackendDouble::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

void StoryBackendDouble::setReply(Script script, const Reply &reply)
{
    m_replies.insert(script, reply);
}

void StoryBackendDouble::clearReplies()
{
    m_replies.clear();
}

QList<StoryBackendDouble::Request> StoryBackendDouble::requests(Script script) const
{
    QList<Request> found;
    for (const Request &request : m_requests) {
        if (request.script == script)
            found.append(request);
    }
    return found;
}

QString StoryBackendDouble::path(Script script)
{
    switch (script) {
    case Script::story:
        return QStringLiteral("/lumotales/storyapi.php");
    case Script::image:
        return QStringLiteral("/lumotales/imageapi.php");
    case Script::voice:
        return QStringLiteral("/lumotales/voiceapi.php");
    case Script::log:
        return QStringLiteral("/lumotales/log_request.php");
    }
    return {};
}

QByteArray StoryBackendDouble::answer(Script script, const QJsonObject &request) const
{
    const QString prompt = request.value(QStringLiteral("prompt")).toString();
    switch (script) {
    case Script::story:
        return storyReply(prompt);
    case Script::image:
        return imageReply(prompt);
    case Script::voice:
        return voiceReply();
    case Script::log:
        return logReply();
    }
    return {};
}

QByteArray StoryBackendDouble::successReply(const QJsonObject &data)
{
    return toJson(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), data}});
}

int StoryBackendDouble::storyCount()
{
    return int(std::size(tales));
}

int StoryBackendDouble::storyIndexFor(const QString &prompt)
{
    const QByteArray digest = QCryptographicHash::hash(prompt.toUtf8(), QCryptographicHash::Sha1);
    return int(quint8(digest.at(0))) % storyCount();
}

QByteArray StoryBackendDouble::storyReply(const QString &prompt)
{
    const TaleOfOurOwn &tale = tales[storyIndexFor(prompt)];
    return successReply(QJsonObject{
        {QStringLiteral("title"), QString::fromUtf8(tale.title)},
        {QStringLiteral("content"), QString::fromUtf8(tale.content)},
        {QStringLiteral("tags"), QJsonArray::fromStringList(QString::fromUtf8(tale.tags).split(u','))}});
}

QByteArray StoryBackendDouble::imageReply(const QString &prompt)
{
    static QHash<int, QByteArray> covers;
    const int index = storyIndexFor(prompt);
    if (!covers.contains(index))
        covers.insert(index, drawCover(index).toBase64());
    return successReply(QJsonObject{{QStringLiteral("image"), QString::fromLatin1(covers.value(index))}});
}

QByteArray StoryBackendDouble::voiceReply()
{
    static const QByteArray narration = [] {
        // A short reading from the app's own sample library.
        QFile file(QStringLiteral(":/Lumotales/Resources/SampleLibrary/story-sleepy-bear.mp3"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toBase64() : QByteArray();
    }();
    return successReply(QJsonObject{{QStringLiteral("audio"), QString::fromLatin1(narration)}});
}

QByteArray StoryBackendDouble::logReply()
{
    return successReply(QJsonObject{{QStringLiteral("logged"), true}});
}

QByteArray StoryBackendDouble::drawCover(int storyIndex, int size)
{
    const TaleOfOurOwn &tale = tales[storyIndex % storyCount()];
    QImage image(size, size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;

    // Night sky, darker above.
    QLinearGradient sky(0, 0, 0, s);
    sky.setColorAt(0, tale.sky.darker(160));
    sky.setColorAt(0.7, tale.sky);
    sky.setColorAt(1, tale.sky.lighter(150));
    painter.fillRect(image.rect(), sky);

    // Stars, always in the same places for a story.
    // A crescent moon with a soft glow, and stars around it.
    const QPointF moon(s * 0.72, s * 0.22);
    QRandomGenerator stars(quint32(storyIndex + 7));
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        const QPointF at(stars.bounded(s), stars.bounded(s * 0.55));
        const int alpha = 140 + stars.bounded(115);
        const qreal radius = s * (0.006 + stars.bounded(0.008));
        if (QLineF(at, moon).length() < s * 0.14)
            continue;
        painter.setBrush(QColor(255, 246, 214, alpha));
        drawStar(painter, at, radius);
    }

    QRadialGradient glow(moon, s * 0.2);
    glow.setColorAt(0, QColor(255, 240, 190, 110));
    glow.setColorAt(1, QColor(255, 240, 190, 0));
    painter.setBrush(glow);
    painter.drawEllipse(moon, s * 0.2, s * 0.2);
    QPainterPath crescent;
    crescent.addEllipse(moon, s * 0.09, s * 0.09);
    QPainterPath bite;
    bite.addEllipse(moon + QPointF(s * 0.04, -s * 0.025), s * 0.08, s * 0.08);
    painter.setBrush(QColor(255, 236, 170));
    painter.drawPath(crescent.subtracted(bite));

    // Two rolling hills.
    QPainterPath farHill;
    farHill.moveTo(0, s * 0.78);
    farHill.cubicTo(s * 0.3, s * 0.62, s * 0.6, s * 0.7, s, s * 0.66);
    farHill.lineTo(s, s);
    farHill.lineTo(0, s);
    painter.setBrush(QColor(46, 92, 88));
    painter.drawPath(farHill);
    QPainterPath nearHill;
    nearHill.moveTo(0, s * 0.86);
    nearHill.cubicTo(s * 0.35, s * 0.76, s * 0.7, s * 0.92, s, s * 0.84);
    nearHill.lineTo(s, s);
    nearHill.lineTo(0, s);
    painter.setBrush(QColor(32, 70, 66));
    painter.drawPath(nearHill);

    // A little house with a lit window on the far hill.
    const QRectF house(s * 0.2, s * 0.62, s * 0.12, s * 0.09);
    painter.setBrush(QColor(236, 214, 176));
    painter.drawRect(house);
    QPainterPath roof;
    roof.moveTo(house.left() - s * 0.015, house.top());
    roof.lineTo(house.center().x(), house.top() - s * 0.06);
    roof.lineTo(house.right() + s * 0.015, house.top());
    roof.closeSubpath();
    painter.setBrush(QColor(150, 72, 64));
    painter.drawPath(roof);
    painter.setBrush(QColor(255, 210, 90));
    painter.drawRect(QRectF(house.left() + house.width() * 0.2, house.top() + house.height() * 0.25,
                            house.width() * 0.25, house.height() * 0.3));
    painter.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
