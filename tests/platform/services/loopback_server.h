#pragma once
// A tiny realtime-database server on 127.0.0.1 for the REST backend's tests: GET, PUT and PATCH
// of JSON documents at /<path>.json, one request per connection. It can also stay silent or
// answer with text that is not JSON.
#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace Brannock::Testing {

class LoopbackServer {
public:
    enum class Mode { Normal, Silent, Malformed };

    explicit LoopbackServer(Mode mode = Mode::Normal);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The stored tree (a copy) and the requests seen so far ("GET /Players/a.json?auth=...").
    [[nodiscard]] nlohmann::ordered_json tree() const;
    void SetTree(nlohmann::ordered_json tree);
    [[nodiscard]] std::vector<std::string> requests() const;

private:
    void Run();
    void Serve(int client);

    Mode mode_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    nlohmann::ordered_json tree_ = nlohmann::ordered_json::object();
    std::vector<std::string> requests_;
    std::vector<int> held_;  // silent connections, closed at the end
    std::thread thread_;
};

}  // namespace Brannock::Testing
