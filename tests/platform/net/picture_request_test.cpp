// Picture requests: the body decoded off the main thread and published with the outcome at a
// frame end; a body that is not a picture, or whose header is over the limits, fails with a
// DataProcessingError before any pixel is decoded; a body over the byte limit is not read.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "platform/net/web_request.h"
#include "support/encoded_picture.h"
#include "support/runtime_fixture.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// Four bytes a pixel, all 200. The cast comes first so that the whole product is computed in
// size_t and not in int.
std::string Png(int w, int h) {
    return picturetest::EncodePng(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 200));
}

// Three bytes a pixel here, against four for the PNG.
std::string Jpg(int w, int h) {
    return picturetest::EncodeJpg(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 3, 90), 80);
}

class PictureRequestTest : public RuntimeFixture {
protected:
    PictureRequestTest() {
        // One request per connection, so that an idle kept-alive socket does not hold stop() up in
        // the destructor.
        server_.set_keep_alive_max_count(1);
        // /cut.jpg keeps just the first 200 bytes of a valid JPG: it still starts like one, so it
        // fails as a bad JPG and not as an unknown format.
        const std::pair<const char*, std::string> files[] = {
            {"/icon.png", Png(5, 3)}, {"/photo.jpg", Jpg(40, 20)}, {"/wide.png", Png(300, 2)},
            {"/text.png", "not a picture at all"}, {"/cut.jpg", Jpg(40, 20).substr(0, 200)},
        };
        // Each handler copies its body, because this array is gone once the constructor returns.
        for (const auto& [path, body] : files)
            server_.Get(path, [body](const httplib::Request&, httplib::Response& res) {
                // The same type for every body, so the header gives no hint of the format.
                res.set_content(body, "application/octet-stream");
            });
        // Bound before the thread starts, so port_ is set before any test builds a Url.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() does nothing until the accept loop runs, so wait for it, at most 2000 sleeps of 1
        // ms.
        for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
    }
    ~PictureRequestTest() override {
        // Stopping first lets listen_after_bind() return; otherwise join() would wait forever.
        server_.stop();
        thread_.join();
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    bool StepUntilDone(const WebRequest& r) {
        return StepUntil([&r] { return r.isDone(); });
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

TEST_F(PictureRequestTest, DecodedPixelsOrTheReasonComeWithTheOutcome) {
    // /wide.png breaks the width limit alone: 300 is over 256, while its height of 2 fits.
    const PictureLimits limits{.maxBytes = 64 * 1024, .maxWidth = 256, .maxHeight = 256};
    struct Case {
        const char* path;
        PictureLimits limits;
        WebResult result;
        // Read for successful cases only.
        int width, height;
        // An empty string is found in any error text, so success rows pass that check whatever the
        // error says.
        const char* errorHas;
    } cases[] = {
        {"/icon.png", limits, WebResult::Success, 5, 3, ""},
        {"/photo.jpg", limits, WebResult::Success, 40, 20, ""},
        {"/wide.png", limits, WebResult::DataProcessingError, 0, 0, "300x2 is over the limit of 256x256"},
        {"/text.png", limits, WebResult::DataProcessingError, 0, 0, "not a PNG or JPG picture"},
        {"/cut.jpg", limits, WebResult::DataProcessingError, 0, 0, "bad JPG picture"},
        {"/photo.jpg", PictureLimits{.maxBytes = 100}, WebResult::DataProcessingError, 0, 0, "larger than the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = WebRequest::GetPicture(Url(c.path), c.limits);
        r->Send();
        ASSERT_TRUE(StepUntilDone(*r));
        EXPECT_EQ(r->result(), c.result) << r->error();
        EXPECT_NE(r->error().find(c.errorHas), std::string::npos) << r->error();
        EXPECT_TRUE(r->text().empty()) << "the bytes are dropped once decoded or refused";
        if (c.result == WebResult::Success) {
            ASSERT_NE(r->picture(), nullptr);
            EXPECT_EQ(r->picture()->texture->width, c.width);
            EXPECT_EQ(r->picture()->texture->height, c.height);
        } else {
            EXPECT_EQ(r->picture(), nullptr);
        }
    }
}

TEST_F(PictureRequestTest, PixelsAppearOnlyAtAFrameEndAndPlainRequestsHaveNone) {
    auto picture = WebRequest::GetPicture(Url("/photo.jpg"), PictureLimits{});
    // The same address as the picture request, so only the kind of request differs.
    auto plain = WebRequest::Get(Url("/photo.jpg"));
    picture->Send();
    plain->Send();
    // Both waits end without a frame being stepped, so a request that is not done below is held
    // back by publication, not by a slow transfer.
    ASSERT_TRUE(picture->WaitForTransfer(5.0));
    ASSERT_TRUE(plain->WaitForTransfer(5.0));
    EXPECT_FALSE(picture->isDone()) << "decoded, but not published before the frame ends";
    EXPECT_EQ(picture->picture(), nullptr);
    // One frame is enough, as both transfers are over.
    StepFrames(1);
    ASSERT_TRUE(picture->isDone());
    ASSERT_NE(picture->picture(), nullptr);
    EXPECT_TRUE(plain->isDone());
    EXPECT_EQ(plain->picture(), nullptr);
    EXPECT_FALSE(plain->text().empty());
}

}  // namespace
