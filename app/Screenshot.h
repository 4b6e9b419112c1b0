// PNG files of drawn frames (stb_image_write).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct Image {
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Rgba; // rows top to bottom
};

/// Writes `image` as an opaque PNG; throws naming the path and the reason when any write fails.
void WritePng(const std::string& path, const Image& image);

} // namespace app
