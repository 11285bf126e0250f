#include <gtest/gtest.h>

#include <filesystem>

#include "engine/image/Image.h"

using namespace engine;

namespace {

Image Checker() {
    Image image;
    image.width = 3;
    image.height = 2;
    for (int i = 0; i < 6; ++i) image.pixels.insert(image.pixels.end(), {uint8_t(40 * i), uint8_t(255 - i), 7, uint8_t(i % 2 ? 255 : 128)});
    return image;
}

TEST(ImagePngTest, WrittenPicturesReadBackWithTheirSizeAndPixels) {
    const Image original = Checker();
    const std::vector<uint8_t> bytes = EncodePng(original);
    const Image fromMemory = LoadImageMemory(bytes.data(), bytes.size());
    EXPECT_EQ(fromMemory.width, 3);
    EXPECT_EQ(fromMemory.height, 2);
    EXPECT_EQ(fromMemory.pixels, original.pixels);

    const std::string path = (std::filesystem::temp_directory_path() / "quobble_image_png_test.png").string();
    ASSERT_TRUE(WritePng(path, original));
    const Image fromFile = LoadImageFile(path);
    std::filesystem::remove(path);
    EXPECT_EQ(fromFile.width, 3);
    EXPECT_EQ(fromFile.pixels, original.pixels);
}

TEST(ImagePngTest, AMissingFileIsAnEmptyImageWithAReason) {
    std::string error;
    EXPECT_TRUE(LoadImageFile("/nonexistent/quobble.png", &error).empty());
    EXPECT_FALSE(error.empty());
}

}  // namespace
