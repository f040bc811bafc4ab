// Random background and tip, from the engine's seeded source so a simulated run repeats.
#include "frontend/loading.h"

using namespace engine;

void Loading::Start() {
    // The scene must give at least one of each; an empty list is a scene fault, reported
    // and skipped rather than read past its end.
    if (loadingBackGrounds.empty()) {
        Log::Warning("Loading: no loading backgrounds on " + gameObject()->name());
    } else {
        int i = Random::Range(0, static_cast<int>(loadingBackGrounds.size()));
        if (loadingImageComponent) loadingImageComponent->sprite = loadingBackGrounds[static_cast<std::size_t>(i)];
    }
    if (AllTips.empty()) {
        Log::Warning("Loading: no tips on " + gameObject()->name());
        if (TextforTips) TextforTips->text.clear();
    } else {
        int i = Random::Range(0, static_cast<int>(AllTips.size()));
        if (TextforTips) TextforTips->text = AllTips[static_cast<std::size_t>(i)];
    }
}
