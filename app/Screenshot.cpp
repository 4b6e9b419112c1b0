/*
 * Turns an RGBA image into a PNG file in three steps: check the buffer, encode to memory, write
 * the bytes. Failures found on the way go through Fail, so they surface as a std::runtime_error
 * naming the path.
 */
#include "app/Screenshot.h"

#include "engine/io/Files.h"

#include <stb_image_write.h>

#include <stdexcept>

namespace app {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
    throw std::runtime_error("cannot write screenshot " + path + ": " + reason);
}

} // namespace

void WritePng(const std::string& path, const Image& image) {
    // The signs are tested first, as a negative size would turn huge in the cast; casting before
    // multiplying avoids int overflow. A 540 x 960 image needs 2,073,600 bytes.
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Rgba.size() != std::size_t(image.Width) * std::size_t(image.Height) * 4)
        Fail(path, "no frame was drawn");
    std::vector<std::uint8_t> opaque = image.Rgba;
    // Alpha is every fourth byte, from index 3; the copy leaves the caller's image unchanged.
    for (std::size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    // Encoded in memory first, so that every write of the file is checked here.
    std::string png;
    // The encoder takes a plain function pointer, so the lambda captures nothing and gets the
    // string through context.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &png, image.Width, image.Height, 4, opaque.data(), image.Width * 4) ==
        0)
        Fail(path, "the image could not be encoded");
    try {
        engine::Files::WriteAllText(path, png);
    } catch (const engine::FileError& e) {
        Fail(path, e.Reason());
    }
}

} // namespace app
