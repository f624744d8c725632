// The garage runner's steps: shop, garage, accessory, cart, colour, text, livery and horn, through the pages' widgets.
#pragma once

#include <functional>
#include <ostream>
#include <string>

/// Runs steps such as "shop:buy=JB-003" or "horn:pick=1,/tmp/horn.wav" on the live menu scene,
/// tapping buttons and ticking items as a player would and stepping frames between taps. Each step
/// prints its popups and the money after it. An unknown step, bus, accessory, mount point or file
/// is an error: it is printed, nothing of that step is saved, and Run answers false.
class GarageSteps {
public:
    GarageSteps(std::function<void()> stepFrame, std::ostream& out);

    bool Run(const std::string& step);
    /// Writes the preview bus as the garage camera shows it, as a PNG file of width x height;
    /// false (after a message) when there is no garage camera or the file cannot be written.
    bool TakePicture(const std::string& path, int width = 640, int height = 360);

private:
    bool Shop(const std::string& action, const std::string& value);
    bool Garage(const std::string& action, const std::string& value);
    bool Accessory(const std::string& action, const std::string& value);
    bool CartStep(const std::string& action);
    bool Color(const std::string& mount, const std::string& value);
    bool Text(const std::string& mount, const std::string& value);
    /// "#RRGGBB" for each of the strobe's first one to three colours, comma-separated.
    bool StrobeColors(const std::string& mount, const std::string& value);
    bool Livery(const std::string& action, const std::string& value);
    bool Horn(const std::string& action, const std::string& value);

    bool OpenPage(const char* menuId, const char* button);
    bool OpenGarageTab(const char* label);
    bool Tap(const std::string& label);
    /// Touches the screen where the preview's pin of a mount point is, as a player taps it.
    bool TapPin(const std::string& mount);
    /// Opens the mount point's list, then touches its editing pin of that kind; false when none shows.
    template <class Pin>
    bool TapEditingPin(const std::string& mount);
    template <class Pin>
    bool TouchPin(const std::string& mount);
    bool PickFile(const std::string& pickButton, const std::string& file);
    bool PayWithAdvertisement(const std::function<bool()>& done);
    void Frames(int count);
    bool WaitFor(const std::function<bool()>& done, int maxFrames);
    /// Prints the popup that is up and closes it with its first button; false when none is up.
    bool ReportPopup();
    bool Fail(const std::string& message);

    std::function<void()> stepFrame_;
    std::ostream& out_;
};
