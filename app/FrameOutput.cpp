/*
 * Writes numbered pictures of the main camera at a steady pace of game time. Open has to succeed
 * before the first Step, since the later writes expect the folder to be there. Step decides
 * whether a picture is due and leaves the work to WriteMainCamera, which keeps no state and can be
 * called without a FrameOutput.
 */
#include "app/FrameOutput.hpp"

#include <fstream>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture2D.hpp"

namespace {
/// Frame times are sums of 1/60 s steps; this much short of a multiple still counts as reaching it.
constexpr double kTolerance = 1e-6;
}  // namespace

FrameOutput::FrameOutput(std::filesystem::path folder, float every, std::ostream& out)
    : folder_(std::move(folder)), every_(every), out_(out) {}

bool FrameOutput::Open() {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error || !std::filesystem::is_directory(folder_)) {
        out_ << fmt::format("busgame: cannot make the frames folder {}: {}\n", folder_.string(),
                            error ? error.message() : "not a folder");
        return false;
    }
    return true;
}

void FrameOutput::Step() {
    // The first call does not add its frame time, so the clock starts at zero with the first
    // picture.
    if (started_) elapsed_ += engine::Time::deltaTime();
    if (started_ && elapsed_ + kTolerance < next_) return;
    started_ = true;
    // The next due time grows by the interval and not from the current time, so late frames do not
    // add up to a drift. With an interval of 0.5 the pictures fall due at 0, 0.5, 1.0 and so on.
    next_ += every_;
    // The count rises only on success, so a failed picture's number is used again and the files
    // have no gaps.
    if (WriteMainCamera(folder_ / fmt::format("frame-{:05}.png", written_ + 1), out_)) ++written_;
}

bool FrameOutput::WriteMainCamera(const std::filesystem::path& path, std::ostream& out) {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        out << "busgame: no main camera to draw " << path.filename().string() << '\n';
        return false;
    }
    const int width = engine::Screen::width(), height = engine::Screen::height();
    auto target = std::make_shared<engine::RenderTexture>(width, height);
    // The camera's own target is kept here and put back after the read, so that the game goes on
    // drawing where it did before.
    const auto previous = camera->targetTexture;
    camera->targetTexture = target;
    engine::RenderTexture::SetActive(target);
    engine::Texture2D picture(width, height, engine::TextureFormat::RGB24, false);
    picture.ReadPixels(engine::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    engine::RenderTexture::SetActive(nullptr);
    camera->targetTexture = previous;
    const auto png = picture.EncodeToPNG();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the last bytes, so a full disk shows in the stream state tested next.
    file.close();
    if (png.empty() || !file) {
        out << "busgame: cannot write " << path.string() << '\n';
        return false;
    }
    return true;
}
