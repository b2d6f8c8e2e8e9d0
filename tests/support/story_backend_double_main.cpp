// Runs the story backend double on its own, so the app can create stories on this machine:
//   story-backend-double [--port N]
// then set storyBackendBaseUrl=http://127.0.0.1:N in the app's config.ini.

#include "StandInStory.h"
#include "StoryBackendDouble.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    // It draws its covers into images: no display needed.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("story-backend-double"));

    const QString languages = standin::languagesWritten().join(QStringLiteral(", "));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A stand-in for the Lumotales story backend on this machine. It writes a short bedtime story "
                       "from each prompt (the child's name and wish, or the subject) in %1; other languages get the "
                       "story in English with a note. It draws a cover of its own for each prompt, reads every "
                       "story with the same short narration, answers the request and sign-up logs, and prints "
                       "one line per call.")
            .arg(languages));
    parser.addHelpOption();
    QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Listen on port <n> of 127.0.0.1 (0: any free port)."),
                            QStringLiteral("n"), QStringLiteral("8787"));
    parser.addOption(port);
    parser.process(app);

    bool ok = false;
    const uint wanted = parser.value(port).toUInt(&ok);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!ok || wanted > 65535) {
        err << "The port must be a number from 0 to 65535." << Qt::endl;
        return 2;
    }
    StoryBackendDouble backend;
    if (!backend.listen(quint16(wanted))) {
        err << "Could not listen on 127.0.0.1:" << wanted << " (is the port in use?)." << Qt::endl;
        return 1;
    }
    out << "Story backend double listening on " << backend.baseUrl().toString() << Qt::endl;
    out << "Put this line in the app's config.ini: storyBackendBaseUrl=" << backend.baseUrl().toString() << Qt::endl;
    out << "Stories in " << languages << "; other languages in English with a note." << Qt::endl;
    QObject::connect(&backend, &StoryBackendDouble::called, &backend, [&out](const QString &line) {
        out << line << Qt::endl;
    });
    return app.exec();
}
