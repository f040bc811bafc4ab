// What the game may learn about the device: model, name, operating system, memory,
// processor and graphics device.
//
// Read from the host once per run (/proc/meminfo, /proc/cpuinfo, uname). Simulated runs
// and tests install a fixed description instead (SystemInfo::SetOverride), so what the
// game decides from the memory size does not depend on the machine it runs on.
#pragma once

#include <string>

namespace engine {

enum class DeviceType { Unknown, Handheld, Console, Desktop };
enum class GraphicsDeviceType { Null, OpenGLCore, OpenGLES3, Vulkan };

const char* ToString(DeviceType type);
const char* ToString(GraphicsDeviceType type);

struct DeviceDescription {
    std::string deviceModel;
    std::string deviceName;
    DeviceType deviceType = DeviceType::Unknown;
    int graphicsDeviceID = 0;
    std::string graphicsDeviceName;
    GraphicsDeviceType graphicsDeviceType = GraphicsDeviceType::Null;
    std::string graphicsDeviceVendor;
    std::string graphicsDeviceVersion;
    int graphicsMemorySize = 0;  // MB
    int maxTextureSize = 0;
    std::string operatingSystem;
    int processorCount = 0;
    int processorFrequency = 0;  // MHz
    std::string processorType;
    int systemMemorySize = 0;  // MB

    // The machine this runs on, graphics left as the null device until a front end says
    // otherwise.
    static DeviceDescription FromHost();
    // A fixed description for deterministic runs.
    static DeviceDescription Deterministic();
};

class SystemInfo {
public:
    static const DeviceDescription& Current();
    // Until the next run (ClassStateRegistry::ResetAll) or ClearOverride.
    static void SetOverride(const DeviceDescription& description);
    static void ClearOverride();

    // The front end knows the real graphics device; it reports it here.
    static void SetGraphicsDevice(GraphicsDeviceType type, const std::string& name, const std::string& vendor,
                                  const std::string& version, int memoryMB, int maxTextureSize);

    static std::string deviceModel() { return Current().deviceModel; }
    static std::string deviceName() { return Current().deviceName; }
    static DeviceType deviceType() { return Current().deviceType; }
    static std::string graphicsDeviceName() { return Current().graphicsDeviceName; }
    static std::string operatingSystem() { return Current().operatingSystem; }
    static int processorCount() { return Current().processorCount; }
    static int systemMemorySize() { return Current().systemMemorySize; }
};

}  // namespace engine
