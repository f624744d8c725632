/*
 * Collects an image's bytes chunk by chunk into one buffer, decodes them when the final chunk
 * comes, and hands the result on in encoded form. SetByte first asks RefusalOf whether the chunk
 * fits, then copies it and either shows the default picture or calls DecodeImage. A decoded
 * picture passes through SetTexture, which notifies OnTextureSet. Start must run first to provide
 * the default picture.
 */
#include "game/extras/ZORVEKOLImage.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/core/Resources.hpp"

namespace {
bool StartsAsPng(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size is tested first so that the comparison never reads past a short input.
    return bytes.size() >= sizeof kSignature && std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}
}  // namespace

void ZORVEKOLImage::Start() {
    LoadTextureFromResources(kEmptyImageResource);
    // Remembered because SetByte and DecodeImage return to it while an image is unfinished or
    // fails to decode.
    defaultImage = finalTex;
}

void ZORVEKOLImage::OnDestroy() {
    processTex.reset();
    engine::Resources::UnloadUnusedAssets();
}

TextureHelper& ZORVEKOLImage::texHelper() {
    if (!_texHelper) _texHelper = std::make_unique<TextureHelper>();
    return *_texHelper;
}

// The order matters: once the start is known to be non-negative and the end not before it, their
// difference can neither overflow nor turn huge when cast to an unsigned size.
std::optional<std::string> ZORVEKOLImage::RefusalOf(std::size_t packageSize, int startByte, int endByte,
                                                    int totalByte) const {
    if (startByte < 0) return "it starts before the image";
    if (endByte < startByte) return "it ends before it starts";
    if (packageSize < static_cast<std::size_t>(endByte - startByte)) return "its package is shorter than the chunk";
    if (totalByte <= 0 || totalByte > kMaxImageBytes) {
        return "an image of " + std::to_string(totalByte) + " bytes is no livery picture";
    }
    // The buffer of the first image is kept, so no later image may be larger than it.
    const std::size_t buffer = imageData.empty() ? static_cast<std::size_t>(totalByte) : imageData.size();
    // After a first image of 1000 bytes, one of 800 is accepted and one of 1200 is refused.
    if (static_cast<std::size_t>(totalByte) > buffer) {
        return "an image of " + std::to_string(totalByte) + " bytes is larger than the first one of " +
               std::to_string(buffer);
    }
    if (static_cast<std::size_t>(endByte) > buffer) return "it ends beyond the image";
    return std::nullopt;
}

bool ZORVEKOLImage::SetByte(std::span<const std::uint8_t> package, int startByte, int endByte, int totalByte,
                            const std::function<void()>& onDone) {
    if (auto refusal = RefusalOf(package.size(), startByte, endByte, totalByte)) {
        engine::Log::Error("ZORVEKOLImage: refused a chunk [" + std::to_string(startByte) + ", " +
                           std::to_string(endByte) + ") of " + std::to_string(totalByte) + " bytes from " + userId +
                           ": " + *refusal);
        return false;
    }
    if (imageData.empty()) imageData.resize(static_cast<std::size_t>(totalByte));
    // The package holds just this chunk, so reading begins at its first byte while writing begins
    // at startByte.
    std::copy_n(package.begin(), endByte - startByte, imageData.begin() + startByte);
    // For 1000 bytes sent as [0, 600) and [600, 1000), the first chunk shows the default picture
    // and the second decodes.
    if (endByte < totalByte) {
        finalTex = defaultImage;
        isByteComplete = false;
        return true;
    }
    DecodeImage(totalByte, onDone);
    // Tells that the chunk was taken, not that the image decoded.
    return true;
}

void ZORVEKOLImage::DecodeImage(int totalByte, const std::function<void()>& onDone) {
    // A later image may be smaller than the buffer: what lies past its end belongs to an earlier one.
    const std::vector<std::uint8_t> image(imageData.begin(), imageData.begin() + totalByte);
    processTex = texHelper().LoadTextureFromBytes(image, StartsAsPng(image));
    if (!processTex) {
        finalTex = defaultImage;
        isByteComplete = false;
        // A failed decode never calls onDone.
        return;
    }
    engine::Log::Info("livery data loaded");
    SetTexture(processTex);
    finalTex = processTex;
    isByteComplete = true;
    if (onDone) onDone();
}

void ZORVEKOLImage::SetTexture(std::shared_ptr<engine::Texture2D> texture) {
    finalTex = std::move(texture);
    isByteComplete = true;
    if (!OnTextureSet || !finalTex) return;
    // JPG cannot store transparency, so formats with alpha are encoded as PNG.
    const bool alpha = texHelper().CheckHasAlphaByFormat(finalTex->format());
    OnTextureSet(alpha ? finalTex->EncodeToPNG() : finalTex->EncodeToJPG(), userId);
}

void ZORVEKOLImage::LoadTexture(const std::string& filePath) {
    std::error_code error;
    // The error_code overload reports failure as a missing file instead of throwing.
    if (!std::filesystem::exists(filePath, error)) {
        engine::Log::Error("Load texture failed.file [" + filePath + "] doesn't exist");
        return;
    }
    // A failed load keeps the current picture, unlike LoadTextureFromResources, which drops it
    // first.
    if (auto texture = texHelper().LoadTextureFromDisk(filePath)) finalTex = std::move(texture);
}

void ZORVEKOLImage::LoadTextureFromResources(const std::string& resourcePath) {
    finalTex.reset();
    auto bytes = engine::Resources::LoadBytes(resourcePath, {".png", ".jpg", ".jpeg"});
    if (bytes) finalTex = texHelper().LoadTextureFromBytes(*bytes, StartsAsPng(*bytes));
}
