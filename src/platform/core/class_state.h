// Class-wide state that returns to its initial value at every new run of the application.
//
// The game keeps much state class-wide (`instance`, counters, flags). Declaring it as
// `static inline engine::ClassState<T> name{initial};` registers it once; the runtime
// calls ResetAll() when a run starts (a test, a `drive` session), so no value leaks from
// one run into the next. Every such value lives on the main thread only.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

class ClassStateRegistry {
public:
    static void Register(std::function<void()> reset);
    static void ResetAll();
};

template <class T>
class ClassState {
public:
    explicit ClassState(T initial = T{}) : initial_(initial), value_(std::move(initial)) {
        ClassStateRegistry::Register([this] { value_ = initial_; });
    }
    ClassState(const ClassState&) = delete;
    ClassState& operator=(const ClassState&) = delete;

    ClassState& operator=(const T& v) {
        value_ = v;
        return *this;
    }
    ClassState& operator=(T&& v) {
        value_ = std::move(v);
        return *this;
    }
    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& get() { return value_; }
    const T& get() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

    ClassState& operator+=(const T& v) {
        value_ += v;
        return *this;
    }
    ClassState& operator-=(const T& v) {
        value_ -= v;
        return *this;
    }
    T operator++(int) {
        T old = value_;
        ++value_;
        return old;
    }
    ClassState& operator++() {
        ++value_;
        return *this;
    }
    T operator--(int) {
        T old = value_;
        --value_;
        return old;
    }
    ClassState& operator--() {
        --value_;
        return *this;
    }

private:
    T initial_;
    T value_;
};

}  // namespace engine
