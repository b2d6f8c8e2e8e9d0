/*
 * Holds a child form's edits and turns them into transactions on the account's stored list of
 * children. Adding, updating and deleting share one path: validate, fix the time and ids, then
 * hand a body to runTransaction, in which readChildren, a change to the list and writeChildren
 * follow in that order. A refused call completes through the event queue, a started one through
 * its committed or failed handler. Deletion has a stage in front, since the child's folders must
 * be gone before its transaction starts. The loading flag goes on before the work and off in the
 * handler that ends it.
 */
#include "ChildVM.h"

#include "Models/RecordCodec.h"
#include "Services/FirebaseManager.h"
#include "Services/Logging.h"
#include "Services/ModelTransaction.h"
#include "Services/StoryFiles.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTextBoundaryFinder>

namespace {

const QString addLabel = QStringLiteral("Add New Child");
const QString updateLabel = QStringLiteral("Update Child");
const QString deleteLabel = QStringLiteral("Delete Child");
const QString removeStoriesLabel = QStringLiteral("Remove All My Story of a Child");

const QString childErrorDomain = QStringLiteral("LumotalesChildErrorDomain");

cloud::Error unstorableTextError()
{
    return {childErrorDomain, 1,
            QCoreApplication::translate("ChildVM", "The child's profile holds text that can't be saved. Please check "
                                                   "the name and try again.")};
}

cloud::Error unreadableStoriesError()
{
    return {childErrorDomain, 2,
            QCoreApplication::translate("ChildVM", "Your saved stories couldn't be read, so the child wasn't deleted. "
                                                   "Please try again later.")};
}

// Runs `work` once the current call has returned, whatever becomes of the model.
void later(std::function<void()> work)
{
    // The call is queued on the application object rather than on the model, so destroying the
    // model doesn't cancel it. It needs a running event loop.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

// Walks the value recursively and fails on the first string or map key that isn't valid UTF-16,
// such as one holding half of a surrogate pair. A name nested in a list of maps is reached too.
bool isStorable(const cloud::Value &value)
{
    switch (value.type()) {
    case cloud::Value::Type::String:
        return QStringView(value.toString()).isValidUtf16();
    case cloud::Value::Type::List: {
        const cloud::List items = value.toList();
        return std::all_of(items.cbegin(), items.cend(), isStorable);
    }
    case cloud::Value::Type::Map: {
        const cloud::Map fields = value.toMap();
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            if (!QStringView(it.key()).isValidUtf16() || !isStorable(it.value()))
                return false;
        }
        return true;
    }
    // The remaining types are accepted without a look inside; empty lists and maps pass as well.
    default:
        return true;
    }
}

// The record as stored, or none (with the line and `error` set) when it holds text the
// store can't keep.
template<class R>
std::optional<cloud::Map> encodeChecked(const R &record, const QString &label, std::optional<cloud::Error> &error)
{
    cloud::Map data = codec::encode(record);
    if (isStorable(data))
        return data;
    error = unstorableTextError();
    qCWarning(lcChildren).noquote() << label + QStringLiteral(" - Failed: ") + error->description();
    return std::nullopt;
}

// The account's children, read inside the transaction: the stored list when the document
// has one that decodes (an empty list counts), else the caller's, else none. Only the field
// "children" is decoded, so a stray field elsewhere never hides the stored list.
std::optional<QList<ChildAccount>> readChildren(cloud::Transaction &transaction, const cloud::DocumentReference &document,
                                                const ChildVM::Children &callerChildren,
                                                std::optional<cloud::Error> &error)
{
    cloud::Error readError;
    const std::optional<cloud::DocumentSnapshot> snapshot = transaction.getDocument(document, &readError);
    if (!snapshot) {
        // An empty result means the read itself failed and the body must stop. A document that
        // doesn't exist is no failure: it falls through to the caller's list below.
        error = readError;
        return std::nullopt;
    }
    const auto stored = snapshot->data.constFind(QStringLiteral("children"));
    if (snapshot->exists && stored != snapshot->data.cend()) {
        QList<ChildAccount> children;
        if (codec::ValueTraits<QList<ChildAccount>>::decode(*stored, children))
            return children;
    }
    return callerChildren.value_or(QList<ChildAccount>());
}

// Stages the account with `children` as its list; only the field "children" is written.
bool writeChildren(cloud::Transaction &transaction, const cloud::DocumentReference &document, const UserAccount &user,
                   const QList<ChildAccount> &children, const QString &label, std::optional<cloud::Error> &error)
{
    UserAccount copy = user;
    copy.children = children;
    // The check covers the whole encoded account, not just the children, so unstorable text in
    // another field also stops the write. Nothing is staged in that case and `error` is set.
    const std::optional<cloud::Map> data = encodeChecked(copy, label, error);
    if (!data)
        return false;
    // The merge is limited to one field because `user` is the caller's copy and may be older than
    // the document; its other fields must not overwrite what is stored.
    transaction.setData(*data, document, cloud::SetOptions::mergeFields({QStringLiteral("children")}));
    return true;
}

// Where a changed child goes in the list: the first entry with its id; for a child without
// an id, the first entry without one that equals it. -1 when there is none.
qsizetype entryOf(const QList<ChildAccount> &children, const ChildAccount &child)
{
    for (qsizetype i = 0; i < children.size(); ++i) {
        const ChildAccount &stored = children.at(i);
        // With stored ids a, none, b, a child with id b gives 2. An entry without an id can't
        // match a child that has one, because an empty optional never equals a filled one.
        if (child.id ? stored.id == child.id : (!stored.id && stored == child))
            return i;
    }
    return -1;
}

cloud::DocumentReference accountDocument(const QString &accountId)
{
    return FirebaseManager::shared()->firestore()->collection(QStringLiteral("users")).document(accountId);
}

// What a committed deletion did.
struct DeleteOutcome
{
    bool storiesRewritten = false;
};

} // namespace

// Both helpers get the model as their parent, so they live exactly as long as it does and their
// properties can be constant.
ChildVM::ChildVM(QObject *parent)
    : QObject(parent)
    , m_networkMonitor(new NetworkMonitor(this))
    , m_alert(new AlertState(this))
{
}

ChildVM::~ChildVM() = default;

QString ChildVM::trimmedName(const QString &name)
{
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype begin = 0;
    // `end` is one past the last character kept. For a space, a tab, "Ana" and a space, the loops
    // stop at begin 2 and end 5, and mid(2, 3) gives "Ana". A name of blanks only ends with begin
    // equal to end and gives an empty string.
    qsizetype end = name.size();
    while (begin < end && isBlank(name.at(begin)))
        ++begin;
    while (end > begin && isBlank(name.at(end - 1)))
        --end;
    return name.mid(begin, end - begin);
}

int ChildVM::characterCount(const QString &name)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    int count = 0;
    // toNextBoundary() returns -1 once there are no more boundaries, which ends the loop; an empty
    // name counts 0. An "e" followed by a combining accent is two QChars but counts as 1.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

void ChildVM::setName(const QString &value)
{
    // Setting an equal value emits nothing, which keeps a two-way binding from the form from
    // looping. The text is kept as typed; trimming happens on validation and saving.
    if (m_name == value)
        return;
    m_name = value;
    Q_EMIT nameChanged();
}

void ChildVM::setGender(ChildGender value)
{
    if (m_gender == value)
        return;
    m_gender = value;
    Q_EMIT genderChanged();
}

void ChildVM::setProfilePic(BuiltInProfilePic value)
{
    if (m_profilePic == value)
        return;
    m_profilePic = value;
    Q_EMIT profilePicChanged();
}

void ChildVM::setIsLoading(bool value)
{
    // Deletion switches loading on before the files go and runTransaction does so again; this test
    // makes that a single signal.
    if (m_isLoading == value)
        return;
    m_isLoading = value;
    Q_EMIT isLoadingChanged();
}

void ChildVM::raiseAlert(const QString &title, const QString &message)
{
    m_alert->raise(PopupAlertType::sad, title, message);
}

bool ChildVM::validateNetwork()
{
    if (m_networkMonitor->isConnected())
        return true;
    raiseAlert(tr("No Internet"), tr("Please make sure you're connected to the internet and try again."));
    return false;
}

bool ChildVM::validateForm()
{
    // The checks return at the first failure, so one attempt raises at most one alert, and the
    // connection comes first.
    if (!validateNetwork())
        return false;
    const QString name = trimmedName(m_name);
    if (name.isEmpty()) {
        raiseAlert(tr("Child's name cannot be empty"), QString());
        return false;
    }
    // The limit is inclusive: 100 characters pass and 101 don't. Blanks at the ends don't count,
    // since the trimmed copy is measured.
    if (characterCount(name) > maxNameLength) {
        raiseAlert(tr("Child's name is too long"),
                   tr("Please use a name of at most %1 characters.").arg(maxNameLength));
        return false;
    }
    return true;
}

// Must succeed before accountDocument() is called, because the callers dereference the optional
// `user.id` without another test.
bool ChildVM::checkAccountId(const QString &label, const UserAccount &user)
{
    // An id that would reach past users/<uid> names no account of ours.
    if (user.id && !user.id->isEmpty() && !user.id->contains(u'/'))
        return true;
    qCWarning(lcChildren).noquote() << label + QStringLiteral(" - Failed: Couldn't get the user id");
    raiseAlert(tr("Error"), tr("Couldn't get your User Account ID. Please try Logging Out and Logging back in."));
    return false;
}

void ChildVM::runTransaction(ChildVM *model, const QString &label, cloud::TransactionBody body,
                             std::function<void(const std::any &, ChildVM *)> committed,
                             std::function<void(ChildVM *)> failed)
{
    // The model can be null here when a deletion's files outlasted the form; the transaction still
    // runs, with no loading state to show.
    if (model)
        model->setIsLoading(true);
    // The failure is shown only while the model is there.
    runModelTransaction<ChildVM>(
        model, {lcChildren, label}, std::move(body),
        [model](const cloud::Error &error) {
            // This resets loading for failures only. After a commit it is up to the `committed`
            // handler to do so, and a new one that forgets it leaves the form loading.
            model->setIsLoading(false);
            model->raiseAlert(tr("Error"), error.localizedDescription);
        },
        std::move(committed), std::move(failed));
}

void ChildVM::addChild(const UserAccount &user, const Children &children, AddCompletion completion)
{
    // Completing through later() means the callback never runs inside this call, so a caller may
    // finish its own setup first. An empty completion is allowed.
    auto refuse = [completion] { later([completion] { if (completion) completion(false, std::nullopt); }); };
    if (!validateForm()) {
        qCWarning(lcChildren).noquote() << addLabel + QStringLiteral(" - Failed: Failed Validation");
        return refuse();
    }
    if (!checkAccountId(addLabel, user))
        return refuse();

    // Everything the body uses is fixed here, so every run stages the same write.
    const cloud::Timestamp moment = cloud::Timestamp::now();
    ChildAccount child;
    // The id is made outside the body on purpose: a rerun after a conflict would otherwise append
    // a child with a different id from the one tried before.
    child.id = newRecordId();
    child.name = trimmedName(m_name);
    child.genderKey = qint64(m_gender);
    // The stored picture key is one above the enumerator's value, so value 0 is stored as 1. The
    // gender key is stored without a shift, and updateChild must use the same two encodings.
    child.profilePicKey = qint64(m_profilePic) + 1;
    child.createdDate = moment;
    child.updatedDate = moment;
    const cloud::DocumentReference document = accountDocument(*user.id);

    // The captures are copies because the body runs after this function may have returned, and
    // possibly more than once. An empty result goes with a filled `error`, which readChildren or
    // writeChildren has set.
    cloud::TransactionBody body = [user, children, child, document](cloud::Transaction &transaction,
                                                                    std::optional<cloud::Error> &error) -> std::any {
        std::optional<QList<ChildAccount>> list = readChildren(transaction, document, children, error);
        if (!list)
            return {};
        // Appending to the list just read, not to the caller's copy, keeps children that another
        // device has added meanwhile.
        list->append(child);
        if (!writeChildren(transaction, document, user, *list, addLabel, error))
            return {};
        return child;
    };

    runTransaction(
        this, addLabel, std::move(body),
        [completion](const std::any &result, ChildVM *self) {
            qCInfo(lcChildren).noquote() << QStringLiteral("Add New Childs - Transaction Success");
            if (self)
                self->setIsLoading(false);
            // The pointer form of any_cast gives null on a type mismatch instead of throwing, so
            // success is still reported, just without a child.
            const ChildAccount *stored = std::any_cast<ChildAccount>(&result);
            if (completion)
                completion(true, stored ? std::optional<ChildAccount>(*stored) : std::nullopt);
        },
        [completion](ChildVM *) {
            if (completion)
                completion(false, std::nullopt);
        });
}

void ChildVM::updateChild(const UserAccount &user, const ChildAccount &child, const Children &children,
                          Completion completion)
{
    auto refuse = [completion] { later([completion] { if (completion) completion(false); }); };
    if (!validateForm()) {
        qCWarning(lcChildren).noquote() << updateLabel + QStringLiteral(" - Failed: Failed Validation");
        return refuse();
    }
    if (!checkAccountId(updateLabel, user))
        return refuse();

    const cloud::Timestamp moment = cloud::Timestamp::now();
    // Starting from a copy keeps the fields the form doesn't edit, such as createdDate.
    ChildAccount changed = child;
    changed.id = child.id ? *child.id : newRecordId();
    changed.name = trimmedName(m_name);
    changed.genderKey = qint64(m_gender);
    changed.profilePicKey = qint64(m_profilePic) + 1;
    changed.updatedDate = moment;
    const cloud::DocumentReference document = accountDocument(*user.id);

    cloud::TransactionBody body = [user, child, changed, children, document](cloud::Transaction &transaction,
                                                                             std::optional<cloud::Error> &error) -> std::any {
        std::optional<QList<ChildAccount>> list = readChildren(transaction, document, children, error);
        if (!list)
            return {};
        // The search uses the child as it was before the edit. `changed` has new values and
        // perhaps a new id, so it would not match an entry stored without one.
        const qsizetype entry = entryOf(*list, child);
        if (entry >= 0)
            (*list)[entry] = changed;
        else
            list->append(changed);
        // The return value isn't needed, as a refused encoding is reported through `error` and the
        // result is empty either way.
        writeChildren(transaction, document, user, *list, updateLabel, error);
        return {};
    };

    runTransaction(
        this, updateLabel, std::move(body),
        [completion](const std::any &, ChildVM *self) {
            qCInfo(lcChildren).noquote() << QStringLiteral("Update Child - Transaction Success");
            if (self)
                self->setIsLoading(false);
            if (completion)
                completion(true);
        },
        [completion](ChildVM *) {
            if (completion)
                completion(false);
        });
}

void ChildVM::deleteChild(const UserAccount &user, const ChildAccount &child, const Children &children,
                          Completion completion)
{
    auto refuse = [completion] { later([completion] { if (completion) completion(false); }); };
    // Only the connection is checked, since the form's name plays no part in a deletion and may be
    // empty.
    if (!validateNetwork()) {
        qCWarning(lcChildren).noquote() << deleteLabel + QStringLiteral(" - Failed: Failed Network Validation");
        return refuse();
    }
    if (!checkAccountId(deleteLabel, user))
        return refuse();

    const cloud::Timestamp moment = cloud::Timestamp::now();
    const QString accountId = *user.id;
    const std::optional<QString> childId = child.id;
    const cloud::DocumentReference document = accountDocument(accountId);
    const cloud::DocumentReference storiesDocument =
        FirebaseManager::shared()->firestore()->collection(QStringLiteral("myStories")).document(accountId);

    // The child and the stories saved for it go together, or neither does.
    cloud::TransactionBody body = [user, childId, children, accountId, moment, document,
                                   storiesDocument](cloud::Transaction &transaction,
                                                    std::optional<cloud::Error> &error) -> std::any {
        std::optional<QList<ChildAccount>> list = readChildren(transaction, document, children, error);
        if (!list)
            return {};
        list->removeIf([&](const ChildAccount &stored) { return stored.id == childId; });

        // A child without an id has no stories of its own.
        std::optional<StoryGroup> stories;
        DeleteOutcome outcome;
        // The stories are read before anything is written, because a Firestore transaction
        // requires all its reads to come before its writes.
        if (childId && !childId->isEmpty()) {
            cloud::Error readError;
            const std::optional<cloud::DocumentSnapshot> snapshot = transaction.getDocument(storiesDocument, &readError);
            if (!snapshot) {
                error = readError;
                return {};
            }
            // Without a stories document `stories` stays empty, and the deletion goes on without
            // creating one.
            if (snapshot->exists) {
                // A group that can't be decoded stops the whole transaction; treating it as empty
                // would overwrite the saved stories with nothing.
                const std::optional<StoryGroup> group = codec::decode<StoryGroup>(snapshot->data, snapshot->documentID);
                if (!group) {
                    qCWarning(lcChildren).noquote()
                        << removeStoriesLabel + QStringLiteral(" - Failed: Couldn't retrieve my stories");
                    error = unreadableStoriesError();
                    return {};
                }
                QList<Story> kept;
                for (const Story &story : group->stories.value_or(QList<Story>())) {
                    // Deleting child a from stories for a, b and a keeps the one for b. A story
                    // without a child id is kept too, as it doesn't equal a filled id.
                    if (story.childId != childId)
                        kept.append(story);
                }
                stories = StoryGroup();
                stories->id = accountId;
                stories->stories = kept;
                stories->updatedDate = moment;
            }
        }

        // The stories are encoded before the first write is staged, so unstorable text in them
        // ends the body with nothing staged.
        std::optional<cloud::Map> storiesData;
        if (stories) {
            storiesData = encodeChecked(*stories, removeStoriesLabel, error);
            if (!storiesData)
                return {};
        }
        if (!writeChildren(transaction, document, user, *list, deleteLabel, error))
            return {};
        if (storiesData) {
            // Without merge options this replaces the stored document, so it ends up with just
            // what the new group encodes.
            transaction.setData(*storiesData, storiesDocument);
            outcome.storiesRewritten = true;
        }
        return outcome;
    };

    auto committed = [completion](const std::any &result, ChildVM *self) {
        qCInfo(lcChildren).noquote() << QStringLiteral("Delete Childs - Transaction Success");
        if (const DeleteOutcome *outcome = std::any_cast<DeleteOutcome>(&result); outcome && outcome->storiesRewritten)
            qCInfo(lcChildren).noquote() << removeStoriesLabel + QStringLiteral(" - Transaction Success");
        if (self)
            self->setIsLoading(false);
        if (completion)
            completion(true);
    };
    auto failed = [completion](ChildVM *) {
        if (completion)
            completion(false);
    };

    // Everything stored for the child goes first, named by a story or not. When something
    // can't go, the child stays, and deleting it again finishes the job. The deletion runs on
    // when the form has gone.
    setIsLoading(true);
    // Without an id there are no folders to name; the empty list still goes through the same call,
    // so the transaction has a single starting point.
    const QStringList folders = childId ? StoryFiles::childFolders(accountId, *childId) : QStringList();
    // The handler holds its own copies of the body and both handlers, and a QPointer that turns
    // null if the form is destroyed during the deletion.
    StoryFiles::deleteFolders(folders, [self = QPointer<ChildVM>(this), body, committed, failed,
                                        completion](const std::optional<cloud::Error> &error) {
        if (error) {
            qCWarning(lcChildren).noquote() << QStringLiteral("Delete Child's Files - Failed: ") + error->description();
            if (self) {
                self->setIsLoading(false);
                self->raiseAlert(tr("Error"), error->localizedDescription);
            }
            if (completion)
                completion(false);
            return;
        }
        // Reached only when the folders were deleted without an error. From here on,
        // runTransaction's handlers report the outcome.
        runTransaction(self.data(), deleteLabel, body, committed, failed);
    });
}
