#pragma once

// Fixtures for the content view-model tests: the embedded backend in a temporary folder
// behind a Firestore that counts listener registrations and records what each transaction
// run stages, path updates for the scripted monitor, and a capture of the data console lines.

#include "ConsoleCapture.h"
#include "ScriptedPathMonitor.h"
#include "StoreHelpers.h"
#include "Services/FirebaseManager.h"
#include "Services/NetworkMonitor.h"
#include "platform/cloud/embedded/EmbeddedBackend.h"
#include "platform/cloud/embedded/EmbeddedFirestore.h"
#include "platform/cloud/embedded/EmbeddedStorage.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

namespace testsupport {

// Delivers a path update to the scripted monitor created last (the model's; the test has
// called ScriptedPathMonitor::install()) and waits until the model's NetworkMonitor has
// published it.
inline bool deliverPath(const NetworkMonitor *monitor, bool online)
{
    ScriptedPathMonitor *scripted = ScriptedPathMonitor::latest();
    if (!scripted)
        return false;
    scripted->deliver(online ? PathMonitor::Status::satisfied : PathMonitor::Status::unsatisfied);
    return QTest::qWaitFor([&] { return monitor->isConnected() == online; }, 5000);
}

// One write staged by a transaction run.
struct StagedWrite
{
    QString path;
    cloud::Map data;
    friend bool operator==(const StagedWrite &, const StagedWrite &) = default;
};

// Passes everything to the embedded database; counts live listener registrations, records
// the writes each transaction run stages, and can make transaction reads fail.
class ObservedFirestore : public cloud::Firestore
{
public:
    explicit ObservedFirestore(std::unique_ptr<cloud::embedded::EmbeddedFirestore> inner)
        : m_inner(std::move(inner))
    {
    }

    cloud::embedded::EmbeddedFirestore *inner() const { return m_inner.get(); }
    int liveListeners() const { return *m_live; }
    int registrations() const { return m_registrations; }
    // The paths of the listener registrations, in order.
    QStringList registeredPaths() const { return m_registeredPaths; }
    // One entry per run of a transaction body, in order.
    QList<QList<StagedWrite>> transactionRuns() const { return *m_runs; }
    void failTransactionReads(std::optional<cloud::Error> error) { *m_readError = std::move(error); }

    void runTransaction(cloud::TransactionBody body, cloud::TransactionCompletion completion) override
    {
        auto runs = m_runs;
        auto readError = m_readError;
        if (m_holdTransactionAnswers) {
            // Committed (or failed) as usual; only the answer waits.
            completion = [held = m_heldTransactionAnswers, completion = std::move(completion)](
                             const std::any &result, const std::optional<cloud::Error> &error) {
                held->append([completion, result, error] { completion(result, error); });
            };
        }
        m_inner->runTransaction(
            [body = std::move(body), runs, readError](cloud::Transaction &transaction,
                                                      std::optional<cloud::Error> &error) {
                runs->append(QList<StagedWrite>());
                Recording recording(transaction, runs->last(), *readError);
                return body(recording, error);
            },
            std::move(completion));
    }
    // Transactions go on to their commit, but their answers wait until released.
    void holdTransactionAnswers(bool hold) { m_holdTransactionAnswers = hold; }
    bool hasHeldTransactionAnswer() const { return !m_heldTransactionAnswers->isEmpty(); }
    void releaseTransactionAnswers()
    {
        const auto held = std::exchange(*m_heldTransactionAnswers, {});
        for (const auto &answer : held)
            answer();
    }
    void getDocument(const QString &path, cloud::SnapshotCallback completion) override
    {
        m_inner->getDocument(path, std::move(completion));
    }
    void setData(const QString &path, const cloud::Map &data, const cloud::SetOptions &options,
                 cloud::ErrorCallback completion) override
    {
        m_inner->setData(path, data, options, std::move(completion));
    }
    void updateData(const QString &path, const cloud::Map &fields, cloud::ErrorCallback completion) override
    {
        auto update = [inner = m_inner.get(), path, fields, completion = std::move(completion)]() mutable {
            inner->updateData(path, fields, std::move(completion));
        };
        if (m_holdUpdates)
            m_heldUpdates.append(std::move(update));
        else
            update();
    }
    // Field updates wait until released (they then reach the database in order).
    void holdUpdates(bool hold) { m_holdUpdates = hold; }
    bool hasHeldUpdate() const { return !m_heldUpdates.isEmpty(); }
    void releaseUpdates()
    {
        const auto held = std::exchange(m_heldUpdates, {});
        for (const auto &update : held)
            update();
    }
    void deleteDocument(const QString &path, cloud::ErrorCallback completion) override
    {
        m_inner->deleteDocument(path, std::move(completion));
    }
    QString addDocument(const QString &collectionPath, const cloud::Map &data, cloud::ErrorCallback completion) override
    {
        const QString id = m_inner->addDocument(collectionPath, data, std::move(completion));
        m_added.append(collectionPath + u'/' + id);
        return id;
    }
    // The paths of the documents added with generated ids, in order.
    QStringList addedDocuments() const { return m_added; }
    cloud::ListenerHandle addSnapshotListener(const QString &path, cloud::SnapshotCallback listener) override
    {
        ++m_registrations;
        m_registeredPaths.append(path);
        ++*m_live;
        return std::make_shared<Counted>(m_inner->addSnapshotListener(path, std::move(listener)), m_live);
    }

private:
    class Counted : public cloud::ListenerRegistration
    {
    public:
        Counted(cloud::ListenerHandle inner, std::shared_ptr<int> live) : m_inner(std::move(inner)), m_live(std::move(live)) {}
        void remove() override
        {
            if (m_removed)
                return;
            m_removed = true;
            --*m_live;
            m_inner->remove();
        }

    private:
        cloud::ListenerHandle m_inner;
        std::shared_ptr<int> m_live;
        bool m_removed = false;
    };

    class Recording : public cloud::Transaction
    {
    public:
        Recording(cloud::Transaction &inner, QList<StagedWrite> &writes, const std::optional<cloud::Error> &readError)
            : m_inner(inner), m_writes(writes), m_readError(readError)
        {
        }
        std::optional<cloud::DocumentSnapshot> getDocument(const cloud::DocumentReference &document,
                                                           cloud::Error *error) override
        {
            if (m_readError) {
                *error = *m_readError;
                return std::nullopt;
            }
            return m_inner.getDocument(document, error);
        }
        void setData(const cloud::Map &data, const cloud::DocumentReference &document,
                     const cloud::SetOptions &options) override
        {
            m_writes.append({document.path(), data});
            m_inner.setData(data, document, options);
        }

    private:
        cloud::Transaction &m_inner;
        QList<StagedWrite> &m_writes;
        const std::optional<cloud::Error> &m_readError;
    };

    std::unique_ptr<cloud::embedded::EmbeddedFirestore> m_inner;
    bool m_holdUpdates = false;
    QList<std::function<void()>> m_heldUpdates;
    bool m_holdTransactionAnswers = false;
    std::shared_ptr<QList<std::function<void()>>> m_heldTransactionAnswers =
        std::make_shared<QList<std::function<void()>>>();
    std::shared_ptr<int> m_live = std::make_shared<int>(0);
    int m_registrations = 0;
    QStringList m_registeredPaths;
    QStringList m_added;
    std::shared_ptr<QList<QList<StagedWrite>>> m_runs = std::make_shared<QList<QList<StagedWrite>>>();
    std::shared_ptr<std::optional<cloud::Error>> m_readError = std::make_shared<std::optional<cloud::Error>>();
};

// A fresh embedded backend in its own temporary folder, installed as the shared clients.
class Backend
{
public:
    Backend()
    {
        CloudClients clients = makeEmbeddedClients(m_dir.path());
        m_embedded = qobject_cast<cloud::embedded::EmbeddedFirestore *>(clients.firestore.get());
        m_storage = qobject_cast<cloud::embedded::EmbeddedStorage *>(clients.storage.get());
        Q_ASSERT(m_embedded && m_storage);
        clients.firestore.release();
        auto observed = std::make_unique<ObservedFirestore>(std::unique_ptr<cloud::embedded::EmbeddedFirestore>(m_embedded));
        m_firestore = observed.get();
        clients.firestore = std::move(observed);
        FirebaseManager::resetShared(std::move(clients));
    }
    ~Backend() { FirebaseManager::resetShared({}); }

    QString path() const { return m_dir.path(); }
    ObservedFirestore *firestore() const { return m_firestore; }
    cloud::embedded::EmbeddedFirestore *embedded() const { return m_embedded; }
    cloud::embedded::EmbeddedStorage *storage() const { return m_storage; }

private:
    QTemporaryDir m_dir;
    ObservedFirestore *m_firestore = nullptr;
    cloud::embedded::EmbeddedFirestore *m_embedded = nullptr;
    cloud::embedded::EmbeddedStorage *m_storage = nullptr;
};

} // namespace testsupport
