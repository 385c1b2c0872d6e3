#include "engine/io/Web.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The scheme up to "://", lower case; empty when the address has none.
std::string SchemeOf(const std::string& url) {
    const size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return {};
    return Lower(std::string_view(url).substr(0, colon));
}

// An address as it may appear in the log: addresses come from downloaded
// descriptors, so control characters (a forged log line) become '?' and a
// long one is cut.
std::string ForLog(const std::string& url) {
    constexpr size_t kMax = 200;
    std::string out = url.substr(0, kMax);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    if (url.size() > kMax) out += "...";
    return out;
}

long Milliseconds(double seconds) {
    return static_cast<long>(std::clamp(seconds, 0.001, 24.0 * 3600.0) * 1000.0);
}

}  // namespace

// Owns the curl multi handle and the thread that drives it. The main thread
// hands over jobs and cancellations under the mutex and wakes the thread; the
// thread posts each result to the engine's queue, where it is delivered to
// the request (main-thread state, never touched by the thread).
class Web::Worker {
public:
    Worker(Engine& engine, const Web::Options& options) : engine_(engine), options_(options) {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi_ = curl_multi_init();
        if (!multi_) throw std::runtime_error("web: cannot create the transfer handle");
        thread_ = std::thread([this] { Run(); });
    }
    ~Worker() { Stop(); }

    // Main thread.
    void Start(const std::shared_ptr<WebRequest>& request) {
        const uint64_t id = nextId_++;
        pending_[id] = request;
        std::weak_ptr<char> life = life_;
        request->cancel_ = [this, life, id] {
            if (life.expired()) return;
            pending_.erase(id);
            std::lock_guard lock(mutex_);
            cancels_.push_back(id);
            curl_multi_wakeup(multi_);
        };
        std::lock_guard lock(mutex_);
        incoming_.push_back({id, request->url(), request->options()});
        curl_multi_wakeup(multi_);
    }

    size_t pending() const { return pending_.size(); }
    bool stopped() const { return stopped_; }

    // Main thread: ends the thread (transfers in flight are dropped), then
    // fails every request not yet delivered. Their completions are not run:
    // the game is shutting down and what they would call may be gone.
    void Stop() {
        if (stopped_) return;
        stopped_ = true;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            curl_multi_wakeup(multi_);
        }
        if (thread_.joinable()) thread_.join();
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
        life_.reset();
        auto pending = std::move(pending_);
        pending_.clear();
        for (auto& [id, request] : pending) {
            request->onComplete = {};
            request->FinishWithError(0, "shut down");
        }
    }

private:
    struct Job {
        uint64_t id;
        std::string url;
        WebRequestOptions options;
    };
    // One transfer in flight, on the thread. Its own buffers, so transfers never share state.
    struct Transfer {
        uint64_t id = 0;
        CURL* easy = nullptr;
        std::string body;
        size_t maxBytes = 0;
        bool overCap = false;
        char error[CURL_ERROR_SIZE] = {};
    };
    struct Result {
        uint64_t id = 0;
        long code = 0;
        bool ok = false;
        std::string body;
        std::string error;
    };

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (n > t->maxBytes - t->body.size()) {
            t->overCap = true;
            return 0;  // any count short of n aborts the transfer at once
        }
        t->body.append(data, n);
        return n;
    }

    // Thread.
    std::unique_ptr<Transfer> Begin(const Job& job) {
        auto t = std::make_unique<Transfer>();
        t->id = job.id;
        t->maxBytes = job.options.maxBytes;
        t->easy = curl_easy_init();
        if (!t->easy) return t;
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, options_.allowFileUrls ? "http,https,file" : "http,https");
        // A redirect never leaves the web, whatever the first request was allowed.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, job.options.maxRedirects > 0 ? 1L : 0L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, job.options.maxRedirects)));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(job.options.connectTimeoutSeconds));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(job.options.timeoutSeconds));
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(std::min<size_t>(job.options.maxBytes, INT64_MAX)));
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM on a thread of a threaded program
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 1L);
        curl_easy_setopt(e, CURLOPT_USERAGENT, options_.userAgent.c_str());
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        return t;
    }

    static Result Outcome(Transfer& t, CURLcode code, const std::string& url) {
        Result r;
        r.id = t.id;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.code);
        const std::string detail = t.error[0] ? t.error : curl_easy_strerror(code);
        if (code == CURLE_OK) {
            if (r.code >= 400) {
                r.error = "HTTP " + std::to_string(r.code);
            } else if (r.code >= 300) {
                r.error = "HTTP " + std::to_string(r.code) + ": redirect not followed";
            } else {
                r.ok = true;
                r.body = std::move(t.body);
            }
        } else if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "body larger than " + std::to_string(t.maxBytes) + " bytes";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            r.error = "timed out: " + detail;
        } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
            r.error = "refused address (http and https only): " + detail;
        } else {
            r.error = detail;
        }
        if (!r.ok) Debug::Log("web: GET " + ForLog(url) + " failed: " + ForLog(r.error));
        return r;
    }

    void Run() {
        std::unordered_map<uint64_t, std::unique_ptr<Transfer>> transfers;
        std::unordered_map<uint64_t, std::string> urls;
        auto drop = [&](uint64_t id) {
            auto it = transfers.find(id);
            if (it == transfers.end()) return;
            if (it->second->easy) {
                curl_multi_remove_handle(multi_, it->second->easy);
                curl_easy_cleanup(it->second->easy);
            }
            transfers.erase(it);
            urls.erase(id);
        };
        while (true) {
            std::vector<Job> jobs;
            std::vector<uint64_t> cancels;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                jobs.swap(incoming_);
                cancels.swap(cancels_);
            }
            for (const Job& job : jobs) {
                std::unique_ptr<Transfer> t = Begin(job);
                if (!t->easy || curl_multi_add_handle(multi_, t->easy) != CURLM_OK) {
                    if (t->easy) curl_easy_cleanup(t->easy);
                    Post(Result{job.id, 0, false, {}, "cannot start the transfer"});
                    continue;
                }
                urls[job.id] = job.url;
                transfers[job.id] = std::move(t);
            }
            for (uint64_t id : cancels) drop(id);

            int running = 0;
            curl_multi_perform(multi_, &running);
            int queued = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                if (!t) continue;
                const uint64_t id = t->id;
                Post(Outcome(*t, msg->data.result, urls[id]));
                drop(id);
            }
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        while (!transfers.empty()) drop(transfers.begin()->first);
    }

    // Thread: hands a result to the main thread. A result arriving after the
    // request was aborted, or after the service stopped, is dropped there.
    void Post(Result result) {
        std::weak_ptr<char> life = life_;
        engine_.Post([this, life, result = std::move(result)]() mutable {
            if (life.expired()) return;
            auto it = pending_.find(result.id);
            if (it == pending_.end()) return;
            std::shared_ptr<WebRequest> request = std::move(it->second);
            pending_.erase(it);
            if (result.ok)
                request->Finish(result.code, std::move(result.body));
            else
                request->FinishWithError(result.code, std::move(result.error));
        });
    }

    Engine& engine_;
    Web::Options options_;
    CURLM* multi_ = nullptr;
    std::shared_ptr<char> life_ =
        std::make_shared<char>();  // lets late posts and cancels see the worker is gone

    std::mutex mutex_;  // guards the three below, shared with the thread
    std::vector<Job> incoming_;
    std::vector<uint64_t> cancels_;
    bool stopping_ = false;
    std::thread thread_;

    // Main thread only.
    std::unordered_map<uint64_t, std::shared_ptr<WebRequest>> pending_;
    uint64_t nextId_ = 1;
    bool stopped_ = false;
};

Web::Web(Engine& engine, Options options)
    : options_(std::move(options)), worker_(std::make_unique<Worker>(engine, options_)) {}

Web::~Web() = default;

std::shared_ptr<WebRequest> Web::Get(std::string url, WebRequestOptions options) {
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), options));
    const std::string scheme = SchemeOf(request->url());
    const bool allowed =
        scheme == "http" || scheme == "https" || (scheme == "file" && options_.allowFileUrls);
    if (worker_->stopped()) {
        request->FinishWithError(0, "shut down");
    } else if (!allowed) {
        Debug::Log("web: refused address " + ForLog(request->url()) + " (http and https only)");
        request->FinishWithError(0, "refused address (http and https only)");
    } else if (options.maxBytes == 0) {
        request->FinishWithError(0, "no body allowed (a byte cap of 0)");
    } else {
        worker_->Start(request);
    }
    return request;
}

size_t Web::pending() const { return worker_->pending(); }

void Web::Quit() { worker_->Stop(); }

}  // namespace engine
