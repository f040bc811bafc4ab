// The bank cut scene and the switch to play. See cut_scene_script.h.
#include "mission/cut_scene_script.h"

#include "mission/level_index.h"

void CutSceneScript::Start() {
    if (!SingleTon()) return;
    SelectedLevel = LevelIndex::Stored();
    if (SelectedLevel != 0 || !OnCutscene)
        OnGamePlay();
    else
        StartCoroutine(PlayBankCut());
}

bool CutSceneScript::SingleTon() { return engine::ClaimSingleInstance(this, instance, engine::KeepAcrossLoads::No); }

engine::Routine CutSceneScript::PlayBankCut() {
    Show(BankCutscene, true);
    co_await engine::WaitForSeconds(CutTime);
    Show(BankCutscene, false);
    OnGamePlay();
    engine::Log::Info("CutSceneDone!");
}

void CutSceneScript::OnGamePlay() {
    Show(CutSceneObject, false);
    Show(GamePlayUI, true);
    Show(FadeImage2, true);
    if (FireButton) FireButton->transform()->setLocalScale({1, 1, 1});
    Show(LevelAssetGroup, true);
}

void CutSceneScript::OnSecondCamera() {
    // The camera lists are scene data; a level without its cameras switches nothing but
    // the fade, rather than reading past the lists.
    const auto level = static_cast<std::size_t>(SelectedLevel);
    if (SelectedLevel >= 0 && level < Camera1OfLevels.size())
        Show(Camera1OfLevels[level], false);
    else
        engine::Log::Warning("CutSceneScript: no first camera for level " + std::to_string(SelectedLevel));
    if (SelectedLevel >= 0 && level < Camera2OfLevels.size())
        Show(Camera2OfLevels[level], true);
    else
        engine::Log::Warning("CutSceneScript: no second camera for level " + std::to_string(SelectedLevel));
    Show(FadeImage, true);
}
