// Frame time as the game sees it. The runtime fills it at the start of every frame from its
// Clock; game code only reads it (and sets timeScale).
#pragma once

namespace engine {

class Time {
public:
    static float deltaTime();  // scaled, capped; fixedDeltaTime inside FixedUpdate
    static float unscaledDeltaTime();
    static float time();  // game time since the run started
    static float unscaledTime();
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float fixedTime();
    static float timeScale();
    static void setTimeScale(float scale);  // negative values are refused (logged), kept at 0
    static int frameCount();
    static float realtimeSinceStartup() { return unscaledTime(); }

    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 0.333f;
    static constexpr int kMaxFixedStepsPerFrame = 17;  // 0.333 s of catch-up at most
};

}  // namespace engine
