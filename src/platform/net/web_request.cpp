// See web_request.h. The split of work:
// - main thread: checks the address, hands a Transfer to the run's WebRequestPump, and at each
//   frame end publishes the finished ones into their WebRequest (and logs failures);
// - worker thread (one per run, started by the first request): owns the libcurl multi handle
//   and every easy handle, fills each Transfer and sets its `finished` flag last;
// - decoding thread (one per run, started by the first picture that arrived): decodes the
//   pictures the worker hands it, so a large picture holds up neither a frame nor the other
//   transfers, and then sets the picture's `finished` flag.
// A Transfer is touched by one thread at a time: by the main thread until it is queued, by the
// worker (then the decoding thread) until `finished` is set (release), by the main thread
// again after it reads it (acquire).
#include "platform/net/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace engine {

struct WebRequest::Transfer {
    // Fixed before the transfer is queued.
    std::string url;
    WebRequestOptions options;
    std::optional<PictureLimits> pictureLimits;
    // Worker-side while running.
    std::string body;
    bool overLimit = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // The outcome, complete before `finished` is set.
    WebResult result = WebResult::InProgress;
    long responseCode = 0;
    std::string error;
    DecodedPicture picture;
    std::atomic<bool> finished{false};

    void Finish(WebResult r, std::string why) {
        result = r;
        error = std::move(why);
        if (r != WebResult::Success && r != WebResult::ProtocolError) body.clear();
        finished.store(true, std::memory_order_release);
    }
};

namespace {

void EnsureCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

constexpr const char* kCancelled = "cancelled: the run ended before the request finished";

long Milliseconds(double seconds, double fallback) {
    if (!std::isfinite(seconds) || seconds <= 0) seconds = fallback;
    return static_cast<long>(std::clamp(seconds * 1000.0, 1.0, 3600.0 * 1000.0));
}

// Refuses what must not reach the network; empty when the address may be sent.
std::string CheckUrl(const std::string& url) {
    if (url.empty()) return "refused address: empty";
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f) return "refused address: blanks, control or non-ASCII characters";
    CURLU* u = curl_url();
    if (!u) return "refused address: out of memory";
    std::string why;
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        why = "refused address: not a well-formed URL";
    else if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
             (std::string_view(scheme) != "http" && std::string_view(scheme) != "https"))
        why = "refused address: only http and https are allowed";
    else if (curl_url_get(u, CURLUPART_HOST, &host, 0) != CURLUE_OK || !*host)
        why = "refused address: no host";
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(u);
    return why;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<WebRequest::Transfer*>(user);
    const std::size_t n = size * count;
    if (n > t->options.maxBodyBytes - std::min(t->body.size(), t->options.maxBodyBytes)) {
        t->overLimit = true;
        return 0;  // aborts the transfer with CURLE_WRITE_ERROR
    }
    t->body.append(data, n);
    return n;
}

}  // namespace

// ---- the run's pump ---------------------------------------------------------------------

class WebRequestPump final : public RuntimeSubsystem {
public:
    WebRequestPump() { EnsureCurl(); }
    ~WebRequestPump() override;

    // Main thread. With queueTransfer false the request is already finished (a refused
    // address) and only waits here to be published at a frame end, like every other.
    void Add(std::shared_ptr<WebRequest> request, bool queueTransfer);
    void FrameEnd(float) override;

private:
    void Run();
    void Decode();
    // Worker thread: a picture that arrived goes to the decoding thread instead of finishing.
    void QueueDecode(std::shared_ptr<WebRequest::Transfer> t);
    bool StartTransfer(const std::shared_ptr<WebRequest::Transfer>& t,
                       std::unordered_map<CURL*, std::shared_ptr<WebRequest::Transfer>>& active);
    // True when the transfer is finished; false when its picture still has to be decoded.
    bool Complete(WebRequest::Transfer& t, CURL* easy, CURLcode code);

    std::vector<std::shared_ptr<WebRequest>> pending_;  // main thread only, in send order

    std::mutex mutex_;
    std::vector<std::shared_ptr<WebRequest::Transfer>> incoming_;  // guarded by mutex_
    bool stop_ = false;                                            // guarded by mutex_
    CURLM* multi_ = nullptr;
    std::thread worker_;

    std::mutex decodeMutex_;
    std::condition_variable decodeWake_;
    std::deque<std::shared_ptr<WebRequest::Transfer>> decodeQueue_;  // guarded by decodeMutex_
    bool decodeStop_ = false;                                        // guarded by decodeMutex_
    std::thread decoder_;  // started and joined by the worker thread only
};

void WebRequestPump::Add(std::shared_ptr<WebRequest> request, bool queueTransfer) {
    auto transfer = request->transfer_;
    pending_.push_back(std::move(request));
    if (!queueTransfer) return;
    if (!multi_) multi_ = curl_multi_init();
    if (!multi_) {
        transfer->Finish(WebResult::ConnectionError, "could not start the network worker");
        return;
    }
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(transfer));
    }
    if (!worker_.joinable()) {
        try {
            worker_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            std::lock_guard lock(mutex_);
            for (auto& t : incoming_) t->Finish(WebResult::ConnectionError, "could not start the network worker");
            incoming_.clear();
            return;
        }
    }
    curl_multi_wakeup(multi_);
}

void WebRequestPump::FrameEnd(float) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        auto& r = pending_[i];
        if (r->transfer_->finished.load(std::memory_order_acquire))
            r->Publish();
        else
            pending_[kept++] = std::move(r);
    }
    pending_.resize(kept);
}

WebRequestPump::~WebRequestPump() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    if (worker_.joinable()) {
        curl_multi_wakeup(multi_);
        worker_.join();  // the worker stops the decoding thread before it ends
    }
    for (auto& t : decodeQueue_) t->Finish(WebResult::ConnectionError, kCancelled);
    decodeQueue_.clear();
    for (auto& t : incoming_) t->Finish(WebResult::ConnectionError, kCancelled);
    incoming_.clear();
    if (multi_) curl_multi_cleanup(multi_);
    // Everything is finished now; whoever still holds a request sees it done.
    for (auto& r : pending_) r->Publish();
    pending_.clear();
}

bool WebRequestPump::StartTransfer(const std::shared_ptr<WebRequest::Transfer>& t,
                                   std::unordered_map<CURL*, std::shared_ptr<WebRequest::Transfer>>& active) {
    CURL* easy = curl_easy_init();
    if (!easy) {
        t->Finish(WebResult::ConnectionError, "out of memory");
        return false;
    }
    const WebRequestOptions& o = t->options;
    curl_easy_setopt(easy, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::clamp(o.maxRedirects, 0, 20)));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(o.connectTimeoutSeconds, 10.0));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(o.timeoutSeconds, 30.0));
    curl_easy_setopt(
        easy, CURLOPT_MAXFILESIZE_LARGE,
        static_cast<curl_off_t>(std::min<std::size_t>(o.maxBodyBytes, static_cast<std::size_t>(INT64_MAX))));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");  // loopback never via a proxy
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        t->Finish(WebResult::ConnectionError, "could not start the transfer");
        return false;
    }
    active.emplace(easy, t);
    return true;
}

bool WebRequestPump::Complete(WebRequest::Transfer& t, CURL* easy, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    t.responseCode = status;
    std::string detail = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
    if (t.overLimit || code == CURLE_FILESIZE_EXCEEDED)
        t.Finish(WebResult::DataProcessingError,
                 "body larger than the limit of " + std::to_string(t.options.maxBodyBytes) + " bytes");
    else if (code == CURLE_BAD_CONTENT_ENCODING)
        t.Finish(WebResult::DataProcessingError, "bad body: " + detail);
    else if (code == CURLE_OPERATION_TIMEDOUT)
        t.Finish(WebResult::ConnectionError, "timed out: " + detail);
    else if (code != CURLE_OK)
        t.Finish(WebResult::ConnectionError, detail);
    else if (status >= 400)
        t.Finish(WebResult::ProtocolError, "HTTP status " + std::to_string(status));
    else if (t.pictureLimits)
        return false;
    else
        t.Finish(WebResult::Success, "");
    return true;
}

void WebRequestPump::QueueDecode(std::shared_ptr<WebRequest::Transfer> t) {
    {
        std::lock_guard lock(decodeMutex_);
        decodeQueue_.push_back(std::move(t));
    }
    if (!decoder_.joinable()) {
        try {
            decoder_ = std::thread([this] { Decode(); });
        } catch (const std::system_error&) {
            std::lock_guard lock(decodeMutex_);
            for (auto& q : decodeQueue_) q->Finish(WebResult::ConnectionError, "could not start the picture decoder");
            decodeQueue_.clear();
            return;
        }
    }
    decodeWake_.notify_one();
}

void WebRequestPump::Decode() {
    for (;;) {
        std::shared_ptr<WebRequest::Transfer> t;
        {
            std::unique_lock lock(decodeMutex_);
            decodeWake_.wait(lock, [this] { return decodeStop_ || !decodeQueue_.empty(); });
            if (decodeStop_) return;  // the rest is cancelled by the pump's teardown
            t = std::move(decodeQueue_.front());
            decodeQueue_.pop_front();
        }
        const auto* data = reinterpret_cast<const std::uint8_t*>(t->body.data());
        t->picture = DecodePicture({data, t->body.size()}, *t->pictureLimits);
        std::string().swap(t->body);  // the pixels are what is kept
        if (t->picture.ok())
            t->Finish(WebResult::Success, "");
        else
            t->Finish(WebResult::DataProcessingError, t->picture.error);
    }
}

void WebRequestPump::Run() {
    std::unordered_map<CURL*, std::shared_ptr<WebRequest::Transfer>> active;
    std::vector<std::shared_ptr<WebRequest::Transfer>> fresh;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            fresh.swap(incoming_);
        }
        for (auto& t : fresh) StartTransfer(t, active);
        fresh.clear();

        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;
            auto it = active.find(easy);
            if (it != active.end()) {
                if (!Complete(*it->second, easy, code)) QueueDecode(it->second);
                active.erase(it);
            }
            curl_multi_remove_handle(multi_, easy);
            curl_easy_cleanup(easy);
        }
        // Sleeps until a socket is ready, a libcurl timer is due, or Add/teardown wakes it.
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    for (auto& [easy, t] : active) {
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        t->Finish(WebResult::ConnectionError, kCancelled);
    }
    if (decoder_.joinable()) {
        {
            std::lock_guard lock(decodeMutex_);
            decodeStop_ = true;
        }
        decodeWake_.notify_one();
        decoder_.join();
    }
}

// ---- the request ------------------------------------------------------------------------

const char* ToString(WebResult result) {
    switch (result) {
        case WebResult::InProgress: return "InProgress";
        case WebResult::Success: return "Success";
        case WebResult::ConnectionError: return "ConnectionError";
        case WebResult::ProtocolError: return "ProtocolError";
        case WebResult::DataProcessingError: return "DataProcessingError";
    }
    return "?";
}

WebRequest::WebRequest(Token, std::string url, WebRequestOptions options) : url_(std::move(url)), options_(options) {}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestOptions options) {
    return std::make_shared<WebRequest>(Token{}, std::move(url), options);
}

std::shared_ptr<WebRequest> WebRequest::GetPicture(std::string url, PictureLimits limits, WebRequestOptions options) {
    options.maxBodyBytes = limits.maxBytes;
    auto request = std::make_shared<WebRequest>(Token{}, std::move(url), options);
    request->pictureLimits_ = limits;
    return request;
}

void WebRequest::Send() {
    if (sent_) return;
    sent_ = true;
    EnsureCurl();
    transfer_ = std::make_shared<Transfer>();
    transfer_->url = url_;
    transfer_->options = options_;
    transfer_->pictureLimits = pictureLimits_;
    std::string refused = CheckUrl(url_);
    const bool allowed = refused.empty();
    if (!allowed) transfer_->Finish(WebResult::ConnectionError, std::move(refused));
    if (!Runtime::Exists()) {
        if (allowed) transfer_->Finish(WebResult::ConnectionError, "no runtime is running");
        Publish();
        return;
    }
    // The pump holds the request until it is published, so dropping the caller's handle is safe.
    Runtime::Current().GetSubsystem<WebRequestPump>().Add(shared_from_this(), allowed);
}

bool WebRequest::WaitForTransfer(double maxSeconds) const {
    if (done_ || !transfer_) return true;
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!transfer_->finished.load(std::memory_order_acquire)) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void WebRequest::Publish() {
    Transfer& t = *transfer_;
    result_ = t.result;
    responseCode_ = t.responseCode;
    error_ = std::move(t.error);
    body_ = std::move(t.body);
    picture_ = std::move(t.picture);
    done_ = true;
    transfer_.reset();
    if (result_ != WebResult::Success && error_ != kCancelled)
        Log::Warning("Web request failed (" + std::string(ToString(result_)) + "): " + LoggableUrl(url_) + ": " +
                     error_);
}

std::string WebRequest::LoggableUrl(std::string_view url) {
    std::string clean;
    for (unsigned char c : url) clean += (c <= 0x20 || c >= 0x7f) ? '_' : static_cast<char>(c);
    std::string out;
    CURLU* u = curl_url();
    if (u && curl_url_set(u, CURLUPART_URL, clean.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        char* path = nullptr;
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(u, CURLUPART_HOST, &host, 0);
        curl_url_get(u, CURLUPART_PORT, &port, 0);
        curl_url_get(u, CURLUPART_PATH, &path, 0);
        out = std::string(scheme ? scheme : "") + "://" + (host ? host : "") + (port ? std::string(":") + port : "") +
              (path ? path : "");
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
        curl_free(path);
    } else {
        // Not parseable: keep what precedes any query or fragment, and drop a user part.
        out = clean.substr(0, clean.find_first_of("?#"));
        std::size_t start = out.find("://");
        start = start == std::string::npos ? 0 : start + 3;
        std::size_t at = out.find('@', start);
        if (at != std::string::npos && out.find('/', start) > at) out.erase(start, at + 1 - start);
    }
    if (u) curl_url_cleanup(u);
    return out;
}

}  // namespace engine
