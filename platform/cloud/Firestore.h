#pragma once

// The document database client: documents addressed by slash-separated paths
// ("collection/document"), whole and merged writes, field updates, deletes, snapshot
// listeners with removable registrations, transactions, and adding with a generated id.
//
// Every callback runs on the main thread, later than the call that started the work.

#include "CloudError.h"
#include "Value.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <any>
#include <functional>
#include <memory>
#include <optional>

namespace cloud {

class Firestore;

// One read of a document; `exists` is false for a missing document (its data is empty).
struct DocumentSnapshot
{
    QString path;
    QString documentID;
    bool exists = false;
    Map data;
};

// How a write treats the fields already stored.
struct SetOptions
{
    enum class Mode { Overwrite, MergeAll, MergeFields };
    Mode mode = Mode::Overwrite;
    QStringList fields; // for MergeFields: top-level field names

    static SetOptions overwrite() { return {}; }
    static SetOptions merge() { return {Mode::MergeAll, {}}; }
    static SetOptions mergeFields(const QStringList &fields) { return {Mode::MergeFields, fields}; }
};

// A snapshot listener's registration; remove() stops delivery. Dropping the last copy of
// the handle does not remove the listener.
class ListenerRegistration
{
public:
    virtual ~ListenerRegistration() = default;
    virtual void remove() = 0;
};
using ListenerHandle = std::shared_ptr<ListenerRegistration>;

using ErrorCallback = std::function<void(const std::optional<Error> &error)>;
using SnapshotCallback = std::function<void(const std::optional<DocumentSnapshot> &snapshot, const std::optional<Error> &error)>;

class DocumentReference;

class CollectionReference
{
public:
    CollectionReference(Firestore *db, const QString &path) : m_db(db), m_path(path) {}

    const QString &path() const { return m_path; }
    QString collectionID() const { return m_path.section(u'/', -1); }
    DocumentReference document(const QString &documentID) const;
    // Writes `data` to a new document with a generated 20-character id.
    DocumentReference addDocument(const Map &data, ErrorCallback completion = {}) const;

private:
    Firestore *m_db;
    QString m_path;
};

class DocumentReference
{
public:
    DocumentReference(Firestore *db, const QString &path) : m_db(db), m_path(path) {}

    const QString &path() const { return m_path; }
    QString documentID() const { return m_path.section(u'/', -1); }
    CollectionReference parent() const { return CollectionReference(m_db, m_path.section(u'/', 0, -2)); }
    Firestore *firestore() const { return m_db; }

    void getDocument(SnapshotCallback completion) const;
    void setData(const Map &data, ErrorCallback completion = {}) const;
    void setData(const Map &data, const SetOptions &options, ErrorCallback completion = {}) const;
    // Changes the named fields; fails with NotFound when the document does not exist.
    void updateData(const Map &fields, ErrorCallback completion = {}) const;
    void deleteDocument(ErrorCallback completion = {}) const;
    // The first answer comes asynchronously; later answers follow every committed change.
    ListenerHandle addSnapshotListener(SnapshotCallback listener) const;

    friend bool operator==(const DocumentReference &a, const DocumentReference &b)
    {
        return a.m_db == b.m_db && a.m_path == b.m_path;
    }

private:
    Firestore *m_db;
    QString m_path;
};

// Reads and writes inside a transaction. Reads come before writes.
class Transaction
{
public:
    virtual ~Transaction() = default;
    // The document as stored when the transaction read it; nullopt with `error` set on failure.
    virtual std::optional<DocumentSnapshot> getDocument(const DocumentReference &document, Error *error) = 0;
    virtual void setData(const Map &data, const DocumentReference &document,
                         const SetOptions &options = SetOptions::overwrite()) = 0;
};

// The body may run more than once (when a document it read changed before the commit); it
// must touch nothing outside and set `error` to abort. The completion runs once.
using TransactionBody = std::function<std::any(Transaction &transaction, std::optional<Error> &error)>;
using TransactionCompletion = std::function<void(const std::any &result, const std::optional<Error> &error)>;

class Firestore : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    CollectionReference collection(const QString &path) { return CollectionReference(this, path); }
    DocumentReference document(const QString &path) { return DocumentReference(this, path); }

    virtual void runTransaction(TransactionBody body, TransactionCompletion completion) = 0;

    // Implementation side of the references.
    virtual void getDocument(const QString &path, SnapshotCallback completion) = 0;
    virtual void setData(const QString &path, const Map &data, const SetOptions &options, ErrorCallback completion) = 0;
    virtual void updateData(const QString &path, const Map &fields, ErrorCallback completion) = 0;
    virtual void deleteDocument(const QString &path, ErrorCallback completion) = 0;
    virtual QString addDocument(const QString &collectionPath, const Map &data, ErrorCallback completion) = 0;
    virtual ListenerHandle addSnapshotListener(const QString &path, SnapshotCallback listener) = 0;
};

inline DocumentReference CollectionReference::document(const QString &documentID) const
{
    return DocumentReference(m_db, m_path + u'/' + documentID);
}

inline DocumentReference CollectionReference::addDocument(const Map &data, ErrorCallback completion) const
{
    return document(m_db->addDocument(m_path, data, std::move(completion)));
}

inline void DocumentReference::getDocument(SnapshotCallback completion) const
{
    m_db->getDocument(m_path, std::move(completion));
}

inline void DocumentReference::setData(const Map &data, ErrorCallback completion) const
{
    m_db->setData(m_path, data, SetOptions::overwrite(), std::move(completion));
}

inline void DocumentReference::setData(const Map &data, const SetOptions &options, ErrorCallback completion) const
{
    m_db->setData(m_path, data, options, std::move(completion));
}

inline void DocumentReference::updateData(const Map &fields, ErrorCallback completion) const
{
    m_db->updateData(m_path, fields, std::move(completion));
}

inline void DocumentReference::deleteDocument(ErrorCallback completion) const
{
    m_db->deleteDocument(m_path, std::move(completion));
}

inline ListenerHandle DocumentReference::addSnapshotListener(SnapshotCallback listener) const
{
    return m_db->addSnapshotListener(m_path, std::move(listener));
}

} // namespace cloud
