// See script_to_close.h.
#include "frontend/script_to_close.h"

using namespace engine;

// Closes panels on a timer: one behaviour waits in a coroutine begun once, the other adds up frame
// time from zero after each enabling.
void ScriptToClose::Start() { StartCoroutine(Close()); }

Routine ScriptToClose::Close() {
    co_await WaitForSeconds(time);
    if (offpanel) {
        if (panel) panel->SetActive(false);
        co_return;
    }
    Transform* parent = transform()->parent();
    if (parent) {
        parent->gameObject()->SetActive(false);
        if (parent->childCount() > 1) parent->GetChild(1)->gameObject()->SetActive(true);
    }
    // Its own flag goes off too, so showing the parent again does not bring this object back.
    gameObject()->SetActive(false);
}

void scriptToClose::OnEnable() {
    Time::setTimeScale(1.0f);
    currentTime = 0;
    if (!USeEnable) timeMax = kDefaultTimeMax;
}

void scriptToClose::Update() {
    currentTime += Time::deltaTime();
    if (currentTime > timeMax) gameObject()->SetActive(false);
}
