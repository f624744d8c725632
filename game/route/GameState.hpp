// The four shared game states (outside a route, loading, driving, paused) and their history stack.
#pragma once

#include <vector>

class UIController;
class ZORVEKRigidbodyPause;
class NotStarted;
class OnLoading;
class OnGoing;
class OnPaused;

/// A shared game state. The four states are single objects compared by identity; the current one
/// is held by the game controller, whose setter calls Enter. The history is one static stack
/// shared by all states: Push, PushMe and Clear work on it whatever object they are called on.
class GameState {
public:
    static NotStarted* const NOT_STARTED;
    static OnLoading* const ON_LOADING;
    static OnGoing* const ON_GOING;
    static OnPaused* const ON_PAUSED;

    virtual ~GameState() = default;

    /// Puts the game into this state. Either argument may be null; the steps that need it are skipped.
    virtual void Enter(UIController* uiControl, ZORVEKRigidbodyPause* rigidbodyPause);
    /// The state to return to: with fewer than two states on the history this state itself,
    /// otherwise the top is popped and the new top returned (it stays on the history).
    virtual GameState* Back();

    /// Pushes `state` unless it already is the top.
    void Push(GameState* state);
    void PushMe() { Push(this); }
    void Clear();

    /// The class name of the state, for the developer log.
    virtual const char* ClassName() const = 0;

    /// The history from the bottom to the top.
    static const std::vector<GameState*>& History() { return _olds; }

protected:
    GameState() = default;
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    /// Sets the engine's time scale, only while the device has a network connection.
    static void SetTimeScale(float scale);
    static void Freeze(ZORVEKRigidbodyPause* rigidbodyPause);
    static void ShowDrivingControls(UIController* uiControl, bool show);

private:
    static std::vector<GameState*> _olds;
};

/// Outside a route (the menus).
class NotStarted final : public GameState {
public:
    void Enter(UIController* uiControl, ZORVEKRigidbodyPause* rigidbodyPause) override;
    const char* ClassName() const override { return "NotStarted"; }
};

/// A scene or track is loading. It never pushes itself, so Back returns the state before loading.
class OnLoading final : public GameState {
public:
    void Enter(UIController* uiControl, ZORVEKRigidbodyPause* rigidbodyPause) override;
    GameState* Back() override;
    const char* ClassName() const override { return "OnLoading"; }
};

/// The bus is being driven.
class OnGoing final : public GameState {
public:
    void Enter(UIController* uiControl, ZORVEKRigidbodyPause* rigidbodyPause) override;
    const char* ClassName() const override { return "OnGoing"; }
};

/// A menu or popup holds the game; the clock stands still.
class OnPaused final : public GameState {
public:
    void Enter(UIController* uiControl, ZORVEKRigidbodyPause* rigidbodyPause) override;
    const char* ClassName() const override { return "OnPaused"; }
};
