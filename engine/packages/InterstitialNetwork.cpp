/*
 * Runs a load and show cycle over one shared state. LoadInterstitial posts FinishLoad, which sets
 * ready or raises the failure; ShowInterstitial uses up ready and posts FinishShow, which raises
 * the opening events and posts the close. Each delayed step goes through Answer, so a Reset
 * cancels whatever is still pending.
 */
#include "engine/packages/InterstitialNetwork.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/packages/ServicePost.hpp"
#include "engine/packages/ServiceScript.hpp"

namespace engine {
namespace {

struct InterstitialState {
    bool initialized = false;
    bool loading = false;
    bool ready = false;
    bool showing = false;
    int loadRequests = 0;
    int shows = 0;
    // A Reset bumps it, so that answers posted before the reset are dropped.
    int generation = 0;
    Event<> ready_;
    Event<const std::string&> loadFailed;
    Event<> opened;
    Event<> clicked;
    Event<> showSucceeded;
    Event<const std::string&> showFailed;
    Event<> closed;
};

InterstitialState& S() {
    static InterstitialState state;
    return state;
}

// Posts fn for a later frame unless the service was reset in between.
void Answer(int frames, std::function<void()> fn) {
    // Taken when posting and compared when running: a step posted under generation 3 does nothing
    // if a Reset has made it 4 meanwhile.
    const int generation = S().generation;
    detail::PostAfterFrames(frames, [generation, fn = std::move(fn)] {
        if (S().generation == generation) fn();
    });
}

void FinishLoad() {
    InterstitialState& s = S();
    // Cleared before the events are raised, so a load-failed handler can call LoadInterstitial
    // again at once without being ignored.
    s.loading = false;
    if (s.initialized && ServiceScript::Current().interstitialReady) {
        s.ready = true;
        s.ready_();
    } else {
        s.loadFailed(s.initialized ? std::string("No fill") : std::string("Not initialized"));
    }
}

void FinishShow() {
    S().opened();
    S().showSucceeded();
    // At least one frame lies between opened and closed: a scripted count of 0 or less becomes 1.
    const int frames = std::max(1, ServiceScript::Current().interstitialShowFrames);
    Answer(frames, [] {
        // Lowered before closed is raised, so a handler that shows an already loaded interstitial
        // is not refused.
        S().showing = false;
        S().closed();
    });
}

}  // namespace

void InterstitialNetwork::ValidateIntegration() { Log::Info("InterstitialNetwork: integration is valid"); }

void InterstitialNetwork::Init(const std::string& appKey) {
    if (appKey.empty()) {
        Log::Error("InterstitialNetwork: no application key; the network stays uninitialised");
        return;
    }
    S().initialized = true;
}

bool InterstitialNetwork::isInitialized() { return S().initialized; }

void InterstitialNetwork::LoadInterstitial() {
    InterstitialState& s = S();
    ++s.loadRequests;
    // A request dropped here has still been counted, and it raises no event of its own.
    if (s.loading || s.ready) return;
    s.loading = true;
    Answer(1, FinishLoad);
}

bool InterstitialNetwork::IsInterstitialReady() { return S().ready; }

void InterstitialNetwork::ShowInterstitial() {
    InterstitialState& s = S();
    // A show during another show is refused too, with the same error text, even when the next
    // interstitial is already loaded.
    if (!s.ready || s.showing) {
        Answer(1, [] { S().showFailed("No interstitial loaded"); });
        return;
    }
    // Dropped at once, not at the close, so the next interstitial can be loaded while this one is
    // showing.
    s.ready = false;
    s.showing = true;
    ++s.shows;
    Answer(1, FinishShow);
}

bool InterstitialNetwork::isShowing() { return S().showing; }
int InterstitialNetwork::loadRequests() { return S().loadRequests; }
int InterstitialNetwork::shows() { return S().shows; }

Event<>& InterstitialNetwork::onInterstitialAdReadyEvent() { return S().ready_; }
Event<const std::string&>& InterstitialNetwork::onInterstitialAdLoadFailedEvent() { return S().loadFailed; }
Event<>& InterstitialNetwork::onInterstitialAdOpenedEvent() { return S().opened; }
Event<>& InterstitialNetwork::onInterstitialAdClickedEvent() { return S().clicked; }
Event<>& InterstitialNetwork::onInterstitialAdShowSucceededEvent() { return S().showSucceeded; }
Event<const std::string&>& InterstitialNetwork::onInterstitialAdShowFailedEvent() { return S().showFailed; }
Event<>& InterstitialNetwork::onInterstitialAdClosedEvent() { return S().closed; }

void InterstitialNetwork::Reset() {
    InterstitialState& s = S();
    // Raised, not zeroed: a restart at 0 could match the number held by an answer posted before an
    // earlier reset.
    const int generation = s.generation + 1;
    s.ready_.Clear();
    s.loadFailed.Clear();
    s.opened.Clear();
    s.clicked.Clear();
    s.showSucceeded.Clear();
    s.showFailed.Clear();
    s.closed.Clear();
    s.initialized = s.loading = s.ready = s.showing = false;
    s.loadRequests = s.shows = 0;
    s.generation = generation;
}

}  // namespace engine
