#pragma once

#include "Models/Enums.h"
#include "Models/Records.h"
#include "Profile/BuiltInProfilePic.h"
#include "Services/AlertState.h"
#include "Services/NetworkMonitor.h"
#include "platform/cloud/Firestore.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <any>
#include <functional>
#include <optional>

// The model of one child form: the name, gender and picture being edited, the loading and
// alert state, and the writes of a child to the account document users/<uid>. Each write is
// one transaction that reads the stored children, changes the list and writes back only the
// field "children"; deleting a child first deletes every file stored for the child (the
// child's folders of created-story covers and narrations, whole), then removes the child and
// its stories from myStories/<uid> in one transaction. When a file can't be deleted, the
// child and its stories stay and the error shows, so that deleting it again finishes the job.
//
// Completions run on the main thread after the starting call has returned, exactly once,
// also when the model has gone by then (a write that has started runs on and cleans up
// after itself); callers guard what they capture.
class ChildVM : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("RegisterEnumsFromRelatedTypes", "false")

    Q_PROPERTY(NetworkMonitor *networkMonitor READ networkMonitor CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(Enums::ChildGender gender READ gender WRITE setGender NOTIFY genderChanged)
    Q_PROPERTY(ProfilePictures::BuiltInProfilePic profilePic READ profilePic WRITE setProfilePic NOTIFY profilePicChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(AlertState *alert READ alert CONSTANT)

public:
    using AddCompletion = std::function<void(bool success, const std::optional<ChildAccount> &child)>;
    using Completion = std::function<void(bool success)>;
    using Children = std::optional<QList<ChildAccount>>;

    // The longest name, in characters as the user sees them, after trimming.
    static constexpr int maxNameLength = 100;

    explicit ChildVM(QObject *parent = nullptr);
    ~ChildVM() override;

    // `name` without the spaces and tabs at either end (line breaks stay).
    static QString trimmedName(const QString &name);
    // The number of characters a reader sees in `name`.
    static int characterCount(const QString &name);

    NetworkMonitor *networkMonitor() const { return m_networkMonitor; }
    QString name() const { return m_name; }
    void setName(const QString &value);
    ChildGender gender() const { return m_gender; }
    void setGender(ChildGender value);
    BuiltInProfilePic profilePic() const { return m_profilePic; }
    void setProfilePic(BuiltInProfilePic value);
    bool isLoading() const { return m_isLoading; }
    AlertState *alert() const { return m_alert; }

    // Online and a name that is neither empty nor too long after trimming; otherwise raises
    // the matching alert and returns false.
    bool validateForm();
    // Online; otherwise raises the "No Internet" alert and returns false.
    bool validateNetwork();

    // `children`: the caller's copy of the account's list, used when the stored document has
    // none. The moment and the new child are fixed before the transaction, so a rerun of
    // its body stages the same write.
    //
    // Appends a new child with the form's values; completes with the stored child.
    void addChild(const UserAccount &user, const Children &children, AddCompletion completion);
    // Replaces `child` (the first stored entry with its id; for a child without an id, the
    // first equal entry without one, which gets an id) with the form's values; appends it
    // when it is no longer stored.
    void updateChild(const UserAccount &user, const ChildAccount &child, const Children &children,
                     Completion completion);
    // Deletes every file stored for the child, whether a story names it or not, then removes
    // every entry with the child's id and the stories saved for that child.
    void deleteChild(const UserAccount &user, const ChildAccount &child, const Children &children,
                     Completion completion);

Q_SIGNALS:
    void nameChanged();
    void genderChanged();
    void profilePicChanged();
    void isLoadingChanged();

private:
    void setIsLoading(bool value);
    void raiseAlert(const QString &title, const QString &message);
    // False (with the line and the alert) when the account has no usable id.
    bool checkAccountId(const QString &label, const UserAccount &user);
    // Runs `body` for `model` (null when it has gone); on commit `committed` gets the body's
    // result and the model (null when it has gone by then); on failure the line, the
    // loading state and the alert are handled here and then `failed` runs.
    static void runTransaction(ChildVM *model, const QString &label, cloud::TransactionBody body,
                               std::function<void(const std::any &result, ChildVM *self)> committed,
                               std::function<void(ChildVM *self)> failed);

    NetworkMonitor *m_networkMonitor;
    AlertState *m_alert;
    QString m_name;
    ChildGender m_gender = ChildGender::boy;
    BuiltInProfilePic m_profilePic = BuiltInProfilePic::profilePic1;
    bool m_isLoading = false;
};
