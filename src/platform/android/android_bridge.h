// A stand-in for the bridge to Android classes: the game creates objects of named classes
// with their argument-less constructor and calls their methods by name, as it would on a
// phone. Classes are registered here (the alert plug-in's stand-in by default), so the
// game's bridge code runs unchanged on the desktop, in `drive` and in tests.
//
// A missing class or method is not an error the game handles: it logs one line and gives
// back a neutral value. Every construction and call is recorded for tests to read. All of
// it is class-wide and returns to the default registry at each new run.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// An object living in the bridge; 0 is the null object.
struct AndroidObjectHandle {
    int id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const AndroidObjectHandle&) const = default;
};

// A method argument or result. monostate is "nothing" (void or a failed call).
using AndroidValue = std::variant<std::monostate, std::string, int, float, bool, AndroidObjectHandle>;

std::string Describe(const AndroidValue& value);

// An object of a registered class. Its class defines its methods when it is built.
class AndroidObject {
public:
    using Method = std::function<AndroidValue(const std::vector<AndroidValue>& args)>;

    explicit AndroidObject(std::string className) : className_(std::move(className)) {}
    virtual ~AndroidObject() = default;

    const std::string& className() const { return className_; }
    void DefineMethod(const std::string& name, Method method) { methods_[name] = std::move(method); }
    const Method* FindMethod(std::string_view name) const;

private:
    std::string className_;
    std::map<std::string, Method, std::less<>> methods_;
};

struct AndroidCall {
    std::string className;  // empty when the object did not exist
    std::string method;     // "<init>" for a construction
    std::vector<AndroidValue> args;
    bool found = false;  // false: missing class, object or method
};

class AndroidBridge {
public:
    using Factory = std::function<std::shared_ptr<AndroidObject>()>;

    static void RegisterClass(const std::string& name, Factory factory);
    static bool HasClass(std::string_view name);

    // A new object of the class, or the null handle when the class is missing.
    static AndroidObjectHandle NewObject(std::string_view className);
    static AndroidValue Call(AndroidObjectHandle object, std::string_view method,
                             const std::vector<AndroidValue>& args = {});
    static std::string ClassOf(AndroidObjectHandle object);  // empty for a dead or null handle
    // Drops the bridge's hold on the object (the garbage collector's part on a phone).
    static void Release(AndroidObjectHandle object);
    static std::size_t LiveObjectCount();

    // The running activity; it answers getApplicationContext.
    static AndroidObjectHandle CurrentActivity();

    static const std::vector<AndroidCall>& Calls();

    static constexpr const char* ActivityClass = "engine.host.HostActivity";
    static constexpr const char* ContextClass = "engine.host.HostApplicationContext";
};

// The stand-in for the maker's alert plug-in: "showAlertBox"(context, message) records the
// message, which a front end may show.
class NativePopupStandIn {
public:
    static constexpr const char* ClassName = "com.tark.pellam.tarknativepopup.TarkNativePopup";
    static const std::vector<std::string>& ShownMessages();
};

}  // namespace engine
