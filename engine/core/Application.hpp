// The application as the game sees it: quitting, focus, storage folder and device facts.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

/// Static facts and requests. The engine resets them when it starts; tests and the runner set the
/// device facts.
class Application {
public:
    using Clock = std::chrono::system_clock;

    /// Asks to quit: at the end of this frame every active behaviour gets OnApplicationQuit, stored
    /// settings are saved and the runner's loop stops.
    static void Quit();
    static bool isQuitRequested();
    static bool isFocused();
    static bool isPaused();

    /// The storage folder (custom files and stored settings live below it).
    static const std::filesystem::path& persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);

    /// Device language as a name ("English" by default).
    static const std::string& systemLanguage();
    static void SetSystemLanguage(std::string language);
    /// Device culture name ("en-US" by default).
    static const std::string& cultureName();
    static void SetCultureName(std::string culture);
    /// Device memory in MB (4096 by default).
    static int systemMemorySize();
    static void SetSystemMemorySize(int megabytes);

    /// Current date and time; from the system clock unless a clock is injected.
    static Clock::time_point Now();
    /// Injects the clock (empty restores the system clock).
    static void SetClock(std::function<Clock::time_point()> clock);

    /// Recorded only; the runner may pace to it. -1 means the platform default.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    /// Back to the defaults above (called by the engine).
    static void Reset();

private:
    friend class Engine;
    static void SetFocused(bool focused);
    static void SetPaused(bool paused);
};

}  // namespace engine
