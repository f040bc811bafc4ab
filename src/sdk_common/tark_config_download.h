// What the services' configuration downloads (ads, analytics) share: the request address
// with its cache-defeating number, the request's limits and its wait, the border every
// downloaded document passes, and the last good copy kept in the data folder.
//
// A download runs as a routine of the service that asked for it and never stalls a frame;
// its time-out is the configTimeoutSeconds setting (1..120 s), after which the request
// counts as a network failure. The last good copy is written to a temporary file, synced
// and renamed, so a cut-off write never replaces a good copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/class_state.h"
#include "platform/core/routine.h"
#include "platform/json/json.h"
#include "platform/net/web_request.h"

using OnPopulateTarkAdsParm = std::function<void()>;

// A class-wide listener list (a configuration is ready): handlers run in the order they were added.
class PopulateEvent {
public:
    std::uint64_t Add(OnPopulateTarkAdsParm handler);
    void Remove(std::uint64_t id);
    void Raise() const;
    std::size_t count() const { return handlers_.size(); }

private:
    std::vector<std::pair<std::uint64_t, OnPopulateTarkAdsParm>> handlers_;
    std::uint64_t next_ = 0;
};

class TarkConfigDownload {
public:
    // A configuration document is a few kilobytes; anything near this is not one.
    static constexpr std::size_t kMaxBodyBytes = 256 * 1024;
    static constexpr int kMaxDepth = 16;

    // `base` + `path` + `packageName` + ".json?random=" + the number in its default text form.
    static std::string RequestUrl(const std::string& base, const std::string& path, const std::string& packageName,
                                  double random);
    // A number from 0 to 100 from a source of its own, so that asking for a document never
    // moves the game's random sequence (and simulated runs stay deterministic).
    static std::string RandomNumberText();

    // Time-outs from the settings and the body limit above.
    static engine::WebRequestOptions RequestOptions();
    // Sends the request and waits for it. A simulated run (tests, drive, autoplay) gets its
    // answer in the frame after the request, however fast the machine steps; on the real
    // clock the frames run on while it travels.
    static engine::Routine SendAndWait(std::shared_ptr<engine::WebRequest> request);

    // The border: size and depth limits, then an object at the top.
    static engine::JsonParseResult ParseDocument(std::string_view text);
};

// One service's last good document, beside the preference store when it is on disk (tests
// and drive may name a folder instead); none is kept for an in-memory store.
class TarkLastGoodDocument {
public:
    // `fileName` inside the folder; `owner` is the class name its error lines carry.
    TarkLastGoodDocument(std::string fileName, std::string owner);

    std::optional<std::filesystem::path> Path() const;
    bool Save(const std::string& text) const;
    // The kept text, when there is one no larger than a document may be.
    std::optional<std::string> Load() const;
    const std::string& fileName() const { return fileName_; }

    static inline engine::ClassState<std::filesystem::path> directory{};

private:
    std::string fileName_;
    std::string owner_;
};
