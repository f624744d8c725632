/*
 * Plays the part of an ad network inside the process, with one MREC banner and one app-open ad
 * held in a single static state. Requests change flags at once, while their answers are posted to
 * a later frame, where ServiceScript decides whether a load succeeds and events report the
 * outcome. An MREC goes through initialise, create, load and show in that order; an app-open ad is
 * used up by each show and must be loaded again. Reset starts a new generation, which silences
 * answers still waiting from the previous one.
 */
#include "engine/packages/BannerNetwork.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/packages/ServicePost.hpp"
#include "engine/packages/ServiceScript.hpp"

namespace engine {
namespace {

struct BannerState {
    bool initialized = false;
    bool initializing = false;
    // The one MREC unit.
    std::string mrecUnit;
    bool mrecCreated = false;
    bool mrecLoaded = false;
    bool mrecShowing = false;
    bool mrecRefreshing = false;
    MRecPosition position = MRecPosition::BottomRight;
    // The one app-open unit.
    std::string appOpenUnit;
    bool appOpenLoading = false;
    bool appOpenReady = false;
    bool appOpenShowing = false;
    int appOpenLoadRequests = 0;
    int appOpenShows = 0;
    // Raised by Reset and compared in Answer; the one field that must survive a reset.
    int generation = 0;

    Event<> initializedEvent;
    Event<const std::string&> mrecLoadedEvent;
    Event<const std::string&, const std::string&> mrecFailedEvent;
    Event<const std::string&> mrecClicked, mrecRevenue, mrecExpanded, mrecCollapsed;
    Event<const std::string&> appOpenHidden;
    Event<const std::string&, const std::string&> appOpenFailed;
    Event<const std::string&> appOpenLoaded;
};

// Built on first use, so callers can reach it during static initialisation regardless of the order
// of source files.
BannerState& S() {
    static BannerState state;
    return state;
}

void Answer(int frames, std::function<void()> fn) {
    // Captured when posting and compared when running: an answer posted in generation 0 does
    // nothing once Reset has moved to 1, so it cannot change the fresh state or raise events in
    // it.
    const int generation = S().generation;
    detail::PostAfterFrames(frames, [generation, fn = std::move(fn)] {
        if (S().generation == generation) fn();
    });
}

bool IsMrec(const std::string& unit) {
    if (S().mrecCreated && S().mrecUnit == unit) return true;
    Log::Warning("BannerNetwork: no MREC created for unit " + unit);
    return false;
}

void FinishMrecLoad(const std::string& unit) {
    BannerState& s = S();
    // Checked again because the MREC may have been destroyed or replaced while the answer waited;
    // in that case neither event is raised.
    if (!s.mrecCreated || s.mrecUnit != unit) return;
    if (ServiceScript::Current().mrecLoads) {
        // Set before the event so that a handler can call ShowMRec straight away.
        s.mrecLoaded = true;
        s.mrecLoadedEvent(unit);
    } else {
        // A failed load leaves mrecLoaded as it was, so an MREC that loaded earlier can still be
        // shown.
        s.mrecFailedEvent(unit, "No fill");
    }
}

void FinishAppOpenLoad(const std::string& unit) {
    BannerState& s = S();
    // Cleared before any event is raised, so that a failure handler can request another load at
    // once instead of being turned away as still loading.
    s.appOpenLoading = false;
    if (!s.initialized) {
        s.appOpenFailed(unit, "Not initialized");
    } else if (ServiceScript::Current().appOpenLoads) {
        s.appOpenReady = true;
        s.appOpenLoaded(unit);
    } else {
        s.appOpenFailed(unit, "No fill");
    }
}

}  // namespace

void BannerNetwork::InitializeSdk() {
    BannerState& s = S();
    // The initializing flag covers the frame until the answer, so repeated calls raise the event
    // once.
    if (s.initialized || s.initializing) return;
    s.initializing = true;
    Answer(1, [] {
        S().initializing = false;
        // Both flags are settled before the event, because a handler will typically call
        // CreateMRec, which refuses to work until initialized is set.
        S().initialized = true;
        S().initializedEvent();
    });
}

bool BannerNetwork::isInitialized() { return S().initialized; }
Event<>& BannerNetwork::OnSdkInitializedEvent() { return S().initializedEvent; }

void BannerNetwork::CreateMRec(const std::string& adUnitId, MRecPosition position) {
    BannerState& s = S();
    if (!s.initialized) {
        Log::Error("BannerNetwork: CreateMRec before initialisation");
        return;
    }
    // There is room for one MREC, so creating another replaces it, and the new one starts unloaded
    // and hidden. Later calls with the old unit id fail in IsMrec with a warning.
    s.mrecUnit = adUnitId;
    s.mrecCreated = true;
    s.mrecLoaded = false;
    s.mrecShowing = false;
    s.mrecRefreshing = true;  // a new MREC refreshes automatically until told otherwise
    s.position = position;
}

void BannerNetwork::LoadMRec(const std::string& adUnitId) {
    if (!IsMrec(adUnitId)) return;
    Answer(1, [adUnitId] { FinishMrecLoad(adUnitId); });
}

void BannerNetwork::ShowMRec(const std::string& adUnitId) {
    // Showing before the load has finished does nothing and is not remembered; call it again after
    // the loaded event.
    if (IsMrec(adUnitId) && S().mrecLoaded) S().mrecShowing = true;
}

void BannerNetwork::HideMRec(const std::string& adUnitId) {
    if (IsMrec(adUnitId)) S().mrecShowing = false;
}

void BannerNetwork::StartMRecAutoRefresh(const std::string& adUnitId) {
    if (IsMrec(adUnitId)) S().mrecRefreshing = true;
}

void BannerNetwork::StopMRecAutoRefresh(const std::string& adUnitId) {
    if (IsMrec(adUnitId)) S().mrecRefreshing = false;
}

void BannerNetwork::DestroyMRec(const std::string& adUnitId) {
    if (!IsMrec(adUnitId)) return;
    BannerState& s = S();
    // The loaded flag goes too, so a new MREC must be loaded before it can show. The position
    // keeps its last value.
    s.mrecCreated = s.mrecLoaded = s.mrecShowing = s.mrecRefreshing = false;
    s.mrecUnit.clear();
}

bool BannerNetwork::isMRecCreated() { return S().mrecCreated; }
bool BannerNetwork::isMRecLoaded() { return S().mrecLoaded; }
bool BannerNetwork::isMRecShowing() { return S().mrecShowing; }
bool BannerNetwork::isMRecAutoRefreshing() { return S().mrecRefreshing; }
MRecPosition BannerNetwork::mrecPosition() { return S().position; }

// The event accessors return references into the static state. Reset assigns over that object in
// place, so the references stay valid.
Event<const std::string&>& BannerNetwork::OnMRecLoadedEvent() { return S().mrecLoadedEvent; }
Event<const std::string&, const std::string&>& BannerNetwork::OnMRecLoadFailedEvent() { return S().mrecFailedEvent; }
Event<const std::string&>& BannerNetwork::OnMRecClickedEvent() { return S().mrecClicked; }
Event<const std::string&>& BannerNetwork::OnMRecRevenuePaidEvent() { return S().mrecRevenue; }
Event<const std::string&>& BannerNetwork::OnMRecExpandedEvent() { return S().mrecExpanded; }
Event<const std::string&>& BannerNetwork::OnMRecCollapsedEvent() { return S().mrecCollapsed; }

void BannerNetwork::LoadAppOpenAd(const std::string& adUnitId) {
    BannerState& s = S();
    // Counts each call, including those that return early because a load is pending or an ad is
    // ready.
    ++s.appOpenLoadRequests;
    if (s.appOpenUnit != adUnitId) {
        s.appOpenUnit = adUnitId;
        // An ad that was ready belongs to the previous unit and is given up.
        s.appOpenReady = false;
    }
    if (s.appOpenLoading || s.appOpenReady) return;
    s.appOpenLoading = true;
    Answer(1, [adUnitId] { FinishAppOpenLoad(adUnitId); });
}

bool BannerNetwork::IsAppOpenAdReady(const std::string& adUnitId) {
    return S().appOpenReady && S().appOpenUnit == adUnitId;
}

void BannerNetwork::ShowAppOpenAd(const std::string& adUnitId) {
    BannerState& s = S();
    if (!IsAppOpenAdReady(adUnitId) || s.appOpenShowing) return;
    // One load pays for one show. Clearing the flag here also lets the next ad be loaded while
    // this one is on screen.
    s.appOpenReady = false;
    s.appOpenShowing = true;
    ++s.appOpenShows;
    // At least one frame passes, so the hidden event arrives through the posted answer even if the
    // script gives 0 or a negative count.
    Answer(std::max(1, ServiceScript::Current().appOpenShowFrames), [adUnitId] {
        // Cleared before the event so that a hidden handler can show another ad if one is ready.
        S().appOpenShowing = false;
        S().appOpenHidden(adUnitId);
    });
}

bool BannerNetwork::isAppOpenShowing() { return S().appOpenShowing; }
int BannerNetwork::appOpenLoadRequests() { return S().appOpenLoadRequests; }
int BannerNetwork::appOpenShows() { return S().appOpenShows; }

Event<const std::string&>& BannerNetwork::OnAppOpenHiddenEvent() { return S().appOpenHidden; }
Event<const std::string&, const std::string&>& BannerNetwork::OnAppOpenLoadFailedEvent() { return S().appOpenFailed; }
Event<const std::string&>& BannerNetwork::OnAppOpenLoadedEvent() { return S().appOpenLoaded; }

void BannerNetwork::Reset() {
    BannerState& s = S();
    // Read before the state is overwritten; restarting from 0 could let answers from an earlier
    // generation match again.
    const int generation = s.generation + 1;
    s = BannerState{};
    s.generation = generation;
}

}  // namespace engine
