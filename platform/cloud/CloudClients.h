#pragma once

#include "Analytics.h"
#include "Auth.h"
#include "Firestore.h"
#include "Storage.h"

#include <memory>

// The cloud clients of one configuration.
struct CloudClients
{
    std::unique_ptr<cloud::Auth> auth;
    std::unique_ptr<cloud::Storage> storage;
    std::unique_ptr<cloud::Firestore> firestore;
    std::unique_ptr<cloud::Analytics> analytics;
};
