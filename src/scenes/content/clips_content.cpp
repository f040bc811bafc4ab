// Reading and checking the clip list. See clips_content.h.
#include "scenes/content/clips_content.h"

#include <set>

using engine::Json;

namespace {

ClipContent ParseClip(const ContentReader& r, const Json& v, const std::string& entry) {
    r.Object(v, entry);
    ClipContent c;
    c.name = r.String(v, "name", entry);
    // A clip of no length would end before it is heard; an hour is past any sound the game has.
    c.length = r.Number(v, "length", entry, 0.001, 3600);
    return c;
}

}  // namespace

ClipsContent ParseClipsContent(std::string_view text, const std::string& file) {
    const ContentReader r(file);
    const Json doc = r.Document(text);
    ClipsContent out;
    out.click = ParseClip(r, r.Object(doc, "click", "document"), "click");
    const Json& clips = r.Array(doc, "clips", "document", ContentReader::Size::Any);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const std::string entry = r.At("clips", i);
        ClipContent c = ParseClip(r, clips[i], entry);
        // The sound manager takes the first of two same-named clips; a second one would never play.
        if (!seen.insert(c.name).second) r.Fail(entry, "clip \"" + c.name + "\" is listed twice");
        out.clips.push_back(std::move(c));
    }
    return out;
}

ContentResult<ClipsContent> ReadClipsContent(const std::string& file, std::string_view text) {
    return CatchContent([&] { return ParseClipsContent(text, file); });
}

ClipsContent LoadClipsContent() { return ParseClipsContent(ContentReader(kClipsFile).LoadText(), kClipsFile); }
