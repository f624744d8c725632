// The popups of the custom livery and horn tabs: the fee (money or an advertisement) and a refused file.
#pragma once

#include <functional>

/// Both tabs offer the same two ways to pay and refuse an unusable file the same way.
class PaymentPopup {
public:
    /// The fee popup titled by the language text of `titleKey`: a money button and an
    /// advertisement button with the play icon.
    static void Send(const char* titleKey, std::function<void()> payWithMoney, std::function<void()> watchAd);
    /// Tells the player that the picked file cannot be used ("warning_customfile_refused").
    static void Refused();
    /// Tells the player that the copy could not be written, so nothing was applied
    /// ("warning_customfile_notsaved").
    static void NotSaved();
};
