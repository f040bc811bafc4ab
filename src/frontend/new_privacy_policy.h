// The main menu's privacy notice: shown on the first visit only ("OnlyOnce"), with a button
// that opens the privacy-policy page.
#pragma once

#include "platform/engine.h"

class NewPrivacyPolicy : public engine::Behaviour {
public:
    void Start() override;
    void OpenPrivacyLink();
};
