// The runner's answers to the popups the game opens over a drive by itself: the empty tank and the game over.
#pragma once

#include <ostream>
#include <string>

/// Answers, through their own buttons, the popups that open over a drive without the runner asking
/// for them. When the tank runs dry it pays for the emergency refill when the cash covers the price
/// on the pay button, else it takes the advertisement (only when advertisements are ready), else it
/// gives the route up with the exit button; it confirms the refill the advertisement gave and the
/// game-over popup that the exit leads to, which ends the route. Each choice is printed with the
/// reason for it and the tank and cash after it. Call Step once after every engine frame.
class DrivePopupSteps {
public:
    explicit DrivePopupSteps(std::ostream& out);

    /// Whether an advertisement is ready when one is asked for (the runner's --ads).
    bool adsReady = true;

    void Step();
    /// Forgets the last route's answers, before the next route starts.
    void NewRoute();
    /// The route was ended from a popup: the run-out's exit, confirmed on the game-over popup.
    bool RouteLeft() const { return routeLeft_; }

    /// The amount a button's label asks for, read off its digits ("Pay\n(Rp 1005)" gives 1005,
    /// "Rp. 1.400" gives 1400); 0 when the label shows no amount.
    static int PriceOn(const std::string& label);

private:
    void AnswerRunOut();
    /// Presses the open popup's button for `languageKey`, printing the popup first; false without one.
    bool Press(const std::string& languageKey);
    void PrintTank(const char* how);

    std::ostream& out_;
    bool routeLeft_ = false;
};
