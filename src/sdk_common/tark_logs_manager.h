// The services' debug logger: one switch and one format for every line of the ads,
// cross-promotion, analytics and sound services:
//   "TarkLogsManager: " + the source object's class name + ": " + text
// written to the engine log only while the scene's `_DebugLog` is on. With no logger in the
// loaded scenes, logging is off.
//
// The class name is the one the source declares, never a compiler-mangled type name: pass
// any object whose type has either a `ClassName()` member (virtual where subclasses should
// report their own name) or a `static constexpr const char* kClassName`. The name is that of
// the object passed, which need not be the caller's own class.
#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include "platform/engine.h"

template <class T>
concept TarkNamedByMember = requires(const T& t) {
    { t.ClassName() } -> std::convertible_to<std::string_view>;
};
template <class T>
concept TarkNamedByConstant = requires {
    { T::kClassName } -> std::convertible_to<std::string_view>;
};

class TarkLogsManager : public engine::Behaviour {
public:
    static constexpr const char* kClassName = "TarkLogsManager";

    bool _DebugLog = false;

    // The current logger, found among the loaded scenes on first use (and then kept across
    // scene loads); null when there is none.
    static TarkLogsManager* instance();

    template <class T>
    static void DebugLog(const T& source, std::string_view text) {
        DebugLogNamed(SourceName(source), text);
    }
    template <class T>
    static void DebugLogError(const T& source, std::string_view text) {
        DebugLogErrorNamed(SourceName(source), text);
    }
    template <class T>
    static void DebugLog(const T* source, std::string_view text) {
        if (source) DebugLog(*source, text);
    }
    template <class T>
    static void DebugLogError(const T* source, std::string_view text) {
        if (source) DebugLogError(*source, text);
    }

    // For callers with no object at hand (class-wide operations): the class name itself.
    static void DebugLogNamed(std::string_view className, std::string_view text);
    static void DebugLogErrorNamed(std::string_view className, std::string_view text);

    // The full line, as written.
    static std::string FormatLine(std::string_view className, std::string_view text);

    static inline engine::ClassState<engine::Ref<TarkLogsManager>> _instance{};

private:
    template <class T>
    static std::string_view SourceName(const T& source) {
        static_assert(TarkNamedByMember<T> || TarkNamedByConstant<T>,
                      "a log source declares ClassName() or kClassName");
        if constexpr (TarkNamedByMember<T>)
            return source.ClassName();
        else
            return T::kClassName;
    }
    static bool Enabled();
};
