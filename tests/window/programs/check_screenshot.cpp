// Checks a screenshot of a level: not blank, the ground's colour over the lower half, the money label's
// light pixels near the top, a customer's colour somewhere. Colours are material colours, as #RRGGBB or as
// the channels r,g,b from 0 to 1; a pixel matches one when it is that colour under some light between dim
// and bright.
//
//   check_screenshot FILE [--ground COLOUR] [--customer COLOUR]... [--label]
//                    [--region X0,Y0,X1,Y1] [--colour NAME COLOUR[/COLOUR...] [MIN]]... [--light NAME
//                    [MIN]]... [--no-colour NAME COLOUR[/COLOUR...] [MAX]]... [--no-light NAME [MAX]]...
//
// Each --customer colour must be found. --region sets the box, in percent of the width and height from the
// top left, that the --colour and --light checks after it look in (the whole picture before the first one).
// --colour NAME passes when at least MIN pixels of the box match one of its colours; --light NAME when at
// least MIN are near white. MIN is a count (40 when left out) or a share of the box, as "20%". --no-colour
// and --no-light pass when fewer than MAX pixels match (40 when left out, or a share as for MIN).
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

struct Box {
    int x0, y0, x1, y1; // pixels, the ends excluded
};

std::optional<Box> ParseBox(std::string_view text, int width, int height) {
    float a = 0, b = 0, c = 0, d = 0;
    char tail = 0;
    if (std::sscanf(std::string(text).c_str(), "%f,%f,%f,%f%c", &a, &b, &c, &d, &tail) != 4 || a < 0 ||
        b < 0 || c > 100 || d > 100 || a >= c || b >= d)
        return std::nullopt;
    return Box{int(a * width / 100), int(b * height / 100), int(c * width / 100), int(d * height / 100)};
}

// A count ("40") or a share of the box ("20%"); none when the text is neither.
std::optional<double> ParseMinimum(std::string_view text, double boxPixels) {
    if (text.empty() || text.find_first_not_of("0123456789.%") != std::string_view::npos)
        return std::nullopt;
    const bool share = text.back() == '%';
    const double value = std::atof(std::string(share ? text.substr(0, text.size() - 1) : text).c_str());
    return share ? value / 100 * boxPixels : value;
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
                     "usage: check_screenshot FILE [--ground COLOUR] [--customer COLOUR]... [--label]\n"
                     "         [--region X0,Y0,X1,Y1] [--colour NAME COLOUR[/COLOUR...] [MIN]]... "
                     "[--light NAME [MIN]]...\n"
                     "         [--no-colour NAME COLOUR[/COLOUR...] [MAX]]... [--no-light NAME [MAX]]...\n");
        return 2;
    }
    std::optional<Rgb> ground;
    std::vector<Rgb> customers;
    bool label = false;
    std::vector<std::string_view> boxChecks; // --region, --colour and --light, run once the picture is read
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--label") {
            label = true;
        } else if (arg == "--region" || arg == "--colour" || arg == "--light" || arg == "--no-colour" ||
                   arg == "--no-light") {
            const int values = arg == "--colour" || arg == "--no-colour" ? 2 : 1;
            if (i + values >= argc) {
                std::fprintf(stderr, "check_screenshot: %s needs %d value(s)\n", arg.data(), values);
                return 2;
            }
            for (int k = 0; k <= values; ++k)
                boxChecks.push_back(argv[i + k]);
            i += values;
            // An optional minimum (or maximum) follows a colour or a light check.
            if (arg != "--region" && i + 1 < argc && ParseMinimum(argv[i + 1], 1))
                boxChecks.push_back(argv[++i]);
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

    Box box{0, 0, width, height};
    for (std::size_t i = 0; i < boxChecks.size(); ++i) {
        const std::string_view arg = boxChecks[i];
        if (arg == "--region") {
            const auto parsed = ParseBox(boxChecks[++i], width, height);
            if (!parsed) {
                std::fprintf(stderr, "check_screenshot: --region needs X0,Y0,X1,Y1 in percent, not %s\n",
                             boxChecks[i].data());
                return 2;
            }
            box = *parsed;
            continue;
        }
        const std::string name(boxChecks[++i]);
        std::vector<Rgb> colours;
        const bool absent = arg.starts_with("--no-");
        if (arg == "--colour" || arg == "--no-colour") {
            const std::string list(boxChecks[++i]);
            for (std::size_t start = 0; start <= list.size();) {
                const std::size_t end = std::min(list.find('/', start), list.size());
                const auto colour = ParseColour(std::string_view(list).substr(start, end - start));
                if (!colour) {
                    std::fprintf(stderr,
                                 "check_screenshot: %s %s needs colours as #RRGGBB or r,g,b, "
                                 "split by /, not %s\n",
                                 arg.data(), name.c_str(), list.c_str());
                    return 2;
                }
                colours.push_back(*colour);
                start = end + 1;
            }
        }
        const double boxPixels = double(box.x1 - box.x0) * double(box.y1 - box.y0);
        double limit = 40; // at least this many match, or for a --no- check fewer
        if (i + 1 < boxChecks.size() && ParseMinimum(boxChecks[i + 1], boxPixels))
            limit = *ParseMinimum(boxChecks[++i], boxPixels);
        int n = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                const Rgb p = at(x, y);
                n += (colours.empty() ? Light(p)
                                      : std::ranges::any_of(colours, [&](Rgb c) { return Matches(p, c); }))
                         ? 1
                         : 0;
            }
        char where[96];
        std::snprintf(where, sizeof where, " in x %d-%d, y %d-%d", box.x0, box.x1, box.y0, box.y1);
        const std::string measured =
            std::to_string(n) + " pixels (" + std::to_string(int(100 * n / boxPixels)) + "%), ";
        if (absent)
            Report(n < limit, ("no " + name + where).c_str(),
                   measured + "fewer than " + std::to_string(int(std::ceil(limit))));
        else
            Report(n >= limit, (name + where).c_str(),
                   measured + "at least " + std::to_string(int(std::ceil(limit))));
    }
    return failures == 0 ? 0 : 1;
}
