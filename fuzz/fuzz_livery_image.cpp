// The livery reader on any bytes: it never crashes, and what it accepts is an image of at most the
// livery size limit on each side whose pixels can all be read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.hpp"
#include "game/garage/TextureHelper.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using busgame::fuzz::Check;
    const std::vector<std::uint8_t> bytes(data, data + size);
    static const TextureHelper helper;
    for (bool alpha : {false, true}) {
        auto texture = helper.LoadTextureFromBytes(bytes, alpha);
        if (!texture) continue;
        Check(texture->width() >= 1 && texture->width() <= TextureHelper::kMaxSide, "width within the limit");
        Check(texture->height() >= 1 && texture->height() <= TextureHelper::kMaxSide, "height within the limit");
        Check(texture->GetPixels().size() ==
                  static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height()),
              "every pixel is there");
    }
    return 0;
}
