// Scenes and the build list. A scene is built by a builder function that creates its
// objects; LoadScene by name or build position completes at the end of the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SceneEntry {
    std::string name;
    std::function<void()> build;  // creates the scene's objects; may throw ContentError
};

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    bool isValid() const { return buildIndex >= 0; }
};

// A background load: completes at the end of the frame like LoadScene; progress reads 0.9
// until then, as the game's loading bars expect.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0.0f;
    bool allowSceneActivation = true;
};

// A content file or scene description that is wrong. Thrown only by scene builders and
// content loaders, and caught by the runtime, which stops the run with this message.
struct ContentError {
    std::string message;
};

class SceneManager {
public:
    static int sceneCountInBuildSettings();
    static SceneInfo GetActiveScene();
    static std::string GetSceneNameByBuildIndex(int index);
    static int GetBuildIndexByName(std::string_view name);
    // Unknown names and positions are refused with a log line; the current scene stays.
    static bool LoadScene(std::string_view name);
    static bool LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
};

}  // namespace engine
