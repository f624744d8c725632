#include "engine/tween/Tweens.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"

namespace engine {

namespace {

std::vector<std::shared_ptr<Tween>>& Running() {
    static std::vector<std::shared_ptr<Tween>> running;
    return running;
}

}  // namespace

/// Lives inside the step installed on one engine: the engine drops the step, and with it the session,
/// when it is destroyed, which is how the tweens learn that their engine is gone.
struct Tweens::Session {
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() { Tweens::Clear(); }

    static std::weak_ptr<Session>& Current() {
        static std::weak_ptr<Session> current;
        return current;
    }
};

void Tweens::Init() { EnsureSession(); }

void Tweens::EnsureSession() {
    if (!Session::Current().expired() || !Engine::HasCurrent()) return;
    // Tweens left from before this engine belong to no frame loop any more.
    Clear();
    auto session = std::make_shared<Session>();
    Session::Current() = session;
    Engine::Current().SetTweenStep([session] {
        (void)session;
        Tweens::Step();
    });
}

void Tweens::Add(const std::shared_ptr<Tween>& tween) {
    EnsureSession();
    Running().push_back(tween);
}

std::shared_ptr<Sequence> Tweens::CreateSequence() {
    auto sequence = std::make_shared<Sequence>();
    Add(sequence);
    return sequence;
}

void Tweens::Step() {
    auto& running = Running();
    const float scaled = Time::deltaTime();
    const float real = Time::unscaledDeltaTime();
    // Tweens made by callbacks are appended behind `count` and start next frame; indices stay valid
    // because nothing is removed until the walk is over.
    const std::size_t count = running.size();
    for (std::size_t i = 0; i < count && i < running.size(); ++i) {
        std::shared_ptr<Tween> tween = running[i];
        if (!tween->IsActive() || tween->inSequence_) continue;
        tween->Advance(tween->ignoreTimeScale() ? real : scaled);
    }
    std::erase_if(running, [](const std::shared_ptr<Tween>& t) { return !t->IsActive() || t->inSequence_; });
}

void Tweens::Clear() {
    // Moved out first: dropping a tween's callbacks may release objects whose destructors make tweens.
    std::vector<std::shared_ptr<Tween>> dropped;
    dropped.swap(Running());
    for (auto& tween : dropped) tween->active_ = false;
}

int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    std::vector<std::shared_ptr<Tween>> matches;
    for (const auto& tween : Running()) {
        if (tween->IsActive() && !tween->inSequence_ && tween->HasTarget(target)) matches.push_back(tween);
    }
    for (auto& tween : matches) tween->Kill(complete);
    return static_cast<int>(matches.size());
}

int Tweens::KillAll(bool complete) {
    std::vector<std::shared_ptr<Tween>> matches;
    for (const auto& tween : Running()) {
        if (tween->IsActive() && !tween->inSequence_) matches.push_back(tween);
    }
    for (auto& tween : matches) tween->Kill(complete);
    return static_cast<int>(matches.size());
}

std::size_t Tweens::ActiveCount() {
    return static_cast<std::size_t>(std::count_if(Running().begin(), Running().end(), [](const auto& t) {
        return t->IsActive() && !t->inSequence_;
    }));
}

}  // namespace engine
