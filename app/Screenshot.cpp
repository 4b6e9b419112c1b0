#include "app/Screenshot.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace app {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
    throw std::runtime_error("cannot write screenshot " + path + ": " + reason);
}

std::string Reason(int error, const char* otherwise) {
    return error != 0 ? std::strerror(error) : otherwise;
}

} // namespace

void WritePng(const std::string& path, const Image& image) {
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Rgba.size() != std::size_t(image.Width) * std::size_t(image.Height) * 4)
        Fail(path, "no frame was drawn");
    std::vector<std::uint8_t> opaque = image.Rgba;
    for (std::size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    // Encoded in memory first, so that every write of the file is checked here.
    std::vector<std::uint8_t> png;
    auto append = [](void* context, void* data, int size) {
        auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
    };
    if (stbi_write_png_to_func(append, &png, image.Width, image.Height, 4, opaque.data(), image.Width * 4) ==
        0)
        Fail(path, "the image could not be encoded");
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        Fail(path, Reason(errno, "open failed"));
    errno = 0;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
    const int writeError = errno;
    errno = 0;
    const bool closed = std::fclose(file) == 0;
    if (!written)
        Fail(path, Reason(writeError, "write failed"));
    if (!closed)
        Fail(path, Reason(errno, "write failed"));
}

} // namespace app
