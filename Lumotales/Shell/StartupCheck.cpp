#include "StartupCheck.h"

#include "Services/Logging.h"
#include "platform/cloud/embedded/DataFolderCheck.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPointer>

using cloud::embedded::StoreProblem;

namespace {

QPointer<StartupCheck> &sharedSlot()
{
    static QPointer<StartupCheck> slot;
    return slot;
}

QString anotherFolder()
{
    return StartupCheck::tr("or start Lumotales with another data folder: lumotales --data-dir FOLDER");
}

} // namespace

StartupCheck::Texts StartupCheck::textsFor(const StoreProblem &problem)
{
    const QString path = problem.path;
    const QString moveAside = tr("Move the file aside (rename it, or move it to another folder) and start Lumotales "
                                 "again to begin with a new, empty one, %1.")
                                  .arg(anotherFolder());
    const QString settingsAdvice =
        tr("Give your user account the right to read and write the file and start Lumotales again, or move it aside "
           "(rename it, or move it to another folder) and start Lumotales again to begin with new settings, %1.")
            .arg(anotherFolder());
    switch (problem.kind) {
    case StoreProblem::Kind::isAFile:
        return {tr("Lumotales can't use its data folder"),
                tr("Lumotales keeps its data in the folder %1, but a file is in its place. Lumotales has not "
                   "changed the file.")
                    .arg(path),
                tr("Move the file aside (rename it, or move it to another folder) and start Lumotales again, %1.")
                    .arg(anotherFolder())};
    case StoreProblem::Kind::notAccessible:
        return {tr("Lumotales can't use its data folder"),
                problem.detail.isEmpty() ? tr("Lumotales can't write to %1.").arg(path)
                                         : tr("Lumotales can't write to %1 (%2).").arg(path, problem.detail),
                tr("Make it writable for your user account and start Lumotales again, %1.").arg(anotherFolder())};
    case StoreProblem::Kind::notADatabase:
        return {tr("Lumotales can't open its data"),
                tr("%1 is not a Lumotales data file. Lumotales has not changed it.").arg(path), moveAside};
    case StoreProblem::Kind::damaged:
        return {tr("Lumotales can't open its data"),
                problem.detail.isEmpty()
                    ? tr("%1 is damaged. Lumotales has not changed it.").arg(path)
                    : tr("%1 is damaged (%2). Lumotales has not changed it.").arg(path, problem.detail),
                moveAside};
    case StoreProblem::Kind::newerVersion:
        return {tr("Lumotales can't open its data"),
                tr("%1 was written by a newer version of Lumotales (data version %2; this version reads up to "
                   "%3). Lumotales has not changed it.")
                    .arg(path)
                    .arg(problem.version)
                    .arg(problem.knownVersion),
                tr("Start the newer version of Lumotales, %1.").arg(anotherFolder())};
    case StoreProblem::Kind::settingsNotReadable:
        return {tr("Lumotales can't use its settings"),
                problem.detail.isEmpty()
                    ? tr("Lumotales keeps its settings in the file %1 but can't read it. Lumotales has not changed it.")
                          .arg(path)
                    : tr("Lumotales keeps its settings in the file %1 but can't read it (%2). Lumotales has not "
                         "changed it.")
                          .arg(path, problem.detail),
                settingsAdvice};
    case StoreProblem::Kind::settingsNotWritable:
        return {tr("Lumotales can't use its settings"),
                problem.detail.isEmpty()
                    ? tr("Lumotales keeps its settings in the file %1 but can't write to it. Lumotales has not "
                         "changed it.")
                          .arg(path)
                    : tr("Lumotales keeps its settings in the file %1 but can't write to it (%2). Lumotales has not "
                         "changed it.")
                          .arg(path, problem.detail),
                settingsAdvice};
    }
    return {};
}

QString StartupCheck::consoleLine(const StoreProblem &problem)
{
    const Texts texts = textsFor(problem);
    return texts.title + QStringLiteral(": ") + texts.message + u' ' + texts.advice;
}

StartupCheck::StartupCheck(QObject *parent)
    : QObject(parent)
{
}

bool StartupCheck::run(const QString &dataDir)
{
    setProblem(cloud::embedded::checkDataFolder(dataDir));
    if (m_problem)
        qCCritical(lcShell).noquote() << QStringLiteral("Start-up - Failed: ") + consoleLine(*m_problem);
    return !m_problem;
}

void StartupCheck::setProblem(const std::optional<StoreProblem> &problem)
{
    m_problem = problem;
    m_texts = problem ? textsFor(*problem) : Texts{};
    Q_EMIT problemChanged();
}

void StartupCheck::copyPath() const
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()); app && m_problem)
        QGuiApplication::clipboard()->setText(m_problem->path);
}

StartupCheck *StartupCheck::shared()
{
    return sharedSlot();
}

void StartupCheck::setShared(StartupCheck *check)
{
    sharedSlot() = check;
}

StartupCheck *StartupCheckForeign::create(QQmlEngine *, QJSEngine *)
{
    if (StartupCheck *check = StartupCheck::shared()) {
        QJSEngine::setObjectOwnership(check, QJSEngine::CppOwnership);
        return check;
    }
    // Without the app (a test of single screens) nothing was looked at, and nothing found.
    auto *check = new StartupCheck;
    QJSEngine::setObjectOwnership(check, QJSEngine::JavaScriptOwnership);
    return check;
}
