/*
 * Keeps the application's facts and requests in one process-wide State that the static methods
 * read and write through S(). Nothing here acts on a value: Quit, for one, only raises a flag for
 * others to poll.
 */
#include "engine/core/Application.hpp"

namespace engine {
namespace {

struct State {
    bool quitRequested = false;
    bool focused = true;
    bool paused = false;
    std::filesystem::path dataPath;
    std::string language = "English";
    std::string culture = "en-US";
    int memoryMb = 4096;
    int targetFrameRate = -1;
    std::function<Application::Clock::time_point()> clock;
};

// Built on the first call, so it can be used even from another file's static initialisation.
State& S() {
    static State state;
    return state;
}

}  // namespace

void Application::Quit() { S().quitRequested = true; }
bool Application::isQuitRequested() { return S().quitRequested; }
bool Application::isFocused() { return S().focused; }
bool Application::isPaused() { return S().paused; }
void Application::SetFocused(bool focused) { S().focused = focused; }
void Application::SetPaused(bool paused) { S().paused = paused; }

// The reference points into the shared state, so a later SetPersistentDataPath or Reset changes
// what it reads; copy the path to keep it.
const std::filesystem::path& Application::persistentDataPath() { return S().dataPath; }
void Application::SetPersistentDataPath(std::filesystem::path path) { S().dataPath = std::move(path); }

const std::string& Application::systemLanguage() { return S().language; }
void Application::SetSystemLanguage(std::string language) { S().language = std::move(language); }
const std::string& Application::cultureName() { return S().culture; }
void Application::SetCultureName(std::string culture) { S().culture = std::move(culture); }
int Application::systemMemorySize() { return S().memoryMb; }
void Application::SetSystemMemorySize(int megabytes) { S().memoryMb = megabytes; }

Application::Clock::time_point Application::Now() { return S().clock ? S().clock() : Clock::now(); }
void Application::SetClock(std::function<Clock::time_point()> clock) { S().clock = std::move(clock); }

int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }

// Replaces everything at once, including a pending quit request, the storage folder and an
// injected clock, so values set earlier must be set again afterwards.
void Application::Reset() { S() = State{}; }

}  // namespace engine
