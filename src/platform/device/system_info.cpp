/*
 * Builds a description of the device and holds it in one per-run slot that the getters read. The
 * slot starts empty; Current fills it from the host on first use, unless SetOverride has already
 * put a description there. The host reader takes text from system files through small parsers that
 * turn missing data into an empty string or 0, so a file that can't be read doesn't stop the run.
 */
#include "platform/device/system_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/core/class_state.h"

namespace engine {
namespace {

ClassState<std::optional<DeviceDescription>>& State() {
    static ClassState<std::optional<DeviceDescription>> state{};
    return state;
}

// Text of nothing but whitespace returns early, because substr with npos as its start would throw.
std::string Trim(std::string s) {
    auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// A file that can't be opened leaves the line empty, which FromHost takes as its cue for a
// fallback model.
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return Trim(line);
}

// The value after "label:" on the first line of `path` that starts with `label`.
std::string FieldOf(const char* path, const std::string& label) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // rfind from position 0 matches only at the line's start. The label needs no colon or
        // padding: "model name" finds "model name : X" and yields "X".
        if (line.rfind(label, 0) == 0) {
            auto colon = line.find(':');
            if (colon != std::string::npos) return Trim(line.substr(colon + 1));
        }
    }
    return {};
}

// Reads digits up to the first other character, so "16384000 kB" gives 16384000 and "2400.5" gives
// 2400. Text without a leading digit gives 0.
int LeadingInt(const std::string& s) {
    long long v = 0;
    bool any = false;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        any = true;
        // Stopping here keeps v far from overflowing; the clamp to 2,000,000,000 below then makes
        // the cast to int fit.
        if (v > 1'000'000'000'000LL) break;
    }
    return any ? static_cast<int>(v > 2'000'000'000LL ? 2'000'000'000LL : v) : 0;
}

}  // namespace

const char* ToString(DeviceType type) {
    switch (type) {
        case DeviceType::Unknown: return "Unknown";
        case DeviceType::Handheld: return "Handheld";
        case DeviceType::Console: return "Console";
        case DeviceType::Desktop: return "Desktop";
    }
    return "Unknown";
}

const char* ToString(GraphicsDeviceType type) {
    switch (type) {
        case GraphicsDeviceType::Null: return "Null";
        case GraphicsDeviceType::OpenGLCore: return "OpenGLCore";
        case GraphicsDeviceType::OpenGLES3: return "OpenGLES3";
        case GraphicsDeviceType::Vulkan: return "Vulkan";
    }
    return "Null";
}

DeviceDescription DeviceDescription::FromHost() {
    DeviceDescription d;
    d.deviceModel = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (d.deviceModel.empty()) d.deviceModel = "PC";
    // The zeroed buffer and the one byte held back keep the name terminated even if it is cut
    // short.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) d.deviceName = host;
    d.deviceType = DeviceType::Desktop;
    d.graphicsDeviceName = "Null Device";
    d.graphicsDeviceType = GraphicsDeviceType::Null;
    utsname u{};
    if (uname(&u) == 0) d.operatingSystem = std::string(u.sysname) + " " + u.release + " " + u.machine;
    // The standard library may report 0 here when the count is unknown.
    d.processorCount = static_cast<int>(std::thread::hardware_concurrency());
    d.processorType = FieldOf("/proc/cpuinfo", "model name");
    d.processorFrequency = LeadingInt(FieldOf("/proc/cpuinfo", "cpu MHz"));
    // MemTotal is in kB.
    d.systemMemorySize = LeadingInt(FieldOf("/proc/meminfo", "MemTotal")) / 1024;
    return d;
}

DeviceDescription DeviceDescription::Deterministic() {
    DeviceDescription d;
    d.deviceModel = "Simulated Device";
    d.deviceName = "simulated";
    d.deviceType = DeviceType::Handheld;
    d.graphicsDeviceName = "Null Device";
    d.graphicsDeviceType = GraphicsDeviceType::Null;
    d.operatingSystem = "Simulated OS 1.0";
    d.processorCount = 4;
    d.processorFrequency = 2000;
    d.processorType = "Simulated CPU";
    d.systemMemorySize = 4096;
    return d;
}

const DeviceDescription& SystemInfo::Current() {
    auto& s = State().get();
    // The host is read only while the slot is empty, so after ClearOverride the next call reads it
    // again.
    if (!s) s = DeviceDescription::FromHost();
    return *s;
}

void SystemInfo::SetOverride(const DeviceDescription& description) { State() = description; }
void SystemInfo::ClearOverride() { State() = std::nullopt; }

void SystemInfo::SetGraphicsDevice(GraphicsDeviceType type, const std::string& name, const std::string& vendor,
                                   const std::string& version, int memoryMB, int maxTextureSize) {
    // Fills the slot if it is empty, so the dereference below is valid. Only graphics fields
    // change; the rest of the host description or override stays.
    Current();
    auto& d = *State().get();
    d.graphicsDeviceType = type;
    d.graphicsDeviceName = name;
    d.graphicsDeviceVendor = vendor;
    d.graphicsDeviceVersion = version;
    d.graphicsMemorySize = memoryMB;
    d.maxTextureSize = maxTextureSize;
}

}  // namespace engine
