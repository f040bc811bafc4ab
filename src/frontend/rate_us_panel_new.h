// The five-star rating panel shown after some wins: four or five stars open the store
// page; every choice closes the panel and leads on to the level-complete panel.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

class RateUsPanelNew : public engine::Behaviour {
public:
    std::string email;  // the feedback address; the settings' one when left empty
    std::string subject;
    std::string body;
    std::vector<engine::Ref<engine::GameObject>> fillStars;  // five filled stars
    engine::Ref<engine::GameObject> yesBTN, noBTN;
    int totalStars = 0;

    void Awake() override;

    void Check_Star_Count(int n);
    void SendEmail();
    void SendEmail_Or_Open_PlayStore();

    // The feedback address as it is opened; empty (logged) when the three texts would not
    // make one sound mail link.
    std::string FeedbackMailAddress() const;
};
