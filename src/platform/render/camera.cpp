// Main-camera lookup over the loaded scenes.
#include "platform/render/camera.h"

namespace engine {

Camera* Camera::main() {
    for (GameObject* g : GameObject::FindGameObjectsWithTag(kMainCameraTag))
        for (Camera* c : g->GetComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace engine
