/*
 * Turns screenshot events into PNG files and answers the game about each one. The constructor
 * subscribes to the event and the destructor unsubscribes, so the object handles pictures for
 * exactly as long as it lives. The handler encodes the picture, passes the bytes to Store, and
 * reads the returned text as the outcome: empty means stored, anything else is the reason printed.
 */
#include "app/ScreenshotWriter.hpp"

#include <chrono>
#include <ctime>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "engine/render/Texture2D.hpp"
#include "game/core/EventManager.hpp"

namespace {
// Local time as 19 characters, which fit the 32-byte buffer with the terminator. The fields run
// from year to second, so names sort by time.
std::string TimeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return text;
}
}  // namespace

ScreenshotWriter::ScreenshotWriter(std::filesystem::path folder, std::ostream& out)
    : folder_(std::move(folder)), out_(out) {
    EventManager::AddListener<GameplayEvent::ScreenshotTaken>(this, &ScreenshotWriter::OnScreenshotTaken);
}

ScreenshotWriter::~ScreenshotWriter() {
    // Must name the same object and method as the constructor, otherwise the event manager would
    // keep a pointer to a destroyed writer.
    EventManager::RemoveListener<GameplayEvent::ScreenshotTaken>(this, &ScreenshotWriter::OnScreenshotTaken);
}

std::string ScreenshotWriter::Store(const std::vector<std::uint8_t>& png, std::filesystem::path& path) const {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) return fmt::format("cannot make the folder {}: {}", folder_.string(), error.message());
    const std::string stem = "Screenshot_" + TimeStamp();
    path = folder_ / (stem + ".png");
    // A second picture within the same second gets "_2", a third "_3". If the check itself fails,
    // exists returns false and the loop ends, leaving the open below to report trouble.
    for (int n = 2; std::filesystem::exists(path, error); ++n) path = folder_ / fmt::format("{}_{}.png", stem, n);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return fmt::format("cannot open {} for writing", path.string());
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes buffered bytes, so a full disk may show only now; the stream is tested after
    // it, and a partial file is removed.
    file.close();
    if (!file) {
        std::filesystem::remove(path, error);
        return fmt::format("cannot write {}", path.string());
    }
    return {};
}

void ScreenshotWriter::OnScreenshotTaken(const GameplayEvent::ScreenshotTaken& message) {
    std::string why;
    std::filesystem::path path;
    if (message.screenshot == nullptr) {
        why = "the game handed over no picture";
    } else {
        const auto png = message.screenshot->EncodeToPNG();
        why = png.empty() ? std::string("the picture could not be encoded") : Store(png, path);
    }
    if (!why.empty()) {
        out_ << "busgame: screenshot not saved: " << why << '\n';
        if (message.OnComplete) message.OnComplete(TransactionResult::Error);
        return;
    }
    ++written_;
    out_ << fmt::format("busgame: screenshot {} ({}x{})\n", path.string(), message.screenshot->width(),
                        message.screenshot->height());
    if (message.OnComplete) message.OnComplete(TransactionResult::Success);
}
