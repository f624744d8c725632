// One online player's livery picture, assembled from the byte chunks a remote peer sends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/render/Texture2D.hpp"
#include "game/garage/TextureHelper.hpp"

/// Shows `defaultImage` until the last chunk of an image has arrived and decodes, or a texture is set or
/// loaded. The chunks come from another player: every size in them is checked before anything is
/// allocated or copied, and the decoded picture goes through the same checks as a livery the player picks.
class ZORVEKOLImage : public engine::Behaviour {
public:
    static constexpr const char* kEmptyImageResource = "MultiplayerModules/emptyimage";
    /// No image is larger than a livery file the game would read from the device.
    static constexpr std::int64_t kMaxImageBytes = static_cast<std::int64_t>(TextureHelper::kMaxFileBytes);

    /// Told with the image's encoded bytes and the owner's user id when a finished texture is set.
    using TextureSetAction = std::function<void(const std::vector<std::uint8_t>&, const std::string&)>;

    std::string nickname;
    std::string userId;
    /// The reassembly buffer: made at the first accepted chunk with that chunk's total size, then kept.
    std::vector<std::uint8_t> imageData;
    std::shared_ptr<engine::Texture2D> processTex;
    std::shared_ptr<engine::Texture2D> finalTex;
    TextureSetAction OnTextureSet;
    std::shared_ptr<engine::Texture2D> defaultImage;

    bool IsByteComplete() const { return isByteComplete; }
    void IsByteComplete(bool complete) { isByteComplete = complete; }

    void Start() override;
    void OnDestroy() override;

    /// Adds one chunk: `endByte - startByte` bytes from the start of `package`, at `startByte` of an image
    /// of `totalByte` bytes. The chunk that reaches `totalByte` decodes the image, whatever arrived
    /// before it. A chunk that does not fit is refused with an error and changes nothing. Answers
    /// whether the chunk was taken.
    bool SetByte(std::span<const std::uint8_t> package, int startByte, int endByte, int totalByte,
                 const std::function<void()>& onDone = {});
    void SetTexture(std::shared_ptr<engine::Texture2D> texture);
    void LoadTexture(const std::string& filePath);
    void LoadTextureFromResources(const std::string& resourcePath);

private:
    /// Why a chunk cannot be taken, or none when it fits.
    std::optional<std::string> RefusalOf(std::size_t packageSize, int startByte, int endByte, int totalByte) const;
    TextureHelper& texHelper();
    void DecodeImage(int totalByte, const std::function<void()>& onDone);

    std::unique_ptr<TextureHelper> _texHelper;
    bool isByteComplete = false;
};
