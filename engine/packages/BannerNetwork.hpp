// Local stand-in of the banner advertising network: medium rectangles (MREC) and app-open advertisements.
#pragma once

#include <string>

#include "engine/core/Event.hpp"

namespace engine {

/// Screen positions an MREC can be created at.
enum class MRecPosition { TopLeft, TopCenter, TopRight, Centered, BottomLeft, BottomCenter, BottomRight };

/// A static service. Answers come on later frames through Engine::Post, decided by ServiceScript:
/// the initialised event follows InitializeSdk on the next frame; an MREC load fills when
/// `mrecLoads` is set; an app-open load fills when `appOpenLoads` is set; a shown app-open
/// advertisement is dismissed (hidden event) `appOpenShowFrames` frames later and must be loaded
/// again. One MREC per unit id is kept; this stand-in serves one MREC unit and one app-open unit at
/// a time (a new unit id replaces the old one).
///
/// Handlers are called on the main thread with the unit id (and an error text for failures). An
/// owner must remove its handlers before it goes.
class BannerNetwork {
public:
    static void InitializeSdk();
    static bool isInitialized();
    static Event<>& OnSdkInitializedEvent();

    /// Creates the MREC of a unit at a position, hidden. Before initialisation it is refused with
    /// an error line.
    static void CreateMRec(const std::string& adUnitId, MRecPosition position);
    /// Loads the created MREC; the loaded or load-failed event follows on the next frame.
    static void LoadMRec(const std::string& adUnitId);
    static void ShowMRec(const std::string& adUnitId);
    static void HideMRec(const std::string& adUnitId);
    static void StartMRecAutoRefresh(const std::string& adUnitId);
    static void StopMRecAutoRefresh(const std::string& adUnitId);
    static void DestroyMRec(const std::string& adUnitId);
    /// What is on screen, for tests and the runner's print-out.
    static bool isMRecCreated();
    static bool isMRecLoaded();
    static bool isMRecShowing();
    static bool isMRecAutoRefreshing();
    static MRecPosition mrecPosition();

    static Event<const std::string&>& OnMRecLoadedEvent();
    static Event<const std::string&, const std::string&>& OnMRecLoadFailedEvent();
    static Event<const std::string&>& OnMRecClickedEvent();
    static Event<const std::string&>& OnMRecRevenuePaidEvent();
    static Event<const std::string&>& OnMRecExpandedEvent();
    static Event<const std::string&>& OnMRecCollapsedEvent();

    /// Loads the app-open advertisement of a unit; the loaded or load-failed event follows on the
    /// next frame. Before initialisation the load fails with "Not initialized".
    static void LoadAppOpenAd(const std::string& adUnitId);
    static bool IsAppOpenAdReady(const std::string& adUnitId);
    /// Shows the loaded app-open advertisement; without one nothing happens.
    static void ShowAppOpenAd(const std::string& adUnitId);
    static bool isAppOpenShowing();
    static int appOpenLoadRequests();
    static int appOpenShows();

    static Event<const std::string&>& OnAppOpenHiddenEvent();
    static Event<const std::string&, const std::string&>& OnAppOpenLoadFailedEvent();
    static Event<const std::string&>& OnAppOpenLoadedEvent();

    /// Forgets the state and every handler (ServiceScript::ResetAll calls it).
    static void Reset();
};

}  // namespace engine
