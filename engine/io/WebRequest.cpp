/*
 * Brings a request to its single final state. Success and failure both store their fields first
 * and then go through Deliver, which drops the cancel hook and runs the completion callback. Each
 * path checks isDone() first, so a reply that arrives after an abort changes nothing.
 */
#include "engine/io/WebRequest.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/io/Web.h"

namespace engine {

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestOptions options) {
    if (Engine* engine = Engine::TryCurrent())
        if (Web* web = engine->GetService<Web>()) return web->Get(std::move(url), options);
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), options));
    request->FinishWithError(0, "no web service is running");
    return request;
}

void WebRequest::Abort() {
    if (isDone()) return;
    // Taken first: delivery clears it. Run last: the service drops its hold on
    // this request, which may be the last one.
    std::function<void()> cancel = std::exchange(cancel_, {});
    FinishWithError(0, "aborted");
    if (cancel) cancel();
}

void WebRequest::Finish(long responseCode, std::string body) {
    if (isDone()) return;
    responseCode_ = responseCode;
    body_ = std::move(body);
    Deliver();
}

void WebRequest::FinishWithError(long responseCode, std::string error) {
    if (isDone()) return;
    responseCode_ = responseCode;
    body_.clear();
    Fail(std::move(error));
    Deliver();
}

void WebRequest::Deliver() {
    cancel_ = {};
    if (!failed()) Complete();
    // Emptying onComplete before the call means it runs at most once, and whatever it captured is
    // released when this block ends.
    if (auto callback = std::exchange(onComplete, {})) {
        try {
            callback(*this);
        } catch (const std::exception& e) {
            Debug::LogError("web request " + url_ + ": completion: " + e.what());
        }
    }
}

}  // namespace engine
