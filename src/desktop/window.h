// The desktop window: an SDL2 window with an OpenGL 3.3 core context and Dear ImGui on it.
// ImGui is only the 2D painter here (the UI model is drawn through its draw lists); the 3D
// world is drawn with plain OpenGL before it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace squad::desktop {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Squad";
};

// Pixels read back from the frame just drawn, RGBA8, rows top to bottom.
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window; false with `error` set when there is no display or no OpenGL 3.3.
    bool Open(const WindowOptions& options, std::string* error);
    bool open() const { return window_ != nullptr; }

    // Every pending event to `handle` (ImGui sees them first, for the developer overlay).
    void PollEvents(const std::function<void(const SDL_Event&)>& handle);
    // Starts a frame: ImGui's new frame and the drawable size for this frame.
    void BeginFrame();
    // Finishes ImGui's drawing into the back buffer (the world was drawn before).
    void RenderOverlay();
    void Present();
    FramePixels ReadPixels() const;

    int width() const { return width_; }  // drawable pixels
    int height() const { return height_; }
    SDL_Window* handle() const { return window_; }
    void SetMouseCaptured(bool captured);
    bool mouseCaptured() const { return captured_; }

private:
    void Close();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool imgui_ = false;
    bool captured_ = false;
    int width_ = 0;
    int height_ = 0;
};

// Writes `pixels` as a PNG file; false with `error` set when the file cannot be written.
bool WritePng(const std::string& path, const FramePixels& pixels, std::string* error);

}  // namespace squad::desktop
