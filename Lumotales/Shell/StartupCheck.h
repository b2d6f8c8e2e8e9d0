#pragma once

#include "platform/cloud/embedded/StoreProblem.h"

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

// What start-up found wrong with the data folder, and the texts that say so: the window
// shows them in place of the app, the console prints them, and the command-line action
// answers with them. Nothing in the folder is changed because of a problem.
class StartupCheck : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool hasProblem READ hasProblem NOTIFY problemChanged)
    Q_PROPERTY(QString title READ title NOTIFY problemChanged)
    Q_PROPERTY(QString message READ message NOTIFY problemChanged)
    Q_PROPERTY(QString path READ path NOTIFY problemChanged)
    Q_PROPERTY(QString advice READ advice NOTIFY problemChanged)

public:
    struct Texts
    {
        QString title;
        QString message; // names the path
        QString advice;  // what to do
    };
    static Texts textsFor(const cloud::embedded::StoreProblem &problem);
    // One console line: title, message and advice.
    static QString consoleLine(const cloud::embedded::StoreProblem &problem);

    explicit StartupCheck(QObject *parent = nullptr);

    // Looks at the data folder; false (and a console line) when it has a problem.
    bool run(const QString &dataDir);
    // Takes a problem found elsewhere (none: all is well).
    void setProblem(const std::optional<cloud::embedded::StoreProblem> &problem);

    std::optional<cloud::embedded::StoreProblem> problem() const { return m_problem; }
    bool hasProblem() const { return m_problem.has_value(); }
    QString title() const { return m_texts.title; }
    QString message() const { return m_texts.message; }
    QString path() const { return m_problem ? m_problem->path : QString(); }
    QString advice() const { return m_texts.advice; }

    // Puts the path on the clipboard.
    Q_INVOKABLE void copyPath() const;

    // The app-owned instance (QML's singleton "StartupCheck").
    static StartupCheck *shared();
    static void setShared(StartupCheck *check);

Q_SIGNALS:
    void problemChanged();

private:
    std::optional<cloud::embedded::StoreProblem> m_problem;
    Texts m_texts;
};

struct StartupCheckForeign
{
    Q_GADGET
    QML_FOREIGN(StartupCheck)
    QML_NAMED_ELEMENT(StartupCheck)
    QML_SINGLETON
public:
    static StartupCheck *create(QQmlEngine *, QJSEngine *);
};
