/*
 * Checks how the definition loader treats pictures that are broken, oversized or moved, using a
 * scratch copy of the fixture content. Each test writes its own picture bytes into the copy, then
 * loads the copy's data folder with a header check, a full decode or both, and compares the
 * problem lines. The first test expects the same reason from both checks and from the image
 * loader; the second uses a picture on which the two checks differ.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/DefinitionLoader.h"
#include "engine/image/Image.h"

namespace quobble {
namespace {
namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A scratch copy of the good fixture content, whose board picture a case replaces.
class ContentCopy {
public:
    // The process id and the counter keep test processes that run at once, and cases within one
    // process, out of each other's folders.
    ContentCopy() : root_(fs::temp_directory_path() / fmt::format("quobble-pictures-{}-{}", getpid(), next_++)) {
        // A folder left by an earlier run with the same process id has to go first, because
        // fs::copy fails on files that already exist.
        fs::remove_all(root_);
        fs::copy(QUOBBLE_TEST_FIXTURES "/content/good", root_, fs::copy_options::recursive);
    }
    ~ContentCopy() { fs::remove_all(root_); }
    // The destructor deletes the folder, so a second object with the same root would lose its
    // files early.
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    fs::path root() const { return root_; }
    fs::path data() const { return root_ / "data"; }
    void Write(const std::string& file, const std::vector<uint8_t>& bytes) {
        std::ofstream(root_ / file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<std::streamsize>(bytes.size()));
    }

private:
    fs::path root_;
    static inline int next_ = 0;
};

std::vector<uint8_t> SmallPng() {
    engine::Image image;
    image.width = image.height = 4;
    image.pixels.assign(4 * 4 * 4, 200);
    return engine::EncodePng(image);
}

// A real PNG whose header claims another size (the header's checksum is not checked by readers).
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = SmallPng();
    // A PNG starts with an 8-byte signature, then the length and type of the IHDR chunk, 4 bytes
    // each, so the width begins at byte 16 and the height at byte 20, both big-endian. A width of
    // 4097 is written as 0, 0, 16, 1.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    return png;
}

std::vector<std::string> Load(const fs::path& data, PictureCheck check) {
    GameDefinition definition;
    return LoadGameDefinition(data, definition, check);
}

TEST(ContentPicturesTest, PicturesThatCannotBeShownAreRefusedWithTheSameLineByTheGameAndTheChecker) {
    const std::string field = R"(art.json: location 0: field "Texture": boards/meadow.png: )";
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string reason;
    } cases[] = {
        {"empty file", {}, "not a readable PNG picture (unknown image type)"},
        {"not a picture", {'G', 'I', 'F', '8', '9', 'a', 0, 1, 2, 3}, "not a readable PNG picture (unknown image type)"},
        {"huge size in its header", PngClaiming(60000, 60000), "60000 x 60000 pixels, larger than 4096 x 4096"},
        {"just too wide", PngClaiming(4097, 16), "4097 x 16 pixels, larger than 4096 x 4096"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContentCopy copy;
        copy.Write("boards/meadow.png", c.bytes);
        EXPECT_THAT(Load(copy.data(), PictureCheck::Header), ElementsAre(field + c.reason));
        EXPECT_THAT(Load(copy.data(), PictureCheck::Decode), ElementsAre(field + c.reason));
        std::string error;
        EXPECT_TRUE(engine::LoadImageFile((copy.root() / "boards/meadow.png").string(), &error).empty());
        EXPECT_EQ(error, c.reason);
    }
}

TEST(ContentPicturesTest, TheCheckerDecodesEveryPixelWhereTheGameReadsOnlyTheHeaderAtStart) {
    ContentCopy copy;
    std::vector<uint8_t> truncated = SmallPng();
    // The header at the front stays whole, so only a check that reads on to the pixels can notice
    // the cut.
    truncated.resize(truncated.size() - 20);  // the pixel data cut short
    copy.Write("suns/sun_warm.png", truncated);
    EXPECT_THAT(Load(copy.data(), PictureCheck::Header), IsEmpty());
    const auto problems = Load(copy.data(), PictureCheck::Decode);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0], testing::StartsWith(R"(art.json: location 0: field "SunName": suns/sun_warm.png: damaged PNG picture)"));
}

TEST(ContentPicturesTest, PicturesAreFoundBesideTheContentFolderNotInTheGamesAssets) {
    ContentCopy copy;
    copy.Write("boards/only_here.png", SmallPng());
    std::string art;
    {
        // The block closes this stream before the same file is opened for writing below.
        std::ifstream in(copy.data() / "art.json");
        art.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The fixture's art.json has to name boards/meadow.png: otherwise find returns npos and
    // replace throws.
    art.replace(art.find("boards/meadow.png"), std::string("boards/meadow.png").size(), "boards/only_here.png");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // loader reads it.
    std::ofstream(copy.data() / "art.json") << art;

    GameDefinition definition;
    ASSERT_THAT(LoadGameDefinition(copy.data(), definition, PictureCheck::Decode), IsEmpty());
    const std::string path = definition.ArtData.PicturePath(definition.ArtData.Locations[0].Texture);
    EXPECT_EQ(fs::path(path), fs::absolute(copy.root() / "boards/only_here.png"));
    EXPECT_FALSE(engine::LoadImageFile(path).empty());
}

}  // namespace
}  // namespace quobble
