// The bot's objective levels. See autoplay_objective.h.
#include "app/autoplay_objective.h"

#include <algorithm>
#include <ostream>

#include "mission/game_controller.h"
#include "mission/level_controller.h"
#include "platform/core/math.h"
#include "platform/kits/fps/characters.h"
#include "platform/kits/fps/player.h"
#include "platform/kits/touch/touch_input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/ui_query.h"
#include "state/game_configuration.h"

namespace squad {

using engine::GameObject;
using engine::Vector3;
using engine::touch::TouchInput;

namespace {

// Turns the panels on screen into a Step for the main bot, while Walk sets the touch axes itself.
// Level tests the loading, result, pause and objective panels in that order, and the first one
// showing decides the answer. The level number is picked up at the objective panel and used when
// the result is recorded.
constexpr double kReadResultSeconds = 1.5;
constexpr float kTurnDegreesPerSecond = 240.0f;
constexpr float kWalkWithin = 30.0f;  // degrees off the heading at which it walks on
constexpr const char* kCanvas = "GameplayCanvas/";
constexpr const char* kList = "Canvas/LevelSelectionPanel/ObjectiveLevelsPanel";

bool Shown(const std::string& path) {
    GameObject* g = engine::ui::Find(path, engine::ui::Scope::All);
    return g && g->activeInHierarchy();
}

}  // namespace

bool ObjectiveBot::TakeObjectiveMode(int results) {
    if (results < nextAt_) return false;
    // Counted from the current result, not from the old threshold: taking it at 3 sets 8, and
    // taking it late at 10 sets 15, with no catching up.
    nextAt_ = results + kEvery;
    return true;
}

std::optional<std::string> ObjectiveBot::List(bool shopTrip) const {
    if (!Shown(kList)) return std::nullopt;
    return std::string(kList) + (shopTrip ? "/ObjectiveBackBtn" : "/ObjectiveSelectBtn");
}

ObjectiveBot::Step ObjectiveBot::Level(double now) {
    const std::string c = kCanvas;
    Step step;
    if (Shown(c + "LoadingPanel")) return step;
    const bool won = Shown(c + "LevelCompletePanel");
    const bool lost = Shown(c + "LevelFailedPanel");
    if (won || lost) {
        // The panel stays up over many looks, so this flag lets the first one alone record the
        // result and start the reading time.
        if (!resultRecorded_) {
            resultRecorded_ = true;
            resultSeenAt_ = now;
            Record(won);
            step.result = true;
        }
        // The home button is offered on every look from here on, so a press that comes late or
        // fails is simply asked for again.
        if (now - resultSeenAt_ >= kReadResultSeconds)
            step.tap = c + (won ? "LevelCompletePanel/HomeBtn" : "LevelFailedPanel/HomeBtn");
        return step;
    }
    // No result panel shows now, so the next one counts as a new result.
    resultRecorded_ = false;
    if (Shown(c + "PausePanel")) {
        step.tap = c + "PausePanel/resumeBtn";
    } else if (Shown(c + "ObjectivePanel")) {
        // Read here, before play starts, because Record needs the number after the level has
        // ended.
        level_ = engine::PlayerPrefs::GetInt(GameConfiguration::SelectedLevelKey, 0);
        step.tap = c + "ObjectivePanel/OkBtn";
    } else {
        // Before the controls show, the level's cut scene runs.
        step.fight = Shown(c + "GamePlayUI");
    }
    return step;
}

bool ObjectiveBot::Walk(double frameSeconds) {
    LevelController* level = LevelController::instance->get();
    if (!level || level->levelType != LevelType::DestinationMode || !level->DestinationPoint ||
        !level->DestinationPoint->activeInHierarchy())
        return false;
    GameObject* camera = engine::ui::Find("Player/Main Camera", engine::ui::Scope::All);
    auto* look = camera ? camera->GetComponent<engine::fps::LookController>() : nullptr;
    if (!look) return false;
    Vector3 toward = level->DestinationPoint->transform()->position() - look->transform()->position();
    // Height is dropped so that the heading depends on the ground direction alone.
    toward.y = 0;
    // Standing on the point leaves no direction to normalize, so there is nothing to turn to.
    if (toward.magnitude() < 1e-3f) return false;
    const float want = engine::Quaternion::LookRotation(toward.normalized()).eulerAngles().y;
    // The signed shortest way round: from 350 to 10 degrees gives +20, not -340.
    const float yawError = engine::Mathf::DeltaAngle(look->transform()->eulerAngles().y, want);
    // Limits the turn by frame time: at 1/60 s it is at most 4 degrees, so an error of 20 takes
    // five frames.
    const float turn = std::clamp(yawError, -kTurnDegreesPerSecond * static_cast<float>(frameSeconds),
                                  kTurnDegreesPerSecond * static_cast<float>(frameSeconds));
    // The axis takes the turn in degrees over the sensitivity: 4 degrees at sensitivity 2 gives 2.
    // A sensitivity of zero gives no turn instead of a division by zero.
    TouchInput::SetAxis("Mouse X", look->sensitivityX != 0 ? turn / look->sensitivityX : 0.0f);
    TouchInput::SetAxis("Mouse Y", 0.0f);
    TouchInput::SetAxis("Horizontal", 0.0f);
    // Uses the error before this frame's turn. At 30 degrees or more the bot turns on the spot, so
    // it does not walk off in a wrong direction.
    TouchInput::SetAxis("Vertical", std::fabs(yawError) < kWalkWithin ? 1.0f : 0.0f);
    return true;
}

void ObjectiveBot::Record(bool won) {
    ++figures_.played;
    ++(won ? figures_.won : figures_.lost);
    // A missing or zero stored value still reports one open level.
    figures_.levelsOpen = std::max(1, engine::PlayerPrefs::GetInt(GameConfiguration::CompletedLevelsKey, 0));
    if (progress_) {
        *progress_ << "autoplay: objective level " << level_ << (won ? " won" : " lost") << ", " << figures_.levelsOpen
                   << " open, cash " << GameConfiguration::getTotalCash() << '\n';
        progress_->flush();
    }
}

}  // namespace squad
