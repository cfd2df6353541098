#pragma once
// The cloud database over the realtime-database REST form: the value at a path is the JSON
// document at <base>/<path>.json (GET reads it, PUT replaces it, PATCH sets fields of an
// object). Requests run one after another on a worker thread; their results are handed to the
// main thread through World::Post. Certificates are checked; plain http is accepted only for a
// loopback host (127.0.0.1, localhost, [::1]). The access token, when given, is sent as the
// "auth" query parameter and never logged.
#include <memory>
#include <string>

#include "platform/services/cloud_database.h"

namespace Engine::Services {

struct RestOptions {
    std::string baseUrl;           // "https://example.org/db", no trailing slash needed
    std::string accessToken;       // empty: none
    long connectTimeoutMs = 5000;  // per request
    long requestTimeoutMs = 10000; // per request, whole exchange
};

// True when `url` is https://..., or http:// to a loopback host.
[[nodiscard]] bool IsAcceptedBaseUrl(std::string_view url);

class RestCloudDatabase final : public ICloudDatabase {
public:
    // Results are posted to the world current at construction. A refused base URL is logged
    // (without its query) and every request then fails.
    explicit RestCloudDatabase(RestOptions options);
    // Drops reads under way; writes still queued get up to 2 s to finish, then are given up.
    ~RestCloudDatabase() override;
    RestCloudDatabase(const RestCloudDatabase&) = delete;
    RestCloudDatabase& operator=(const RestCloudDatabase&) = delete;

    void Read(std::string path, std::function<void(ReadResult)> done) override;
    bool SetJson(std::string path, std::string json) override;
    bool SetInt(std::string path, std::int32_t value) override;
    bool SetString(std::string path, std::string value) override;

    // Requests queued or running (for tests and shutdown).
    [[nodiscard]] int pendingRequests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine::Services
