// The web client against a server on the loopback interface: what a reply of
// each kind turns into, the caps and timeouts, redirects, requests side by
// side, delivery on the main thread, and stopping with transfers in flight.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Web.h"
#include "engine/io/WebRequest.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using testkit::LoopbackHttpServer;

namespace {

// Engine time per frame. Transfers run in real time on another thread, so the number of frames a
// request takes is not fixed.
constexpr double kDt = 1.0 / 60.0;

// Frames until the request is done. The wall-clock bound only keeps a broken
// build from hanging; every request here ends well inside it.
bool RunUntilDone(Engine& engine, const WebRequest& request) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!request.isDone() && std::chrono::steady_clock::now() < giveUp) {
        engine.Frame(kDt);
        // Gives the worker and the server threads time to run, where a bare loop would spin
        // through frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asked again after the loop, so a request that finishes in the last pass before the bound
    // still counts as done.
    return request.isDone();
}

// Runs no frames itself, which lets a test watch the server while results stay undelivered; a
// predicate that needs frames must run them. The predicate is called once more after the loop, so
// it has to bear an extra call.
template <class Pred>
bool WaitFor(Pred pred) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!pred() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return pred();
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetQuiet(true);
        web = engine.AddService(std::make_unique<Web>(engine, Web::Options{.allowFileUrls = true}));
    }
    void TearDown() override {
        Debug::SetQuiet(false);
        Debug::ClearCaptured();
    }
    Engine engine;
    Web* web = nullptr;
    LoopbackHttpServer server;
    testkit::TempFolder folder{"web-test"};
};

// A routine waiting for a download, as game code does.
class Fetcher : public Component {
public:
    std::string got;
    bool finished = false;
    // The address is taken by value because the routine goes on after the call to Fetch has
    // returned; a reference to the caller's temporary string would dangle once the routine
    // resumes.
    Routine Fetch(std::string url) {
        // The static Get is given no client and has to find the running service itself. With none
        // running it hands back a request that has already failed, so the lines below need no null
        // check.
        auto request = WebRequest::Get(std::move(url));
        co_await request;
        got = request->failed() ? "error: " + request->error() : request->text();
        finished = true;
    }
};

}  // namespace

TEST_F(WebRequestTest, EachKindOfReplyEndsAsItShould) {
    std::string binary = "\x89PNG\r\n\x1a\n";
    // The length is spelled out because the literal starts with a zero byte, where a plain C
    // string would end. The whole body is 8 + 4 = 12 bytes, and a client that treated it as text
    // would cut it short.
    binary += std::string("\0\1\2\xff", 4);
    // Exactly as long as the 4096-byte cap it is requested with below, which shows that the cap
    // itself is still allowed.
    const std::string exact(4096, 'e');
    std::filesystem::path local = folder / "local.txt";
    std::ofstream(local) << "from a file";

    server.Serve("/text", {.body = "hello", .headers = {{"Content-Type", "text/plain"}}});
    server.Serve("/bytes", {.body = binary});
    server.Serve("/empty", {.status = 204});
    server.Serve("/exact", {.body = exact});
    server.Serve("/missing-page", {.status = 404, .body = "gone"});
    server.Serve("/broken", {.status = 500, .body = "oops"});
    server.Serve("/stall", {.stall = true});
    server.Serve("/slow-headers", {.body = "late", .delaySeconds = 5});
    // 3u << 20 is 3145728 bytes, three times the default cap of 1048576. This reply states its
    // length up front; the next one does not, so there the cap has to be enforced while the bytes
    // arrive.
    server.Serve("/huge-announced", {.extraBytes = 3u << 20});
    server.Serve("/huge-streamed", {.extraBytes = 3u << 20, .announceLength = false});
    server.Serve("/moved", LoopbackHttpServer::Redirect("/text"));
    server.Serve("/moved-twice", LoopbackHttpServer::Redirect("/moved", 301));
    server.Serve("/to-file", LoopbackHttpServer::Redirect("file://" + local.string()));
    server.Serve("/loop", LoopbackHttpServer::Redirect("/loop"));

    struct Case {
        std::string url;
        WebRequestOptions options;
        bool ok;
        std::string body;   // when ok
        long code;          // the final status
        std::string error;  // part of the error text, when not ok
    };
    // Half a second in total, well short of the 5 s delay of /slow-headers, so the timeout is what
    // ends both requests that use it.
    const WebRequestOptions quick{.connectTimeoutSeconds = 2, .timeoutSeconds = 0.5};
    const WebRequestOptions small{.maxBytes = 4096};
    // A redirect that is not followed reports its own status, 302, and not that of its target.
    // /moved-twice goes through 301 and 302 before it ends at 200. "onnect" leaves out the first
    // letter so that either capitalisation of the message matches.
    const Case cases[] = {
        {server.Url("/text"), {}, true, "hello", 200, ""},
        {server.Url("/bytes"), {}, true, binary, 200, ""},
        {server.Url("/empty"), {}, true, "", 204, ""},
        {server.Url("/exact"), small, true, exact, 200, ""},
        {server.Url("/text?v=2"), {}, true, "hello", 200, ""},
        {server.Url("/missing-page"), {}, false, "", 404, "HTTP 404"},
        {server.Url("/broken"), {}, false, "", 500, "HTTP 500"},
        {server.Url("/nowhere"), {}, false, "", 404, "HTTP 404"},
        {server.Url("/stall"), quick, false, "", 0, "timed out"},
        {server.Url("/slow-headers"), quick, false, "", 0, "timed out"},
        {server.Url("/huge-announced"), {}, false, "", 200, "larger than 1048576 bytes"},
        {server.Url("/huge-streamed"), {}, false, "", 200, "larger than 1048576 bytes"},
        {server.Url("/bytes"), {.maxBytes = 4}, false, "", 200, "larger than 4 bytes"},
        {server.Url("/moved"), {}, true, "hello", 200, ""},
        {server.Url("/moved-twice"), {}, true, "hello", 200, ""},
        {server.Url("/moved"), {.maxRedirects = 0}, false, "", 302, "redirect not followed"},
        {server.Url("/to-file"), {}, false, "", 302, "refused"},
        {server.Url("/loop"), {}, false, "", 302, "redirects"},
        {"http://127.0.0.1:1/closed-port", {}, false, "", 0, "onnect"},
        {"file://" + local.string(), {}, true, "from a file", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = web->Get(c.url, c.options);
        ASSERT_TRUE(RunUntilDone(engine, *request));
        EXPECT_EQ(!request->failed(), c.ok) << request->error();
        EXPECT_EQ(request->responseCode(), c.code);
        if (c.ok) {
            EXPECT_EQ(request->text(), c.body);
            // Compared by full length, zero bytes included, so the binary body is checked to its
            // last byte.
            EXPECT_EQ(std::string(request->bytes().begin(), request->bytes().end()), c.body);
        } else {
            EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
            EXPECT_TRUE(request->text().empty()) << "a failed request keeps no body";
        }
    }
    // The two direct requests are /text and /text?v=2, so the server counts a path without its
    // query. /moved with maxRedirects = 0 adds no hit, because its target is never asked for.
    EXPECT_EQ(server.hits("/text"), 4) << "two direct requests, the redirect and the double redirect";
    EXPECT_EQ(web->pending(), 0u);
}

TEST_F(WebRequestTest, AddressesOutsideTheWebAreRefusedBeforeAnyTransfer) {
    std::filesystem::path local = folder / "secret.txt";
    std::ofstream(local) << "secret";
    Web strict(engine);  // a client with the default options: no file://
    // The last three have no scheme at all: they must be refused too, not completed into a web or
    // file address.
    for (const std::string& url :
         {"file://" + local.string(), std::string("ftp://127.0.0.1/x"), std::string("gopher://127.0.0.1/"),
          std::string("/etc/passwd"), std::string("127.0.0.1/x"), std::string("")}) {
        SCOPED_TRACE(url);
        auto request = strict.Get(url);
        EXPECT_TRUE(request->isDone()) << "refused at once, without a frame";
        EXPECT_TRUE(request->failed());
        EXPECT_NE(request->error().find("refused"), std::string::npos) << request->error();
    }
    // A downloaded address cannot forge a line of the log.
    Debug::ClearCaptured();
    // Refused on the spot by its scheme, while the next address has an accepted scheme and needs
    // frames to end. The two paths must log one line apiece; the exact count of 2 also keeps the
    // loop below from passing on an empty log.
    EXPECT_TRUE(strict.Get("ftp://x/\n[error] forged")->failed());
    EXPECT_TRUE(RunUntilDone(engine, *web->Get("http://127.0.0.1:1/\r\n[error] forged")));
    ASSERT_EQ(Debug::Captured().size(), 2u);
    for (const LogLine& line : Debug::Captured())
        EXPECT_EQ(line.text.find_first_of("\r\n"), std::string::npos) << line.text;
    // Schemes are read without regard to case, and a refused scheme stays refused spelled in capitals.
    EXPECT_TRUE(strict.Get("FILE://" + local.string())->failed());
    // Swaps the four letters of the scheme in the server's address. A refusal would make the
    // request done at once, so not being done means that the scheme was accepted.
    auto upper = strict.Get(server.Url("/none").replace(0, 4, "HTTP"));
    EXPECT_FALSE(upper->isDone());
    // Ends the request here, so that it is not left in flight when strict goes out of scope.
    upper->Abort();
}

TEST_F(WebRequestTest, RequestsRunSideBySide) {
    // The slow reply is started first; the quick ones must not wait behind it.
    server.Serve("/slow", {.body = "slow", .delaySeconds = 1.0});
    for (int i = 0; i < 6; ++i)
        server.Serve("/quick" + std::to_string(i), {.body = "quick" + std::to_string(i)});
    auto slow = web->Get(server.Url("/slow"));
    std::vector<std::shared_ptr<WebRequest>> quick;
    for (int i = 0; i < 6; ++i) quick.push_back(web->Get(server.Url("/quick" + std::to_string(i))));
    for (int i = 0; i < 6; ++i) {
        // Waiting in index order does not demand that replies arrive in that order; a request that
        // is already done returns at once.
        ASSERT_TRUE(RunUntilDone(engine, *quick[i]));
        EXPECT_EQ(quick[i]->text(), "quick" + std::to_string(i));
    }
    // Frames were running all along, so a finished slow reply would have been delivered by now.
    EXPECT_FALSE(slow->isDone()) << "the slow reply was still on its way";
    ASSERT_TRUE(RunUntilDone(engine, *slow));
    EXPECT_EQ(slow->text(), "slow");
}

TEST_F(WebRequestTest, ResultsArriveOnlyOnTheMainThreadDuringAFrame) {
    server.Serve("/a", {.body = "a"});
    auto request = web->Get(server.Url("/a"));
    std::thread::id calledOn;
    int calls = 0;
    // Setting the completion after Get is no race, because results are handed over during a frame
    // and none has run yet.
    request->onComplete = [&](const WebRequest& r) {
        calledOn = std::this_thread::get_id();
        ++calls;
        EXPECT_TRUE(r.isDone());
        EXPECT_EQ(r.text(), "a") << "the fields are set before the completion runs";
    };
    // The reply has come and gone on the worker; without a frame nothing changes here.
    ASSERT_TRUE(WaitFor([&] { return server.hits("/a") == 1 && server.active() == 0; }));
    // The server being finished does not mean the worker has read the reply; the pause lets it
    // catch up, so the checks below see a result that is held back and not one still on its way.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(request->isDone());
    EXPECT_TRUE(request->text().empty());
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(RunUntilDone(engine, *request));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
}

TEST_F(WebRequestTest, ARoutineWaitsForTheRequest) {
    // The 0.2 s delay keeps the reply from being there in the first frame, so the routine is
    // really seen waiting.
    server.Serve("/descriptor.json", {.body = R"({"Version": 3})", .delaySeconds = 0.2});
    auto* fetcher = GameObject::Create("fetcher")->AddComponent<Fetcher>();
    fetcher->StartRoutine(fetcher->Fetch(server.Url("/descriptor.json")));
    engine.Frame(kDt);
    EXPECT_FALSE(fetcher->finished);
    // WaitFor runs no frames, so the predicate runs one per call; without it neither the request
    // nor the routine could move on.
    ASSERT_TRUE(WaitFor([&] {
        engine.Frame(kDt);
        return fetcher->finished;
    }));
    EXPECT_EQ(fetcher->got, R"({"Version": 3})");
}

TEST(WebRequestWithoutService, FailsAtOnce) {
    Engine bare;
    auto* lone = GameObject::Create("lone")->AddComponent<Fetcher>();
    // Awaiting a request that has already failed does not suspend, so Fetch runs to its end inside
    // StartRoutine and no frame is needed.
    lone->StartRoutine(lone->Fetch("http://127.0.0.1:1/descriptor.json"));
    EXPECT_TRUE(lone->finished);
    EXPECT_EQ(lone->got, "error: no web service is running");
}

TEST_F(WebRequestTest, AbortStopsTheTransfer) {
    server.Serve("/stall", {.stall = true});
    auto request = web->Get(server.Url("/stall"));
    int calls = 0;
    request->onComplete = [&](const WebRequest&) { ++calls; };
    // Waits until the server holds the connection, so that Abort hits a running transfer and not
    // one that has yet to start.
    ASSERT_TRUE(WaitFor([&] { return server.active() == 1; }));
    // Takes effect within the call: the error is set, the completion has run once and the request
    // has left the pending count before any frame.
    request->Abort();
    EXPECT_TRUE(request->failed());
    EXPECT_EQ(request->error(), "aborted");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(web->pending(), 0u);
    // The worker drops the connection; the stalled server thread sees it only
    // at its own end, so check from the client's side: nothing more arrives.
    engine.RunFrames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(request->error(), "aborted");
}

TEST_F(WebRequestTest, ShutdownEndsTransfersInFlightWithoutWaitingForThem) {
    server.Serve("/stall", {.stall = true});
    server.Serve("/slow", {.body = "slow", .delaySeconds = 30});
    // With 600 s allowed, neither request can end by its own timeout during the test, and the 30 s
    // delay of /slow lies beyond the 10 s bound. An early end can therefore come from Shutdown
    // alone.
    auto stalled = web->Get(server.Url("/stall"), {.timeoutSeconds = 600});
    auto slow = web->Get(server.Url("/slow"), {.timeoutSeconds = 600});
    bool completed = false;
    stalled->onComplete = [&](const WebRequest&) { completed = true; };
    ASSERT_TRUE(WaitFor([&] { return server.active() == 2; }));
    const auto before = std::chrono::steady_clock::now();
    engine.Shutdown();
    // A plain bound on a hang, far from any transfer's own timeout: not a measure of speed.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
    for (const auto& r : {stalled, slow}) {
        EXPECT_TRUE(r->failed());
        EXPECT_EQ(r->error(), "shut down");
    }
    EXPECT_FALSE(completed) << "completions are not run while the game shuts down";
    // The client object outlives Shutdown and can still be called; it answers with a request that
    // has already failed and starts no transfer.
    auto late = web->Get(server.Url("/slow"));
    EXPECT_TRUE(late->failed());
    EXPECT_EQ(late->error(), "shut down");
}
