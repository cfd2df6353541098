/*
 * Turns database calls into HTTP requests that a single worker thread sends through libcurl in the
 * order they were queued. Read and the setters check their input and pass a Request to Enqueue;
 * Run takes it off the queue, Perform sends it, and a read's result or a write failure's log line
 * goes to the main thread through World::Post. The mutex guards the queue and the busy flag, while
 * atomics carry the closing signals into a running transfer. Destruction goes in two stages,
 * closing and then stopping, so queued writes get a short grace period while reads are given up.
 */
#include "platform/services/rest_cloud_database.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/log/log.h"
#include "platform/runtime/world.h"
#include "platform/services/json_tree.h"

namespace Engine::Services {

namespace {

// A text shorter than the prefix is simply not a match, because substr clamps the length.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

struct Request {
    std::string method;  // GET, PUT or PATCH
    std::string path;    // a valid path
    std::string body;    // JSON for PUT and PATCH
    std::function<void(ReadResult)> done;  // GET only
};

struct Response {
    bool transportOk = false;
    long status = 0;
    std::string body;
    std::string error;
};

// libcurl may call this many times for one answer, so the limit is on the running total. Returning
// less than it was handed makes libcurl fail the transfer, and the answer then ends as a transport
// error rather than a cut-off body.
std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    // A database node of this game is a few hundred bytes; anything huge is not ours.
    constexpr std::size_t kMaxBody = 4u * 1024u * 1024u;
    if (body->size() + size * count > kMaxBody) return 0;
    body->append(data, size * count);
    return size * count;
}

// These are atomics because libcurl's progress callback reads them in the middle of a transfer,
// when the worker does not hold the mutex.
struct AbortFlags {
    std::atomic<bool> stopping{false};     // give up whatever runs
    std::atomic<bool> closing{false};      // the backend is closing: nobody waits for reads any more
    std::atomic<bool> currentIsRead{false};
};

// A nonzero return makes libcurl abort the transfer. A running write survives closing and ends
// only on stopping; a running read ends on either.
int AbortWhenStopping(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* flags = static_cast<const AbortFlags*>(user);
    return flags->stopping.load() || (flags->closing.load() && flags->currentIsRead.load()) ? 1 : 0;
}

// Closing lets queued writes finish for at most this long, so a count made just before the game
// quits still reaches the database; reads are dropped at once.
constexpr auto kWriteGrace = std::chrono::seconds(2);

}  // namespace

bool IsAcceptedBaseUrl(std::string_view url) {
    if (StartsWith(url, "https://")) return url.size() > 8;
    for (const std::string_view loopback : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        if (StartsWith(url, loopback)) {
            const std::string_view rest = url.substr(loopback.size());
            if (rest.empty() || rest.front() == ':' || rest.front() == '/') return true;
        }
    }
    return false;
}

struct RestCloudDatabase::Impl {
    RestOptions options;
    bool accepted = false;
    World* world = nullptr;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable drained;
    std::deque<Request> queue;
    // Queued plus running requests. It is raised under the mutex together with the push, so the
    // worker cannot lower it first.
    std::atomic<int> pending{0};
    AbortFlags flags;
    bool busy = false;  // guarded by mutex
    // Cleared when the backend closes: results still on their way to the main thread are dropped.
    std::shared_ptr<std::atomic<bool>> open = std::make_shared<std::atomic<bool>>(true);
    std::thread worker;

    [[nodiscard]] std::string UrlOf(const std::string& path) const {
        std::string base = options.baseUrl;
        while (!base.empty() && base.back() == '/') base.pop_back();
        std::string url = base + "/" + path + ".json";
        if (!options.accessToken.empty()) {
            char* escaped = curl_easy_escape(nullptr, options.accessToken.c_str(), static_cast<int>(options.accessToken.size()));
            url += "?auth=";
            url += escaped != nullptr ? escaped : "";
            curl_free(escaped);
        }
        return url;
    }

    Response Perform(CURL* curl, const Request& request) {
        Response response;
        // The handle is reused for every request. The reset clears the previous request's method,
        // body and headers but keeps open connections for reuse.
        curl_easy_reset(curl);
        const std::string url = UrlOf(request.path);
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect is not followed, so the request stays at the address that was accepted; the
        // 3xx status then counts as a failure for reads and writes alike.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps libcurl from using signals for its timeouts, which is needed off the main thread.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.requestTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
        // Without this libcurl never calls the progress callback, and closing could not interrupt
        // a transfer.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortWhenStopping);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &flags);
        curl_slist* headers = nullptr;
        if (request.method != "GET") {
            headers = curl_slist_append(headers, "Content-Type: application/json");
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
            // POSTFIELDS alone would send a POST; this replaces the verb with PUT or PATCH.
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
            // libcurl keeps only the pointer, so the request must stay alive and unchanged until
            // the transfer returns.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
        }
        const CURLcode code = curl_easy_perform(curl);
        curl_slist_free_all(headers);
        if (code != CURLE_OK) {
            // curl's own text names the fault (timeout, refused connection); it never holds the URL.
            response.error = curl_easy_strerror(code);
            return response;
        }
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        response.transportOk = true;
        return response;
    }

    // The result starts as Failed, so only a 200 with a body that parses turns it into a success.
    static ReadResult ToReadResult(const Response& response) {
        ReadResult result;
        if (!response.transportOk) {
            result.error = response.error;
        } else if (response.status != 200) {
            result.error = "HTTP status " + std::to_string(response.status);
        } else if (std::optional<DataSnapshot> snapshot = DataSnapshot::FromJson(response.body)) {
            result.status = ReadStatus::Succeeded;
            result.snapshot = std::move(snapshot);
        } else {
            result.error = "the answer is not JSON";
        }
        return result;
    }

    void Run() {
        CURL* curl = curl_easy_init();
        for (;;) {
            Request request;
            {
                std::unique_lock lock(mutex);
                // Closing also wakes the worker, so an idle one can leave. It goes on while writes
                // remain queued and breaks once the queue is empty; stopping breaks even with
                // requests left.
                wake.wait(lock, [this] { return flags.stopping.load() || flags.closing.load() || !queue.empty(); });
                if (flags.stopping.load() || queue.empty()) break;
                request = std::move(queue.front());
                queue.pop_front();
                if (flags.closing.load() && request.method == "GET") {
                    pending.fetch_sub(1);
                    continue;
                }
                // Set in the same locked section as the pop, so the destructor never sees an empty
                // queue and an idle worker while a request is about to be sent.
                busy = true;
                flags.currentIsRead.store(request.method == "GET");
            }
            Response response;
            if (curl == nullptr) {
                response.error = "the HTTP client could not start";
            } else {
                response = Perform(curl, request);
            }
            if (flags.stopping.load() || flags.closing.load()) {
                // Closing: nobody is waiting for the answer any more.
            } else if (request.method == "GET") {
                // The answer is parsed here on the worker, as the capture is built. The lambda
                // shares ownership of the open flag, so it can still check it after the database
                // is gone.
                world->Post([open = open, done = std::move(request.done), result = ToReadResult(response)]() mutable {
                    if (open->load() && done) done(std::move(result));
                });
            } else if (!response.transportOk || response.status / 100 != 2) {
                // Writes are fire-and-forget, but a lost one is worth a line (the path, never the URL).
                const std::string line = "cloud write to " + request.path + " failed: " +
                                         (response.transportOk ? "HTTP status " + std::to_string(response.status) : response.error);
                world->Post([open = open, line] {
                    if (open->load()) Debug::LogWarning(line);
                });
            }
            pending.fetch_sub(1);
            {
                const std::lock_guard lock(mutex);
                busy = false;
            }
            drained.notify_all();
        }
        {
            const std::lock_guard lock(mutex);
            busy = false;
        }
        // Queued reads dropped during closing skip the notification inside the loop, so this one
        // tells a waiting destructor that the queue is empty.
        drained.notify_all();
        if (curl != nullptr) curl_easy_cleanup(curl);
    }

    // True means queued, not stored. The request is moved from only once it is accepted into the
    // queue.
    bool Enqueue(Request request) {
        if (!accepted || !IsValidPath(request.path)) return false;
        {
            const std::lock_guard lock(mutex);
            queue.push_back(std::move(request));
            pending.fetch_add(1);
        }
        wake.notify_one();
        return true;
    }
};

RestCloudDatabase::RestCloudDatabase(RestOptions options) : impl_(std::make_unique<Impl>()) {
    // A function-local static runs the global libcurl setup once per process, before any worker
    // creates a handle.
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    impl_->options = std::move(options);
    impl_->world = &World::Current();
    impl_->accepted = curlReady && IsAcceptedBaseUrl(impl_->options.baseUrl);
    if (!impl_->accepted) {
        const std::string& url = impl_->options.baseUrl;
        Debug::LogError("cloud database address refused (https, or http to this machine only): " + url.substr(0, url.find('?')));
        return;
    }
    // The worker holds a bare pointer to Impl, which is valid because the destructor joins the
    // thread before impl_ is released.
    impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
}

RestCloudDatabase::~RestCloudDatabase() {
    {
        std::unique_lock lock(impl_->mutex);
        impl_->flags.closing.store(true);
        impl_->open->store(false);
        impl_->wake.notify_all();
        // The wait releases the mutex so the worker can keep taking requests. An empty queue is
        // not enough, since the last write has already left it while it is being sent; a refused
        // address has no worker and passes at once.
        impl_->drained.wait_for(lock, kWriteGrace, [this] { return impl_->queue.empty() && !impl_->busy; });
        impl_->flags.stopping.store(true);
    }
    impl_->wake.notify_all();
    if (impl_->worker.joinable()) impl_->worker.join();
}

void RestCloudDatabase::Read(std::string path, std::function<void(ReadResult)> done) {
    // The callback is copied, not moved, because a refusal below still has to report through it.
    Request request{"GET", path, {}, done};
    if (impl_->Enqueue(std::move(request))) return;
    ReadResult refused;
    refused.error = impl_->accepted ? "refused path" : "no usable database address";
    impl_->world->Post([open = impl_->open, done = std::move(done), refused = std::move(refused)]() mutable {
        if (open->load() && done) done(std::move(refused));
    });
}

bool RestCloudDatabase::SetJson(std::string path, std::string json) {
    // Text that does not parse is refused here, before anything is queued.
    if (!DataSnapshot::FromJson(json).has_value()) return false;
    return impl_->Enqueue(Request{"PUT", std::move(path), std::move(json), {}});
}

namespace {
// A field write is a PATCH of its parent object, so its siblings stay as they are.
bool SplitLeaf(const std::string& path, std::string& parent, std::string& leaf) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return false;
    parent = path.substr(0, slash);
    leaf = path.substr(slash + 1);
    return true;
}
}  // namespace

// Setting "Players/7/Count" to 5 sends PATCH to "Players/7" with {"Count":5}. A path of one
// segment has no parent to patch and is refused.
bool RestCloudDatabase::SetInt(std::string path, std::int32_t value) {
    std::string parent, leaf;
    if (!IsValidPath(path) || !SplitLeaf(path, parent, leaf)) return false;
    Detail::Tree body = Detail::Tree::object();
    body[leaf] = value;
    return impl_->Enqueue(Request{"PATCH", std::move(parent), body.dump(), {}});
}

bool RestCloudDatabase::SetString(std::string path, std::string value) {
    std::string parent, leaf;
    if (!IsValidPath(path) || !SplitLeaf(path, parent, leaf)) return false;
    // Building the body as a tree leaves the quoting and escaping of the text to the JSON library.
    Detail::Tree body = Detail::Tree::object();
    body[leaf] = std::move(value);
    return impl_->Enqueue(Request{"PATCH", std::move(parent), body.dump(), {}});
}

// A read stops counting once its result is posted, which can be before its callback has run.
int RestCloudDatabase::pendingRequests() const { return impl_->pending.load(); }

}  // namespace Engine::Services
