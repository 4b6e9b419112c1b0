// Checks a screenshot of a level: not blank, the ground's colour over the lower half, the money label's
// light pixels near the top, a customer's colour somewhere. Colours are material colours, as #RRGGBB or as
// the channels r,g,b from 0 to 1; a pixel matches one when it is that colour under some light between dim
// and bright.
//
//   check_screenshot FILE [--ground COLOUR] [--customer COLOUR]... [--label]
//
// Each --customer colour must be found.
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Rgb {
    float r, g, b;
};

std::optional<Rgb> ParseColour(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    if (text[0] != '#') {
        Rgb c{};
        char tail = 0;
        if (std::sscanf(std::string(text).c_str(), "%f,%f,%f%c", &c.r, &c.g, &c.b, &tail) != 3)
            return std::nullopt;
        return Rgb{c.r * 255, c.g * 255, c.b * 255};
    }
    if (text.size() != 7)
        return std::nullopt;
    char* end = nullptr;
    const std::string digits(text.substr(1));
    const unsigned long value = std::strtoul(digits.c_str(), &end, 16);
    if (end == nullptr || *end != '\0')
        return std::nullopt;
    return Rgb{float((value >> 16) & 255), float((value >> 8) & 255), float(value & 255)};
}

// The pixel is k times the material colour, for a light factor k between 0.45 and 1.25, within 18 levels.
bool Matches(Rgb pixel, Rgb material) {
    const float mm = material.r * material.r + material.g * material.g + material.b * material.b;
    if (mm <= 0)
        return false;
    const float k = (pixel.r * material.r + pixel.g * material.g + pixel.b * material.b) / mm;
    if (k < 0.45f || k > 1.25f)
        return false;
    auto off = [&](float p, float m) { return std::abs(p - std::min(255.0f, k * m)); };
    return std::max({off(pixel.r, material.r), off(pixel.g, material.g), off(pixel.b, material.b)}) <= 18;
}

bool Light(Rgb p) {
    return std::min({p.r, p.g, p.b}) >= 215;
}

int failures = 0;

void Report(bool ok, const char* what, const std::string& measured) {
    std::printf("%s  %s (%s)\n", ok ? "ok  " : "FAIL", what, measured.c_str());
    failures += ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: check_screenshot FILE [--ground COLOUR] [--customer COLOUR]... [--label]\n");
        return 2;
    }
    std::optional<Rgb> ground;
    std::vector<Rgb> customers;
    bool label = false;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--label") {
            label = true;
        } else if ((arg == "--ground" || arg == "--customer") && i + 1 < argc) {
            auto colour = ParseColour(argv[++i]);
            if (!colour) {
                std::fprintf(stderr, "check_screenshot: %s needs a colour as #RRGGBB or r,g,b, not %s\n",
                             arg.data(), argv[i]);
                return 2;
            }
            if (arg == "--ground")
                ground = colour;
            else
                customers.push_back(*colour);
        } else {
            std::fprintf(stderr, "check_screenshot: unknown argument %s\n", arg.data());
            return 2;
        }
    }

    int width = 0, height = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data(stbi_load(argv[1], &width, &height, &channels, 3),
                                                         stbi_image_free);
    if (!data) {
        std::fprintf(stderr, "check_screenshot: cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    auto at = [&](int x, int y) { // y from the top
        const unsigned char* p = data.get() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
        return Rgb{float(p[0]), float(p[1]), float(p[2])};
    };
    std::printf("%s: %d x %d\n", argv[1], width, height);

    // Not blank: a few colours, each on a fair number of pixels, and none on nearly all of them.
    std::map<unsigned, int> counts;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb p = at(x, y);
            counts[(unsigned(p.r) / 16) << 8 | (unsigned(p.g) / 16) << 4 | (unsigned(p.b) / 16)] += 1;
        }
    const double total = double(width) * double(height);
    int most = 0, used = 0;
    for (const auto& [colour, n] : counts) {
        most = std::max(most, n);
        used += n >= 0.002 * total ? 1 : 0;
    }
    Report(used >= 3 && most < 0.99 * total, "not blank",
           std::to_string(used) + " colours on 0.2% of the pixels or more, the largest on " +
               std::to_string(int(100 * most / total)) + "%");

    if (ground) {
        int n = 0;
        for (int y = height / 2; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += Matches(at(x, y), *ground) ? 1 : 0;
        const double share = n / (total / 2);
        Report(share >= 0.25, "the ground's colour in the lower half",
               std::to_string(int(100 * share)) + "% of its pixels");
    }
    if (label) {
        int n = 0;
        const int rows = std::max(1, height / 5);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x)
                n += Light(at(x, y)) ? 1 : 0;
        const double share = n / (double(rows) * width);
        Report(n >= 40 && share < 0.5, "light label pixels in the top fifth", std::to_string(n) + " pixels");
    }
    for (const Rgb& customer : customers) {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += Matches(at(x, y), customer) ? 1 : 0;
        char name[64];
        std::snprintf(name, sizeof name, "a customer's colour #%02X%02X%02X", int(customer.r + 0.5f),
                      int(customer.g + 0.5f), int(customer.b + 0.5f));
        Report(n >= 40, name, std::to_string(n) + " pixels");
    }
    return failures == 0 ? 0 : 1;
}
