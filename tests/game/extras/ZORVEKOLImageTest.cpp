// The online player's picture assembled from chunks: order, refusals, a later image and the size checks.
#include "game/extras/ZORVEKOLImage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "support/EngineFixture.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

/// A PNG of the given size whose pixels tell their place apart.
Bytes Picture(int width, int height, float blue = 0.0f) {
    engine::Texture2D texture(width, height, engine::TextureFormat::RGBA32, false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red grows with x and green with y, so a flipped, shifted or swapped picture differs:
            // at 24 x 16, pixel (12, 4) gets red 0.5 and green 0.25. `blue` sets whole pictures
            // apart.
            texture.SetPixel(x, y, {x / static_cast<float>(width), y / static_cast<float>(height), blue, 1.0f});
        }
    }
    return texture.EncodeToPNG();
}

// A half-open byte range of the image: `start` is included, `end` is not.
struct Chunk {
    int start, end;
};

/// The image cut into `count` chunks, in order.
std::vector<Chunk> Cut(const Bytes& image, int count) {
    std::vector<Chunk> chunks;
    const int size = static_cast<int>(image.size());
    // Each end is computed by the same formula as the next start, so no byte is lost or doubled by
    // rounding. Ten bytes in 4 chunks give 0-2, 2-5, 5-7 and 7-10, and the last end equals the
    // size.
    for (int i = 0; i < count; ++i) chunks.push_back({size * i / count, size * (i + 1) / count});
    return chunks;
}

class ZORVEKOLImageTest : public busgame::test::EngineFixture {
protected:
    ZORVEKOLImageTest() {
        image = engine::GameObject::Create("RemotePlayer")->AddComponent<ZORVEKOLImage>();
        image->userId = "peer-7";
        // The empty image is loaded as the component starts, so a step has to pass before any
        // chunk is sent.
        Step();
    }

    // Passes on only the chunk's own bytes, with the range saying where they belong in the whole.
    // The result tells whether the chunk was accepted, while `done` counts completed pictures; an
    // accepted chunk may well complete nothing.
    bool Send(const Bytes& bytes, Chunk chunk, int total) {
        const Bytes package(bytes.begin() + chunk.start, bytes.begin() + chunk.end);
        return image->SetByte(package, chunk.start, chunk.end, total, [this] { ++done; });
    }

    /// True when the shown picture has the pixels of `expected`.
    bool Shows(const Bytes& expected) const {
        // `expected` is decoded here too, so pixels are compared and not PNG bytes. The 2 x 2 size
        // is only a start, as LoadImage takes the size from the data.
        engine::Texture2D reference(2, 2);
        EXPECT_TRUE(reference.LoadImage(expected));
        return image->finalTex && image->finalTex->width() == reference.width() &&
               image->finalTex->height() == reference.height() &&
               image->finalTex->GetPixels32() == reference.GetPixels32();
    }

    // Compares the pointers, not the pixels, and needs finalTex to be set so that two nulls do not
    // count as the empty image.
    bool ShowsTheEmptyImage() const { return image->finalTex && image->finalTex == image->defaultImage; }

    // The component that Send and the checks work on; some tests point it at a fresh one for each
    // case.
    ZORVEKOLImage* image = nullptr;
    int done = 0;
};

TEST_F(ZORVEKOLImageTest, ChunksInAnyOrderMakeThePictureAtTheChunkThatReachesTheEnd) {
    const Bytes picture = Picture(24, 16);
    const std::vector<std::vector<int>> orders = {{0}, {0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}, {1, 3, 0, 2}};
    for (const auto& order : orders) {
        SCOPED_TRACE(testing::PrintToString(order));
        // A new component for each order, so no bytes from the previous round can help to complete
        // the picture.
        image = engine::GameObject::Create("Peer")->AddComponent<ZORVEKOLImage>();
        Step();
        ASSERT_NE(image->defaultImage, nullptr) << "the empty image is loaded at start";
        done = 0;
        const auto chunks = Cut(picture, static_cast<int>(order.size()));
        // Whatever order the others come in, the one ending at the total is the one that decodes.
        std::vector<int> sent = order;
        // Moves the chunk that reaches the total to the back and keeps the rest in their order:
        // {3, 2, 1, 0} is sent as 2, 1, 0, 3 and {2, 0, 3, 1} as 2, 0, 1, 3.
        std::stable_partition(sent.begin(), sent.end(), [&](int i) { return chunks[i].end < (int)picture.size(); });
        for (std::size_t k = 0; k < sent.size(); ++k) {
            ASSERT_TRUE(Send(picture, chunks[sent[k]], static_cast<int>(picture.size())));
            if (k + 1 < sent.size()) {
                EXPECT_TRUE(ShowsTheEmptyImage());
                EXPECT_FALSE(image->IsByteComplete());
            }
        }
        EXPECT_TRUE(Shows(picture));
        EXPECT_TRUE(image->IsByteComplete());
        // The callback goes along with every chunk but may run only for the one that completes the
        // picture.
        EXPECT_EQ(done, 1);
    }
    EXPECT_TRUE(log.Contains("livery data loaded"));
}

TEST_F(ZORVEKOLImageTest, ALastChunkWithEarlierOnesMissingLeavesTheEmptyImage) {
    const Bytes picture = Picture(24, 16);
    const auto chunks = Cut(picture, 3);
    // The chunk itself is valid and accepted; only the decoding is held back by the gap before it.
    ASSERT_TRUE(Send(picture, chunks[2], static_cast<int>(picture.size())));
    EXPECT_TRUE(ShowsTheEmptyImage());
    EXPECT_FALSE(image->IsByteComplete());
    EXPECT_EQ(done, 0);
    // The missing chunks still complete it.
    ASSERT_TRUE(Send(picture, chunks[0], static_cast<int>(picture.size())));
    ASSERT_TRUE(Send(picture, chunks[1], static_cast<int>(picture.size())));
    // The last chunk is sent again because reaching the total is what starts the decoding; filling
    // the gap with the first two does not.
    ASSERT_TRUE(Send(picture, chunks[2], static_cast<int>(picture.size())));
    EXPECT_TRUE(Shows(picture));
}

TEST_F(ZORVEKOLImageTest, AChunkThatDoesNotFitIsRefusedBeforeAnythingIsMadeOrCopied) {
    const Bytes picture = Picture(24, 16);
    const int total = static_cast<int>(picture.size());
    // `package` is the number of bytes really handed over, apart from the range claimed for them.
    // Where it can, it matches the range, as with 14 bytes for -4 to 10, so that only the named
    // fault is left to cause the refusal.
    struct Case {
        const char* what;
        int start, end, total, package;
    } cases[] = {
        {"start below 0", -4, 10, total, 14},
        {"end before start", 20, 10, total, 10},
        {"package shorter than the chunk", 0, 100, total, 99},
        {"end beyond the image", total - 10, total + 10, total, 20},
        {"no image at all", 0, 0, 0, 0},
        {"a negative total", 0, 10, -1, 10},
        {"larger than any livery file", 0, 10, INT_MAX, 10},
        {"larger than a livery file by one byte", 0, 10, static_cast<int>(ZORVEKOLImage::kMaxImageBytes) + 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so an earlier refusal's line cannot satisfy the check below.
        log.Clear();
        const Bytes package(static_cast<std::size_t>(c.package), 0xab);
        EXPECT_FALSE(image->SetByte(package, c.start, c.end, c.total, [this] { ++done; }));
        // The checks have to come before the buffer is sized, or the INT_MAX case would ask for
        // about 2 GB.
        EXPECT_TRUE(image->imageData.empty()) << "no buffer is made for a refused chunk";
        EXPECT_TRUE(log.Contains("ZORVEKOLImage: refused a chunk"));
        EXPECT_EQ(log.lines().back().level, engine::LogLevel::Error);
    }
    // After the refusals the first real chunks still make the picture.
    for (const Chunk& chunk : Cut(picture, 2)) ASSERT_TRUE(Send(picture, chunk, total));
    EXPECT_TRUE(Shows(picture));
    EXPECT_EQ(done, 1);
}

TEST_F(ZORVEKOLImageTest, ALaterImageMayNotBeLargerThanTheFirstButASmallerOneShows) {
    const Bytes first = Picture(24, 16);
    for (const Chunk& chunk : Cut(first, 2)) ASSERT_TRUE(Send(first, chunk, static_cast<int>(first.size())));
    // A copy, to be compared with the component's buffer after the refused chunks.
    const Bytes buffer = image->imageData;

    const Bytes larger = Picture(64, 64, 0.5f);
    ASSERT_GT(larger.size(), first.size());
    // Each of the four chunks must be refused, including the first ones, whose ranges alone might
    // fit the existing buffer.
    for (const Chunk& chunk : Cut(larger, 4)) {
        EXPECT_FALSE(Send(larger, chunk, static_cast<int>(larger.size())));
    }
    EXPECT_EQ(image->imageData, buffer) << "nothing of the larger image was copied";
    EXPECT_TRUE(Shows(first));
    EXPECT_TRUE(log.Contains("larger than the first one"));

    const Bytes smaller = Picture(4, 4, 1.0f);
    ASSERT_LT(smaller.size(), first.size());
    const auto chunks = Cut(smaller, 2);
    // The first chunk of a new image already takes the old picture off the screen, before the new
    // one can be decoded.
    ASSERT_TRUE(Send(smaller, chunks[0], static_cast<int>(smaller.size())));
    EXPECT_TRUE(ShowsTheEmptyImage()) << "the empty image shows while a new picture arrives";
    ASSERT_TRUE(Send(smaller, chunks[1], static_cast<int>(smaller.size())));
    EXPECT_TRUE(Shows(smaller));
    // One for the first picture and one for the smaller; the refused larger one adds none.
    EXPECT_EQ(done, 2);
}

TEST_F(ZORVEKOLImageTest, APictureLargerThanALiveryOrNoPictureAtAllLeavesTheEmptyImage) {
    // The first is a real PNG one pixel too wide, the second 300 bytes that are no picture.
    const Bytes cases[] = {
        Picture(TextureHelper::kMaxSide + 1, 2),
        Bytes(300, 0x5a),
    };
    for (const Bytes& bytes : cases) {
        image = engine::GameObject::Create("Peer")->AddComponent<ZORVEKOLImage>();
        Step();
        // Sent as a single chunk from 0 to the full size. The range is in order, so it is
        // accepted, and the failure shows only when the bytes are decoded.
        ASSERT_TRUE(Send(bytes, {0, static_cast<int>(bytes.size())}, static_cast<int>(bytes.size())));
        EXPECT_TRUE(ShowsTheEmptyImage());
        EXPECT_FALSE(image->IsByteComplete());
        // The texture used while decoding must not stay behind after a failure.
        EXPECT_EQ(image->processTex, nullptr);
    }
    EXPECT_EQ(done, 0);
}

TEST_F(ZORVEKOLImageTest, AFinishedPictureIsHandedOnWithItsOwnersId) {
    const Bytes picture = Picture(24, 16);
    Bytes handed;
    std::string owner;
    // Captures the test's locals by reference, so it may run only while this test does; the single
    // chunk sent below triggers it.
    image->OnTextureSet = [&](const Bytes& bytes, const std::string& id) {
        handed = bytes;
        owner = id;
    };
    ASSERT_TRUE(Send(picture, {0, static_cast<int>(picture.size())}, static_cast<int>(picture.size())));
    EXPECT_EQ(owner, "peer-7");
    engine::Texture2D again(2, 2);
    // The bytes are judged by decoding them, so the test does not require them to be identical to
    // those received.
    ASSERT_TRUE(again.LoadImage(handed));
    EXPECT_EQ(again.width(), 24);
    EXPECT_EQ(again.height(), 16);
}

}  // namespace
