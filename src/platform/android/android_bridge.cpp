/*
 * Keeps a registry of class factories and a table of live objects, and routes method calls to them
 * by name. NewObject runs a class's factory and files the result under a fresh id; Call finds the
 * object by that id, looks the method up and runs it, and Release drops the table entry. Each
 * construction and call is recorded whether or not it succeeds. All of it shares one BridgeState,
 * reached through State(), which starts with only the popup class registered and no objects.
 */
#include "platform/android/android_bridge.h"

#include "platform/core/class_state.h"
#include "platform/core/history.h"
#include "platform/core/log.h"
#include "platform/json/json.h"

namespace engine {
namespace {

// The activity and context handles stay null until CurrentActivity first runs. The objects map
// holds one shared owner per entry, so erasing an entry ends the object unless a running Call
// still holds it.
struct BridgeState {
    std::map<std::string, AndroidBridge::Factory, std::less<>> classes;
    std::map<int, std::shared_ptr<AndroidObject>> objects;
    int nextId = 1;
    std::vector<AndroidCall> calls;
    AndroidObjectHandle activity;
    AndroidObjectHandle context;
    std::vector<std::string> alerts;
};

BridgeState DefaultState();

// The static is built on first use, so the default registry is ready even if the first request
// comes during static initialisation.
ClassState<BridgeState>& State() {
    static ClassState<BridgeState> state{DefaultState()};
    return state;
}

// Ids only count up from 1 and are not handed out again after a release, so a stale handle cannot
// reach a newer object, and 0 stays free for null.
AndroidObjectHandle Adopt(std::shared_ptr<AndroidObject> object) {
    auto& s = State().get();
    AndroidObjectHandle handle{s.nextId++};
    s.objects[handle.id] = std::move(object);
    return handle;
}

std::shared_ptr<AndroidObject> MakePopupStandIn() {
    auto popup = std::make_shared<AndroidObject>(NativePopupStandIn::ClassName);
    // Both arguments must match in count and type: one argument, or a message passed as an int,
    // leaves the pointers null, and the call logs a warning and stores no alert.
    popup->DefineMethod("showAlertBox", [](const std::vector<AndroidValue>& args) -> AndroidValue {
        const auto* context = args.size() == 2 ? std::get_if<AndroidObjectHandle>(&args[0]) : nullptr;
        const auto* message = args.size() == 2 ? std::get_if<std::string>(&args[1]) : nullptr;
        if (!context || !message) {
            Log::Warning("AndroidBridge: showAlertBox expects (context, message)");
            return {};
        }
        AppendToHistory(State()->alerts, *message);
        Log::Info("AndroidBridge: alert \"" + *message + "\"");
        return {};
    });
    return popup;
}

BridgeState DefaultState() {
    BridgeState s;
    s.classes[NativePopupStandIn::ClassName] = MakePopupStandIn;
    return s;
}

}  // namespace

std::string Describe(const AndroidValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(const std::string& s) const { return Quoted(s); }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const { return std::to_string(v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(AndroidObjectHandle h) const { return "object#" + std::to_string(h.id); }
    };
    return std::visit(Visitor{}, value);
}

const AndroidObject::Method* AndroidObject::FindMethod(std::string_view name) const {
    auto it = methods_.find(name);
    return it == methods_.end() ? nullptr : &it->second;
}

void AndroidBridge::RegisterClass(const std::string& name, Factory factory) {
    State()->classes[name] = std::move(factory);
}

bool AndroidBridge::HasClass(std::string_view name) { return State()->classes.count(name) > 0; }

AndroidObjectHandle AndroidBridge::NewObject(std::string_view className) {
    auto& s = State().get();
    AndroidCall call{std::string(className), "<init>", {}, false};
    auto it = s.classes.find(className);
    // An empty factory would throw if called, so it counts as a missing class, as does a factory
    // that returns null.
    std::shared_ptr<AndroidObject> object = it != s.classes.end() && it->second ? it->second() : nullptr;
    if (!object) {
        AppendToHistory(s.calls, std::move(call));
        Log::Warning("AndroidBridge: no class " + Quoted(className));
        return {};
    }
    call.found = true;
    AppendToHistory(s.calls, std::move(call));
    return Adopt(std::move(object));
}

AndroidValue AndroidBridge::Call(AndroidObjectHandle object, std::string_view method,
                                 const std::vector<AndroidValue>& args) {
    // Held by value: the method may create or release objects while it runs.
    std::shared_ptr<AndroidObject> target;
    {
        auto& s = State().get();
        if (auto it = s.objects.find(object.id); it != s.objects.end()) target = it->second;
    }
    // For a dead handle the record keeps the method and arguments but has an empty class name. The
    // found flag turns true only once both object and method are known.
    AndroidCall call{target ? target->className() : std::string(), std::string(method), args, false};
    if (!target) {
        AppendToHistory(State()->calls, std::move(call));
        Log::Warning("AndroidBridge: call of " + Quoted(method) + " on a null or released object");
        return {};
    }
    const AndroidObject::Method* m = target->FindMethod(method);
    if (!m) {
        AppendToHistory(State()->calls, std::move(call));
        Log::Warning("AndroidBridge: class " + Quoted(target->className()) + " has no method " + Quoted(method));
        return {};
    }
    call.found = true;
    // Recorded before the method runs, so calls it makes in turn appear after it in the history.
    AppendToHistory(State()->calls, std::move(call));
    return (*m)(args);
}

std::string AndroidBridge::ClassOf(AndroidObjectHandle object) {
    auto& objects = State()->objects;
    auto it = objects.find(object.id);
    return it == objects.end() ? std::string() : it->second->className();
}

void AndroidBridge::Release(AndroidObjectHandle object) {
    auto& s = State().get();
    // Without this check CurrentActivity would go on returning a handle whose object is gone,
    // since it tests only the id.
    if (object == s.activity || object == s.context) return;  // the system owns these
    s.objects.erase(object.id);
}

std::size_t AndroidBridge::LiveObjectCount() { return State()->objects.size(); }

// Created on first request, context before activity: in a state with no objects yet they get ids 1
// and 2. Both then count in LiveObjectCount.
AndroidObjectHandle AndroidBridge::CurrentActivity() {
    auto& s = State().get();
    if (s.activity) return s.activity;
    s.context = Adopt(std::make_shared<AndroidObject>(ContextClass));
    auto activity = std::make_shared<AndroidObject>(ActivityClass);
    activity->DefineMethod("getApplicationContext",
                           [](const std::vector<AndroidValue>&) -> AndroidValue { return State()->context; });
    State()->activity = Adopt(std::move(activity));
    return State()->activity;
}

const std::vector<AndroidCall>& AndroidBridge::Calls() { return State()->calls; }

const std::vector<std::string>& NativePopupStandIn::ShownMessages() { return State()->alerts; }

}  // namespace engine
