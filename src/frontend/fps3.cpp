// See fps3.h.
#include "frontend/fps3.h"

#include <cmath>

using namespace engine;

// Start launches an endless coroutine that rebuilds the readout's text, and LateUpdate copies it
// to the widget each frame.
void fps3::Start() {
    depth = 2;
    StartCoroutine(Measure());
}

Routine fps3::Measure() {
    for (;;) {
        while (Time::timeScale() != 1.0f) {
            label = "Pause";
            co_await WaitForSeconds(0.5);
        }
        co_await WaitForSeconds(0.1);
        // With no frame time yet the rate shows 0; a 0.02 s frame gives 50.
        const float frame = Time::unscaledDeltaTime();
        count = frame > 0 ? 1.0f / frame : 0.0f;
        // Halves go to the even neighbour (the default rounding mode).
        label = "FPS :" + std::to_string(static_cast<long long>(std::nearbyint(count)));
        co_await WaitForSeconds(0.5);
    }
}

void fps3::LateUpdate() {
    if (text) text->text = label;
}
