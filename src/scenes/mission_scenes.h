// The short loader scene "SceneLoad" and the scene "bank" that it opens.
//
// "SceneLoad": the root "SceneLoad" (SceneLoad), "environment" (a view of the bank's
// street, switched on when the loader wakes, with "Main Camera") and under "LoaderCanvas"
// the hidden "loadingObject" ("LoadingText"). 15 seconds in it shows the loading picture,
// 2 seconds later it opens "bank".
// "bank": "BankExterior" ("Main Camera", "Vault", "Street"), and under "BankCanvas" the
// text "BankTitle" and the button "BankMenuBtn", which goes back to "MainMenu".
#pragma once

inline constexpr const char* kSceneLoadSceneName = "SceneLoad";
inline constexpr const char* kBankSceneName = "bank";

void BuildSceneLoadScene();
void BuildBankScene();
