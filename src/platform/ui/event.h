// Listener lists for widgets and class-wide notices.
//
// A listener may add or remove listeners, or destroy the widget that owns the list, while it
// is being called. So an invocation walks a snapshot of the list: a listener added during the
// call is heard from the next invocation on, a listener removed during the call is not called
// any more, and the list's storage is kept alive by the walk itself, not by its owner.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Returns an id that RemoveListener takes; an empty function is refused (id 0).
    ListenerId AddListener(Listener listener) {
        if (!listener) return 0;
        auto e = std::make_shared<Entry>();
        e->id = ++state_->nextId;
        e->call = std::move(listener);
        state_->entries.push_back(std::move(e));
        return state_->nextId;
    }
    bool RemoveListener(ListenerId id) {
        auto& v = state_->entries;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->removed = true;
                v.erase(it);
                return true;
            }
        }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& e : state_->entries) e->removed = true;
        state_->entries.clear();
    }
    std::size_t listenerCount() const { return state_->entries.size(); }

    void Invoke(Args... args) {
        // Holding the state and the entries keeps them valid even if the owner goes away.
        std::shared_ptr<State> keep = state_;
        std::vector<std::shared_ptr<Entry>> snapshot = keep->entries;
        for (auto& e : snapshot) {
            if (e->removed) continue;
            e->call(args...);
        }
    }

private:
    struct Entry {
        ListenerId id = 0;
        Listener call;
        bool removed = false;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        ListenerId nextId = 0;
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
