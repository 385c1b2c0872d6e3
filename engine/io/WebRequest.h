#pragma once
// One GET of a web address, as an async operation: a routine `co_await`s it
// (or a caller polls isDone()), then reads the status and the body as text or
// bytes. Created by Web::Get (or WebRequest::Get, which uses the current
// engine's Web service); the transfer runs on the Web service's thread, and
// every field below changes only on the main thread, when the frame drains the
// engine's queue, so game code never sees a half-finished request.
//
// A request fails (failed(), error() names why) on a transport error, a
// timeout, a body past its byte cap, a refused address or redirect, a status
// of 400 or above, shutdown, or Abort(). A failed request keeps no body.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "engine/core/AsyncOperation.h"

namespace engine {

struct WebRequestOptions {
    double connectTimeoutSeconds = 10;  // until the connection is made
    double timeoutSeconds = 30;         // the whole transfer, redirects included
    size_t maxBytes = 1u << 20;         // body cap: refused when announced larger, cut when it grows past
    int maxRedirects = 5;               // followed, http and https only
};

class WebRequest final : public AsyncOperation {
public:
    // Starts a GET through the current engine's Web service. Without one, the
    // request is returned already failed. Main thread.
    static std::shared_ptr<WebRequest> Get(std::string url, WebRequestOptions options = {});

    const std::string& url() const { return url_; }
    const WebRequestOptions& options() const { return options_; }
    // The final reply's status (0 when none arrived).
    long responseCode() const { return responseCode_; }
    // The body exactly as received; empty until done and after a failure.
    const std::string& text() const { return body_; }
    std::span<const uint8_t> bytes() const {
        return {reinterpret_cast<const uint8_t*>(body_.data()), body_.size()};
    }

    // Runs on the main thread once the request is done (succeeded or failed),
    // after the fields above are set. Set it right after Get.
    std::function<void(const WebRequest&)> onComplete;

    // Ends the request now as failed ("aborted"); the transfer stops on the
    // worker soon after and delivers nothing. Main thread.
    void Abort();

private:
    friend class Web;
    WebRequest(std::string url, WebRequestOptions options) : url_(std::move(url)), options_(options) {}
    // Called by the Web service on the main thread; a request already done ignores them.
    void Finish(long responseCode, std::string body);
    void FinishWithError(long responseCode, std::string error);
    void Deliver();
    std::function<void()> cancel_;  // reaches the worker's transfer, set by the service
    std::string url_;
    WebRequestOptions options_;
    long responseCode_ = 0;
    std::string body_;
};

}  // namespace engine
