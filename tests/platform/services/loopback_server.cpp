/*
 * Runs a small HTTP server on the loopback address that keeps a JSON tree in memory and answers
 * GET, PUT and PATCH by path. The constructor opens the port and starts a thread, which takes one
 * connection at a time, reads a request, applies it and answers. Tests look at the tree and the
 * request list from their own thread, so both are shared under one mutex and handed out as copies.
 * The mode can garble the answers or hold them back.
 */
#include "loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace Brannock::Testing {

namespace {

using Json = nlohmann::ordered_json;

// Empty parts are dropped, so "/Players//p1" gives "Players" and "p1", and "/" gives no parts,
// which means the root.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Without create a missing step gives null and the tree stays as it is. With create missing steps
// are added, and a plain value in the way is replaced by an object. The pointer leads into the
// tree, so the caller must hold the mutex while using it.
Json* Walk(Json& root, const std::vector<std::string>& parts, bool create) {
    Json* node = &root;
    for (const std::string& p : parts) {
        if (!node->is_object()) {
            if (!create) return nullptr;
            *node = Json::object();
        }
        if (!create && !node->contains(p)) return nullptr;
        node = &(*node)[p];
    }
    return node;
}

// One send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a client that has
// hung up into an error here instead of a signal that would end the test program.
void SendAll(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

LoopbackServer::LoopbackServer(Mode mode) : mode_(mode) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, so servers running at once do not collide; the
    // number is read back below.
    addr.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 16) != 0) std::abort();
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, since the thread uses the listening socket at once.
    thread_ = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer() {
    stop_.store(true);
    // The thread must be done before the sockets are closed: it still uses them, and it fills
    // held_ without the lock.
    thread_.join();
    for (const int fd : held_) ::close(fd);
    ::close(listener_);
}

Json LoopbackServer::tree() const {
    const std::lock_guard lock(mutex_);
    return tree_;
}

void LoopbackServer::SetTree(Json tree) {
    const std::lock_guard lock(mutex_);
    tree_ = std::move(tree);
}

std::vector<std::string> LoopbackServer::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackServer::Run() {
    while (!stop_.load()) {
        pollfd p{listener_, POLLIN, 0};
        // Waits at most 20 ms, so the stop flag is seen soon even when no client comes.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client >= 0) Serve(client);
    }
}

void LoopbackServer::Serve(int client) {
    std::string data;
    char buffer[4096];
    std::size_t headerEnd = std::string::npos;
    std::size_t contentLength = 0;
    while (!stop_.load()) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
        if (headerEnd == std::string::npos) {
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                // The name is 16 characters long with its colon and space, and is matched in this
                // spelling only. It must stand before the blank line, so the same words in a body
                // do not count.
                const std::size_t at = data.find("Content-Length: ");
                if (at != std::string::npos && at < headerEnd) contentLength = std::strtoul(data.c_str() + at + 16, nullptr, 10);
            }
        }
        // With the headers ending at 100 and a body of 20 bytes, the request is whole at 124: the
        // blank line's mark takes 4.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
    }
    const std::string line = data.substr(0, data.find("\r\n"));
    const std::string method = line.substr(0, line.find(' '));
    std::string target = line.substr(method.size() + 1);
    target = target.substr(0, target.find(' '));
    {
        // Noted before the mode is looked at, so a request that gets no answer is listed too, with
        // its query.
        const std::lock_guard lock(mutex_);
        requests_.push_back(method + " " + target);
    }
    if (mode_ == Mode::Silent) {
        // Left open so that the client waits instead of seeing a closed connection; the destructor
        // closes it.
        held_.push_back(client);
        return;
    }
    // "/Players/p1.json?x=1" becomes "/Players/p1", and "/.json" becomes the root.
    std::string path = target.substr(0, target.find('?'));
    if (path.size() > 5 && path.ends_with(".json")) path.resize(path.size() - 5);
    const std::vector<std::string> parts = Split(path);
    const std::string body = headerEnd == std::string::npos ? std::string() : data.substr(headerEnd + 4);
    std::string answer = "null";
    int status = 200;
    {
        const std::lock_guard lock(mutex_);
        if (method == "GET") {
            const Json* node = Walk(tree_, parts, false);
            answer = node == nullptr ? "null" : node->dump();
        } else if (method == "PUT" || method == "PATCH") {
            // With false as the last argument a bad body gives a discarded value instead of an
            // exception on this thread.
            Json value = Json::parse(body, nullptr, false);
            if (value.is_discarded() || (method == "PATCH" && !value.is_object())) {
                status = 400;
                answer = "{\"error\":\"bad body\"}";
            } else if (method == "PUT") {
                *Walk(tree_, parts, true) = value;
                answer = value.dump();
            } else {
                Json* node = Walk(tree_, parts, true);
                if (!node->is_object()) *node = Json::object();
                // Merges one level only: {"a":1,"b":2} patched with {"b":3} keeps a, but an object
                // under a named key is replaced whole.
                for (auto& [key, v] : value.items()) (*node)[key] = v;
                answer = value.dump();
            }
        } else {
            status = 405;
        }
    }
    // Only the answer's text is swapped; the status stays, and a write has already reached the
    // tree.
    if (mode_ == Mode::Malformed) answer = "<html>Service Unavailable</html>";
    SendAll(client, "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Error") +
                        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(answer.size()) +
                        "\r\nConnection: close\r\n\r\n" + answer);
    ::close(client);
}

}  // namespace Brannock::Testing
