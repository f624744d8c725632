// A dialog's hold on the paused game: taken when the dialog opens, given back once when it goes.
#pragma once

/// The pause of one dialog. The game-state history is shared and stepping back pops whatever lies
/// on top, so a dialog that stepped back on each of its ways out, or on closing over a pause that
/// another dialog made, would take the game past the state it opened over. A hold steps back only
/// for the pause it made itself, and only once.
class GamePause {
public:
    /// Whether the game is paused now.
    static bool IsPaused();

    /// Pauses the game for the dialog. The hold is this dialog's only when the game was not yet
    /// paused at `pausedBefore` (when the dialog was asked for); taking it again while it is held
    /// keeps it.
    void Take(bool pausedBefore);
    void Take() { Take(IsPaused()); }
    /// Gives the pause back: steps the game back once, when this hold made the pause and the game
    /// is still paused. Later calls do nothing until the hold is taken again.
    void Release();
    /// Forgets the hold and leaves the game paused, for a way out that keeps the pause.
    void Drop() { held_ = false; }
    bool Held() const { return held_; }

private:
    bool held_ = false;
};
