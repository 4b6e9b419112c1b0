/*
 * Checks an image's size against its pixel buffer, then saves an opaque copy as a PNG.
 */
#include "app/Screenshot.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace app {

void WritePng(const std::string& path, const Image& image) {
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Rgba.size() != std::size_t(image.Width) * std::size_t(image.Height) * 4)
        throw std::runtime_error("cannot write screenshot " + path + ": no frame was drawn");
    std::vector<std::uint8_t> opaque = image.Rgba;
    // Alpha is each fourth byte, from index 3. Only the copy changes.
    for (std::size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    // Cleared first so that an older error is not reported as the reason.
    errno = 0;
    if (stbi_write_png(path.c_str(), image.Width, image.Height, 4, opaque.data(), image.Width * 4) == 0)
        throw std::runtime_error("cannot write screenshot " + path + ": " +
                                 (errno != 0 ? std::strerror(errno) : "write failed"));
}

} // namespace app
