#pragma once
// The engine's web client: GETs of http(s) addresses on one worker thread of
// its own (libcurl's multi interface), results handed to the main thread
// through the engine's queue. The app adds one as an engine service at start
// (tests add their own); it lives as long as the engine and owns the worker,
// every transfer in flight and its curl handles. Each transfer has its own
// handle and buffers, so any number run at once.
//
// Addresses are limited to http and https, for the first request and for
// every redirect; file:// is accepted for the first request only when
// `allowFileUrls` is set (tests). Shutdown (Quit or destruction) stops the
// worker without waiting for the network; requests still running end failed
// ("shut down").
#include <memory>
#include <string>

#include "engine/core/EngineService.h"
#include "engine/io/WebRequest.h"

namespace engine {

class Engine;

class Web final : public EngineService {
public:
    struct Options {
        bool allowFileUrls = false;  // file:// for the first request (tests only)
        std::string userAgent = "taxi-game";
    };

    explicit Web(Engine& engine) : Web(engine, Options{}) {}
    Web(Engine& engine, Options options);
    ~Web() override;
    Web(const Web&) = delete;
    Web& operator=(const Web&) = delete;

    // Starts a GET. Main thread. An address that is not http(s) (nor file://
    // when allowed) or a service already shut down gives a failed request at once.
    std::shared_ptr<WebRequest> Get(std::string url, WebRequestOptions options = {});

    // Requests started and not yet delivered. Main thread.
    size_t pending() const;

    void Quit() override;

private:
    class Worker;
    Options options_;
    std::unique_ptr<Worker> worker_;
};

}  // namespace engine
