// A remote player's picture sent as any sequence of chunks. The input is a list of chunk records, each
// four little-endian fields (start, end and total as signed 32-bit numbers, then a 16-bit package length)
// followed by the package's bytes. Whatever arrives, no buffer grows past the livery limit or changes size
// once made, a refused chunk changes no byte, a taken one lands where it says, and the picture shown is
// the empty image or one within the livery size whose pixels can all be read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

#include "FuzzCheck.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "game/extras/ZORVEKOLImage.hpp"

namespace {

using busgame::fuzz::Check;

/// Reads the fields of the records from the front of the input; a record cut short ends the input.
class Records {
public:
    Records(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Next(std::int32_t& start, std::int32_t& end, std::int32_t& total, std::span<const std::uint8_t>& package) {
        std::uint16_t length = 0;
        if (!Read(start) || !Read(end) || !Read(total) || !Read(length)) return false;
        const std::size_t n = std::min<std::size_t>(length, size_ - at_);
        package = {data_ + at_, n};
        at_ += n;
        return true;
    }

private:
    template <class T>
    bool Read(T& value) {
        if (size_ - at_ < sizeof(T)) return false;
        std::memcpy(&value, data_ + at_, sizeof(T));  // the fuzz machines are little-endian
        at_ += sizeof(T);
        return true;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

engine::Engine& TheEngine() {
    static const std::filesystem::path storage =
        std::filesystem::temp_directory_path() / ("busgame-fuzz-online-image-" + std::to_string(::getpid()));
    static const std::unique_ptr<engine::Engine> engine = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        engine::Engine::Options options;
        options.storageFolder = storage;
        options.inMemoryStore = true;
        options.contentRoot = BUSGAME_CONTENT_DIR;
        return std::make_unique<engine::Engine>(options);
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& engine = TheEngine();
    engine::GameObject* peer = engine::GameObject::Create("Peer");
    auto* image = peer->AddComponent<ZORVEKOLImage>();
    engine.Frame(1.0f / 60.0f);
    Check(image->defaultImage != nullptr, "the empty image is loaded at start");

    Records records(data, size);
    std::int32_t start = 0, end = 0, total = 0;
    std::span<const std::uint8_t> package;
    while (records.Next(start, end, total, package)) {
        const std::vector<std::uint8_t> before = image->imageData;
        const bool taken = image->SetByte(package, start, end, total);
        const auto& after = image->imageData;
        Check(static_cast<std::int64_t>(after.size()) <= ZORVEKOLImage::kMaxImageBytes, "the buffer stays in the limit");
        Check(before.empty() || after.size() == before.size(), "a made buffer keeps its size");
        if (!taken) {
            Check(after == before, "a refused chunk changes nothing");
            continue;
        }
        Check(start >= 0 && end >= start && static_cast<std::size_t>(end) <= after.size() &&
                  package.size() >= static_cast<std::size_t>(end - start),
              "a taken chunk fits");
        Check(std::equal(package.begin(), package.begin() + (end - start), after.begin() + start),
              "a taken chunk lands where it says");
        if (image->IsByteComplete()) {
            const auto& shown = image->finalTex;
            Check(shown != nullptr && shown->width() >= 1 && shown->width() <= TextureHelper::kMaxSide &&
                      shown->height() >= 1 && shown->height() <= TextureHelper::kMaxSide,
                  "a finished picture is within the livery size");
            Check(shown->GetPixels().size() ==
                      static_cast<std::size_t>(shown->width()) * static_cast<std::size_t>(shown->height()),
                  "every pixel of a finished picture is there");
        } else {
            Check(image->finalTex == image->defaultImage, "an unfinished picture shows the empty image");
        }
    }
    engine::DestroyImmediate(peer);
    return 0;
}
