// The camera's view switch. See camera_view.h.
#include "platform/kits/fps/camera_view.h"

namespace engine::fps {

void CameraView::Awake() { eye_ = transform()->localPosition(); }

void CameraView::SetThirdPerson(bool on) {
    thirdPerson = on;
    transform()->setLocalPosition(on ? eye_ + thirdPersonOffset : eye_);
}

}  // namespace engine::fps
