// `squad drive` command lines from fuzzed text: each input is up to kMaxLines lines handled
// by one fresh session, so a boot followed by commands reaches the handlers. Every line must
// be answered with a JSON object carrying "ok"; a crash, a sanitizer report or an answer
// that cannot be written is a fault.
//
// The fuzzer must not touch anything outside the process: boots that ask for the disk store
// or set a setting naming a folder, a server or an address are refused here, before the
// session sees them, and the base settings point at no configuration server.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <stdlib.h>

#include "app/drive.h"
#include "platform/core/log.h"

namespace {

constexpr int kMaxLines = 24;

bool Touches(std::string key) {
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    for (std::string_view word : {"dir", "server", "domain", "url", "mail"})
        if (key.find(word) != std::string::npos) return true;
    return false;
}

// The real boot, unless it would write to disk or reach outside the machine.
squad::DriveAnswer SandboxedBoot(const squad::DriveHandler& boot, squad::DriveSession& s, squad::DriveArgs& args) {
    const engine::Json& o = args.object();
    if (o.contains("store") && !(o["store"].is_string() && o["store"] == "memory"))
        return squad::DriveAnswer::Fail("fuzz: only the memory store");
    if (o.contains("settings") && o["settings"].is_object())
        for (const auto& [key, value] : o["settings"].items())
            if (Touches(key)) return squad::DriveAnswer::Fail("fuzz: setting not fuzzed");
    return boot(s, args);
}

squad::DriveRegistry MakeRegistry() {
    squad::DriveRegistry r = squad::DefaultDriveRegistry();
    squad::DriveCommand boot = *r.Find("boot");
    squad::DriveHandler real = boot.handler;
    boot.handler = [real](squad::DriveSession& s, squad::DriveArgs& a) { return SandboxedBoot(real, s, a); };
    r.Add(std::move(boot));
    return r;
}

squad::DriveOptions MakeOptions() {
    squad::DriveOptions o;
    // A scratch folder of its own, in case a run writes beside its store.
    char dir[] = "/tmp/squad-fuzz-XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    o.source.overrides = {"domain=NONE", std::string("dataDir=") + dir};
    auto loaded = engine::LoadSettingsText("{}", "fuzz", o.source.overrides);
    if (!loaded.ok()) std::abort();
    o.settings = *loaded.settings;
    return o;
}

const squad::DriveRegistry* gRegistry = nullptr;
const squad::DriveOptions* gOptions = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    gRegistry = new squad::DriveRegistry(MakeRegistry());
    gOptions = new squad::DriveOptions(MakeOptions());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    squad::DriveSession session(*gOptions, *gRegistry);
    for (int n = 0; n < kMaxLines && !rest.empty() && !session.finished(); ++n) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (auto answer = session.Handle(line)) {
            if (!answer->is_object() || !answer->contains("ok")) std::abort();
            (void)squad::AnswerLine(*answer);
        }
    }
    session.EndRun();
    engine::Log::ClearCapture();
    return 0;
}
