// Closing an advert that the game put over the screen, the way a person does: an
// interstitial once its close button comes up, a rewarded video by letting it run to its end.
// Tests that walk through menus and missions by taps meet interstitials (the packaged ads
// configuration is on): call this before a tap that an advert may cover.
#pragma once

#include <gtest/gtest.h>

#include "platform/kits/adnetworks/ad_kit.h"
#include "platform/ui/ui_query.h"
#include "support/runtime_fixture.h"

inline void CloseAdvert(TestRun& run) {
    using engine::adnet::AdKit;
    for (int frame = 0; frame < 60 * 20 && AdKit::Current(); ++frame) {
        auto up = AdKit::Current();
        if (up->closable) {
            auto r = engine::ui::Press("AdOverlay/AdPanel/AdCloseBtn");
            ASSERT_TRUE(r.delivered) << r.reason();
        }
        run.StepFrames(1);
    }
    ASSERT_FALSE(AdKit::Current()) << "an advert is still up after 20 s";
}
