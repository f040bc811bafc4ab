// Web requests: a GET of a document or a picture, run off the main thread, its outcome seen
// on the main thread at a frame boundary.
//
// Depends on platform/core (the runtime hosts the transfers; routines await them) and, in the
// .cpp only, libcurl. One worker thread per run drives every transfer of that run through one
// libcurl multi handle, so a burst of requests costs sockets, not threads.
//
//   auto req = WebRequest::Get("https://example.org/config.json");
//   req->Send();
//   co_await WaitForRequest(req);           // resumes in the frame after it is done
//   if (req->result() == WebResult::Success) Parse(req->text());
//
// A picture request (GetPicture) decodes its body on a decoding worker of the run, never on
// the main thread, and publishes the pixels with the rest of the outcome at a frame end:
//
//   auto req = WebRequest::GetPicture(url, PictureLimits{.maxWidth = 512, .maxHeight = 512});
//   req->Send();
//   co_await WaitForRequest(req);
//   if (req->result() == WebResult::Success) icon->sprite = req->picture()->ToSprite(name);
//
// Rules the game can observe:
// - Only http and https addresses are sent, and only printable ASCII without blanks; anything
//   else finishes with a ConnectionError and an error text, without touching the network.
//   Redirects are followed (a few at most) and only to http or https.
// - The worker writes into the request's private state; `isDone()` and every result read stay
//   as they were until the end of a frame (the runtime's subsystem frame end), when finished
//   requests are published, in the order they were sent. Within a frame the game therefore
//   sees one consistent picture, however the network timing falls.
// - A request still running when the run ends is cancelled: it reads as done with a
//   ConnectionError "cancelled". A request sent with no run at all finishes at once with an error.
// - Each failure (a cancellation at the run's end aside) writes one Warning to the engine log
//   when it is published, naming scheme, host, port and path only: the query string (which may
//   carry a key) and any user name or password never reach the log.
// - A picture request is limited to the picture's byte limit; a body that is not a picture,
//   or whose header gives a size over the limits, is refused before any pixel is decoded and
//   finishes with a DataProcessingError naming the reason. The bytes are dropped once decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/core/routine.h"
#include "platform/image/picture.h"

namespace engine {

enum class WebResult {
    InProgress,
    Success,
    ConnectionError,      // refused address, no connection, time-out, cancelled
    ProtocolError,        // the server answered with an HTTP status of 400 or more
    DataProcessingError,  // the body went past its size limit or could not be decoded
};

const char* ToString(WebResult result);

struct WebRequestOptions {
    double connectTimeoutSeconds = 10.0;
    double timeoutSeconds = 30.0;          // the whole transfer, redirects included
    std::size_t maxBodyBytes = 16u << 20;  // a longer body aborts with DataProcessingError
    int maxRedirects = 5;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
    struct Token {
        explicit Token() = default;
    };

public:
    static std::shared_ptr<WebRequest> Get(std::string url, WebRequestOptions options = {});
    // A GET whose body is a PNG or JPG picture, decoded off the main thread within `limits`
    // (which also cap the body: `maxBodyBytes` becomes `limits.maxBytes`).
    static std::shared_ptr<WebRequest> GetPicture(std::string url, PictureLimits limits,
                                                  WebRequestOptions options = {});

    // Settings are read when the request is sent; changing them later has no effect.
    WebRequestOptions& options() { return options_; }
    const std::string& url() const { return url_; }

    // Starts the transfer. A request is sent once; a second call does nothing.
    void Send();
    bool sent() const { return sent_; }

    // Published state: changes only at a frame boundary (see above).
    bool isDone() const { return done_; }
    WebResult result() const { return result_; }
    long responseCode() const { return responseCode_; }  // 0 when no answer came
    const std::string& error() const { return error_; }  // empty on Success
    const std::string& text() const { return body_; }
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }
    // A picture request's pixels once it succeeded; null otherwise and for other requests.
    const DecodedPicture* picture() const { return picture_.ok() ? &picture_ : nullptr; }
    bool isPictureRequest() const { return pictureLimits_.has_value(); }

    // Blocks the caller until the transfer has an outcome (or `maxSeconds` of wall time pass);
    // the outcome is still published at the end of the frame, as always. For simulated runs
    // only, where a frame takes no game time: waiting there makes the frame the answer shows
    // in the same on every machine. A front end on the real clock never calls it.
    bool WaitForTransfer(double maxSeconds) const;

    // The address as it may be logged: scheme, host, port and path, nothing else.
    static std::string LoggableUrl(std::string_view url);

    struct Transfer;  // worker-side state; defined in the .cpp

    WebRequest(Token, std::string url, WebRequestOptions options);  // only through Get
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

private:
    friend class WebRequestPump;
    void Publish();

    std::string url_;
    WebRequestOptions options_;
    std::optional<PictureLimits> pictureLimits_;
    bool sent_ = false;
    std::shared_ptr<Transfer> transfer_;

    bool done_ = false;
    WebResult result_ = WebResult::InProgress;
    long responseCode_ = 0;
    std::string error_;
    std::string body_;
    DecodedPicture picture_;
};

// `co_await WaitForRequest(req)`: over at once when the request is already done, otherwise the
// routine resumes in the first frame after the one whose end published it. A request that was
// never sent never finishes, so the wait would not end either.
struct WaitForRequest : WaitUntil {
    explicit WaitForRequest(std::shared_ptr<const WebRequest> request)
        : WaitUntil([r = std::move(request)] { return !r || r->isDone(); }) {}
};

}  // namespace engine
