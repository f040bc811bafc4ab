// Web requests against a server on 127.0.0.1 that the test starts on a free port: outcomes
// (success, status, time-out, size limit, refused address, nothing listening), publication
// at frame ends, a routine awaiting a request, and a run torn down with requests in flight.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/net/web_request.h"
#include "support/runtime_fixture.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

std::string AllBytes() {
    std::string s;
    for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
    return s;
}

class TestServer {
public:
    TestServer() {
        // One request per connection: a client's idle kept-alive socket would hold stop() up.
        server_.set_keep_alive_max_count(1);
        server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            ++hits_;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello web", "text/plain");
        });
        server_.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(AllBytes(), "application/octet-stream");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
        // The same body sent in pieces with no length up front: the limit must hold while streaming.
        server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 64 * 1024) {
                    sink.done();
                    return true;
                }
                std::string piece(4096, 'y');
                return sink.write(piece.data(), piece.size());
            });
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        server_.Get("/redirect-ftp", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1:" + std::to_string(port_) + "/text");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, 10s, [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");  // listening from here on
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() is a no-op until the accept loop runs, so wait for it (bounded).
        for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
    }
    ~TestServer() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int hits() const { return hits_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<int> hits_{0};
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

// A port on 127.0.0.1 that is bound but not listening, for as long as the object lives:
// a connection to it is refused.
class DeadPort {
public:
    DeadPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~DeadPort() { ::close(fd_); }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class WebRequestTest : public RuntimeFixture {
protected:
    // Network completion is asynchronous: step frames with a short real sleep, bounded.
    bool StepUntilDone(const WebRequest& r) {
        return StepUntil([&r] { return r.isDone(); });
    }
    TestServer server;
};

struct Outcome {
    const char* name;
    std::string path;  // on the test server; empty: the dead port
    WebRequestOptions options;
    WebResult result;
    long status;
    const char* body;      // expected text, or null to skip
    const char* errorHas;  // a part of the error text, or "" for none
};

WebRequestOptions Limit(std::size_t bytes) {
    WebRequestOptions o;
    o.maxBodyBytes = bytes;
    return o;
}

WebRequestOptions Timeout(double seconds) {
    WebRequestOptions o;
    o.timeoutSeconds = seconds;
    return o;
}

TEST_F(WebRequestTest, OutcomesCarryResultStatusBodyAndErrorText) {
    DeadPort dead;
    const Outcome cases[] = {
        {"text", "/text", {}, WebResult::Success, 200, "hello web", ""},
        {"redirect", "/redirect", {}, WebResult::Success, 200, "hello web", ""},
        {"not found", "/missing", {}, WebResult::ProtocolError, 404, "no such page", "404"},
        {"over limit", "/big", Limit(1000), WebResult::DataProcessingError, 200, "", "limit"},
        {"over limit, chunked", "/big-chunked", Limit(1000), WebResult::DataProcessingError, 200, "", "limit"},
        {"at the limit", "/big", Limit(64 * 1024), WebResult::Success, 200, nullptr, ""},
        {"slow", "/slow", Timeout(0.3), WebResult::ConnectionError, 0, "", "timed out"},
        {"redirect to ftp", "/redirect-ftp", {}, WebResult::ConnectionError, 302, "", "ftp"},
        {"nothing listening", "", {}, WebResult::ConnectionError, 0, "", "onnect"},
    };
    for (const Outcome& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearCapture();
        std::string url = (c.path.empty() ? dead.Url("/x") : server.Url(c.path)) + "?key=SECRET";
        auto req = WebRequest::Get(url, c.options);
        req->Send();
        ASSERT_TRUE(StepUntilDone(*req));
        EXPECT_EQ(req->result(), c.result) << ToString(req->result()) << " " << req->error();
        EXPECT_EQ(req->responseCode(), c.status);
        if (c.body) {
            EXPECT_EQ(req->text(), c.body);
        }
        EXPECT_NE(req->error().find(c.errorHas), std::string::npos) << req->error();
        EXPECT_EQ(req->error().empty(), c.result == WebResult::Success) << req->error();

        auto warnings = LogLinesWith("Web request failed", LogLevel::Warning);
        if (c.result == WebResult::Success) {
            EXPECT_TRUE(warnings.empty());
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(c.path.empty() ? "/x" : c.path), std::string::npos) << warnings[0];
            EXPECT_EQ(warnings[0].find("SECRET"), std::string::npos) << warnings[0];
        }
    }
}

TEST_F(WebRequestTest, BytesBodyKeepsEveryByte) {
    auto req = WebRequest::Get(server.Url("/bytes"));
    req->Send();
    ASSERT_TRUE(StepUntilDone(*req));
    ASSERT_EQ(req->result(), WebResult::Success);
    std::string all = AllBytes();
    ASSERT_EQ(req->bytes().size(), all.size());
    EXPECT_TRUE(std::equal(req->bytes().begin(), req->bytes().end(), all.begin(),
                           [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
}

TEST_F(WebRequestTest, RefusedAddressesFailWithoutTouchingTheNetwork) {
    const std::string base = server.Url("/text");
    const std::string port = base.substr(0, base.size() - 5);  // "http://127.0.0.1:N"
    const struct {
        std::string url;
        const char* errorHas;
    } cases[] = {
        {"ftp" + port.substr(4) + "/text", "only http and https"},
        {"file:///etc/passwd", "only http and https"},
        {"gopher" + port.substr(4) + "/text", "only http and https"},
        {base + "?a b", "blanks"},
        {base + "\n", "blanks"},
        {base + "\x7f", "blanks"},
        {base + "?q=caf\xc3\xa9", "non-ASCII"},  // libcurl itself would send this one
        {"", "empty"},
        {"127.0.0.1/text", ""},
        {"http://", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto req = WebRequest::Get(c.url);
        req->Send();
        EXPECT_FALSE(req->isDone());  // even a refusal is published at the frame end
        StepFrames(1);
        ASSERT_TRUE(req->isDone());
        EXPECT_EQ(req->result(), WebResult::ConnectionError);
        EXPECT_NE(req->error().find("refused address"), std::string::npos) << req->error();
        EXPECT_NE(req->error().find(c.errorHas), std::string::npos) << req->error();
    }
    // A good request sent after them reaches the server alone.
    auto good = WebRequest::Get(base);
    good->Send();
    ASSERT_TRUE(StepUntilDone(*good));
    EXPECT_EQ(good->result(), WebResult::Success);
    EXPECT_EQ(server.hits(), 1);
}

TEST_F(WebRequestTest, ResultsAppearOnlyAtAFrameEnd) {
    struct Watcher : Behaviour {
        std::shared_ptr<WebRequest> req;
        int mismatches = 0;
        bool seenInUpdate = false;
        void Update() override {
            seenInUpdate = req->isDone();
            std::this_thread::sleep_for(1ms);  // give the worker a chance to finish mid-frame
        }
        void LateUpdate() override { mismatches += seenInUpdate != req->isDone(); }
    };
    auto* w = Spawn<Watcher>("Watcher");
    w->req = WebRequest::Get(server.Url("/text"));
    w->req->Send();
    // With no frame stepped the request never reads as done, however long the worker had.
    auto end = std::chrono::steady_clock::now() + 2s;
    while (server.hits() == 0 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(w->req->isDone());
    EXPECT_TRUE(w->req->text().empty());
    ASSERT_TRUE(StepUntilDone(*w->req));
    EXPECT_EQ(w->req->text(), "hello web");
    EXPECT_EQ(w->mismatches, 0);
}

Routine Fetch(std::shared_ptr<WebRequest> req, std::string* body, int* resumedFrame) {
    req->Send();
    co_await WaitForRequest(req);
    *resumedFrame = Time::frameCount();
    *body = req->text();
}

TEST_F(WebRequestTest, ARoutineAwaitingARequestResumesInTheFrameAfterItIsDone) {
    struct Host : Behaviour {
        std::shared_ptr<WebRequest> req;
        int firstDoneFrame = -1;  // the first Update that saw it done
        void Update() override {
            if (firstDoneFrame < 0 && req->isDone()) firstDoneFrame = Time::frameCount();
        }
    };
    auto* host = Spawn<Host>("Host");
    host->req = WebRequest::Get(server.Url("/text"));
    std::string body;
    int resumed = -1;
    RoutineHandle r = host->StartCoroutine(Fetch(host->req, &body, &resumed));
    EXPECT_TRUE(r.running());
    ASSERT_TRUE(StepUntilDone(*host->req));
    StepFrames(1);
    EXPECT_FALSE(r.running());
    EXPECT_EQ(body, "hello web");
    EXPECT_EQ(resumed, host->firstDoneFrame);

    // Awaiting a request that is already done does not wait at all.
    resumed = -1;
    host->StartCoroutine(Fetch(host->req, &body, &resumed));
    EXPECT_EQ(resumed, Time::frameCount());
}

TEST(WebRequestTeardown, RequestsInFlightAreCancelledWhenTheRunEnds) {
    TestServer server;
    auto run = std::make_unique<TestRun>();
    WebRequestOptions patient;
    patient.timeoutSeconds = 60;
    auto held = WebRequest::Get(server.Url("/slow"), patient);
    held->Send();
    WebRequest::Get(server.Url("/slow"), patient)->Send();  // nobody but the run holds this one
    // A routine on a live object waits on the held one as the run ends.
    std::string body = "untouched";
    int resumed = -1;
    run->Spawn<Behaviour>("Host")->StartCoroutine(Fetch(held, &body, &resumed));
    auto end = std::chrono::steady_clock::now() + 2s;
    while (server.hits() < 2 && std::chrono::steady_clock::now() < end) {
        run->StepFrames(1);
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_FALSE(held->isDone());
    run.reset();
    ASSERT_TRUE(held->isDone());
    EXPECT_EQ(held->result(), WebResult::ConnectionError);
    EXPECT_NE(held->error().find("cancelled"), std::string::npos) << held->error();
    EXPECT_EQ(body, "untouched");  // the routine went with its object, it never resumed
    EXPECT_EQ(resumed, -1);
}

TEST(WebRequestTeardown, SendingWithNoRunFinishesAtOnceWithAnError) {
    auto req = WebRequest::Get("http://127.0.0.1:9/x");
    req->Send();
    ASSERT_TRUE(req->isDone());
    EXPECT_EQ(req->result(), WebResult::ConnectionError);
    EXPECT_FALSE(req->error().empty());
}

TEST(WebRequestLogging, LoggableUrlKeepsSchemeHostPortAndPathOnly) {
    const struct {
        const char* url;
        const char* logged;
    } cases[] = {
        {"https://user:pw@example.org:8443/a/b.json?key=SECRET#frag", "https://example.org:8443/a/b.json"},
        {"http://example.org?token=SECRET", "http://example.org/"},
        {"http://example.org/a b?key=SECRET", "http://example.org/a_b"},
        {"no scheme at all?key=SECRET", "no_scheme_at_all"},
    };
    for (const auto& c : cases) EXPECT_EQ(WebRequest::LoggableUrl(c.url), c.logged) << c.url;
}

}  // namespace
