#pragma once

#include "Models/Records.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class UserVM;

// The child on whose behalf the app works, worked out afresh from the user model whenever
// the account or the stored selection changes: the first child of the signed-in account
// whose id equals the stored "selectedChildAccountId" (UserVM::childAccount()).
class SelectedChild : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The child as a map of its stored fields; null without one.
    Q_PROPERTY(QVariant child READ childVariant NOTIFY childChanged)
    Q_PROPERTY(bool exists READ exists NOTIFY childChanged)

public:
    // Follows the app's shared user model.
    explicit SelectedChild(QObject *parent = nullptr);
    explicit SelectedChild(UserVM *userVM, QObject *parent = nullptr);

    const std::optional<ChildAccount> &child() const { return m_child; }
    QVariant childVariant() const;
    bool exists() const { return m_child.has_value(); }

Q_SIGNALS:
    void childChanged();

private:
    void update();

    QPointer<UserVM> m_userVM;
    std::optional<ChildAccount> m_child;
};
