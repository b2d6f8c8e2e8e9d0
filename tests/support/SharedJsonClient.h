#pragma once

#include "Services/JsonClient.h"

namespace testsupport {

// A JSON client with the given deadlines and limits, the app's shared one while it lives.
class SharedJsonClient
{
public:
    explicit SharedJsonClient(JsonClient::Timeouts timeouts, JsonClient::Limits limits = {})
        : m_client(timeouts, limits, nullptr)
    {
        JsonClient::setShared(&m_client);
    }
    ~SharedJsonClient() { JsonClient::setShared(nullptr); }
    SharedJsonClient(const SharedJsonClient &) = delete;
    SharedJsonClient &operator=(const SharedJsonClient &) = delete;

private:
    JsonClient m_client;
};

} // namespace testsupport
