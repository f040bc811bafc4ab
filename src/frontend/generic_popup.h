// The shared message popup: one persistent instance shows a short "success" or "failed"
// message for 3 seconds of game time, in every scene.
//
// The cross-promotion client, whose icons the popup hides, may not exist; the call is skipped
// then.
#pragma once

#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/ui/widgets.h"

class GenericPopup : public engine::Behaviour {
public:
    static constexpr const char* kClassName = "GenericPopup";
    static constexpr float kPopupSeconds = 3.0f;

    // Scene data.
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::GameObject> genericPopup;
    std::string sceneName;

    // The popup that woke first in this run; null before that (and the callers skip).
    static GenericPopup* Instance();

    void Awake() override;

    void SetMessageText(const std::string& type, const std::string& msg);
    void CheckCurrentScene();
    void DelayForPopupDisable();
    void ShowIcon();

    static inline engine::ClassState<engine::Ref<GenericPopup>> _instance{};

};
