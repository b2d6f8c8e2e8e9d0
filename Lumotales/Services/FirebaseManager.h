#pragma once

#include "platform/cloud/Analytics.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/Firestore.h"
#include "platform/cloud/Storage.h"

#include <QObject>

#include <functional>
#include <memory>

// The cloud clients of one configuration.
struct CloudClients
{
    std::unique_ptr<cloud::Auth> auth;
    std::unique_ptr<cloud::Storage> storage;
    std::unique_ptr<cloud::Firestore> firestore;
    std::unique_ptr<cloud::Analytics> analytics;
};

// The process-wide holder of the cloud clients. Its creation, on first access, configures
// the cloud services once from the service configuration among the app's resources.
class FirebaseManager : public QObject
{
    Q_OBJECT

public:
    static FirebaseManager *shared();

    cloud::Auth *auth() const { return m_clients.auth.get(); }
    cloud::Storage *storage() const { return m_clients.storage.get(); }
    cloud::Firestore *firestore() const { return m_clients.firestore.get(); }
    cloud::Analytics *analytics() const { return m_clients.analytics.get(); }

    // Replaces the shared instance's clients (tests: an embedded backend in a temporary
    // folder, or scripted clients). Call before any view model uses the clients.
    static void resetShared(CloudClients clients);

private:
    explicit FirebaseManager(CloudClients clients);

    CloudClients m_clients;
};
