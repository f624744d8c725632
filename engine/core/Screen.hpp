// Screen facts and settings: size, resolution requests and the sleep timeout.
#pragma once

namespace engine {

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

/// Logical screen: nothing is drawn, but what the game asks for is recorded and read back.
class Screen {
public:
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
    static int width();
    static int height();
    static bool fullScreen();
    static float dpi();
    /// Records a resolution (also what width() and height() answer from then on).
    static void SetResolution(int width, int height, bool fullScreen);
    /// Back to the defaults (1920 x 1080, full screen, 160 dpi, system sleep setting).
    static void Reset();
};

}  // namespace engine
