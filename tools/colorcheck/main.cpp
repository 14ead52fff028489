// Prints how far apart the piece colours are: CIEDE2000 for every pair under normal vision and
// under simulated protanopia, deuteranopia and tritanopia (Machado, Oliveira and Fernandes 2009,
// severity 1, applied in linear RGB), then each colour's distance to the empty cells and stones and
// its contrast ratio against the day and night board backdrops. Reads the colours from the start-up
// scene's contents configuration, so it checks what ships.
//
//   combyx-colorcheck [SCENE.json]     (default: the shipped Scenes/Startup.json)
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {
using Vec = std::array<double, 3>;
using Mat = std::array<Vec, 3>;

constexpr Mat PROTAN = {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Mat DEUTAN = {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Mat TRITAN = {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

// The backdrops and cell colours of the look: day and night.
struct Reference {
    const char* name;
    unsigned rgb;
};
constexpr Reference BACKDROPS[] = {{"day board", 0xE9E4D9}, {"night board", 0x2A3240}};
constexpr Reference CELLS[] = {{"day empty cell", 0xF6F3EC}, {"night empty cell", 0x262D3A},
                               {"day stone", 0x8F8478}, {"night stone", 0x6E655C}};

double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double ToGamma(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}
Vec Linear(unsigned rgb) {
    return {ToLinear(((rgb >> 16) & 255) / 255.0), ToLinear(((rgb >> 8) & 255) / 255.0), ToLinear((rgb & 255) / 255.0)};
}
Vec Simulate(const Vec& lin, const Mat* m) {
    if (!m) return lin;
    Vec out{};
    for (int i = 0; i < 3; ++i) out[i] = std::clamp((*m)[i][0] * lin[0] + (*m)[i][1] * lin[1] + (*m)[i][2] * lin[2], 0.0, 1.0);
    return out;
}
Vec Lab(const Vec& lin) {
    // Gamma round trip keeps the clamp of the simulation honest.
    const Vec l = {ToLinear(ToGamma(lin[0])), ToLinear(ToGamma(lin[1])), ToLinear(ToGamma(lin[2]))};
    const double x = (0.4124 * l[0] + 0.3576 * l[1] + 0.1805 * l[2]) / 0.95047;
    const double y = 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
    const double z = (0.0193 * l[0] + 0.1192 * l[1] + 0.9505 * l[2]) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}
double Deg(double r) { return r * 180 / M_PI; }
double Rad(double d) { return d * M_PI / 180; }

double Ciede2000(const Vec& a, const Vec& b) {
    const double c1 = std::hypot(a[1], a[2]), c2 = std::hypot(b[1], b[2]);
    const double cm = (c1 + c2) / 2;
    const double g = 0.5 * (1 - std::sqrt(std::pow(cm, 7) / (std::pow(cm, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * a[1], a2 = (1 + g) * b[1];
    const double cp1 = std::hypot(a1, a[2]), cp2 = std::hypot(a2, b[2]);
    auto hue = [](double y, double x) {
        if (x == 0 && y == 0) return 0.0;
        double h = Deg(std::atan2(y, x));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(a[2], a1), h2 = hue(b[2], a2);
    const double dl = b[0] - a[0], dc = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(Rad(dh / 2));
    const double lm = (a[0] + b[0]) / 2, cpm = (cp1 + cp2) / 2;
    double hm = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::abs(h1 - h2) > 180) hm += h1 + h2 < 360 ? 360 : -360;
        hm /= 2;
    }
    const double t = 1 - 0.17 * std::cos(Rad(hm - 30)) + 0.24 * std::cos(Rad(2 * hm)) + 0.32 * std::cos(Rad(3 * hm + 6)) -
                     0.20 * std::cos(Rad(4 * hm - 63));
    const double dtheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cpm, 7) / (std::pow(cpm, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lm - 50, 2) / std::sqrt(20 + std::pow(lm - 50, 2));
    const double sc = 1 + 0.045 * cpm, sh = 1 + 0.015 * cpm * t;
    const double rt = -std::sin(Rad(2 * dtheta)) * rc;
    return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) + std::pow(dH / sh, 2) + rt * (dc / sc) * (dH / sh));
}

double Luminance(unsigned rgb) {
    const Vec l = Linear(rgb);
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}
double Contrast(unsigned a, unsigned b) {
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

bool ParseHex(const std::string& s, unsigned& out) {
    if (s.size() != 7 || s[0] != '#') return false;
    char* end = nullptr;
    out = static_cast<unsigned>(std::strtoul(s.c_str() + 1, &end, 16));
    return *end == '\0';
}
}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::printf("usage: combyx-colorcheck [START_SCENE.json]\n"
                    "Prints the CIEDE2000 differences of the piece colours (normal vision and simulated\n"
                    "protanopia, deuteranopia, tritanopia) and their contrast on both boards.\n");
        return 0;
    }
    const std::string path = argc > 1 ? argv[1] : COMBYX_DEFAULT_CONFIG;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    // The first root object's Combyx.ContentsConfigure component with authored colours.
    const nlohmann::json* list = nullptr;
    if (doc.is_object() && doc.contains("roots") && doc["roots"].is_array())
        for (const auto& root : doc["roots"])
            if (root.contains("components") && root["components"].is_array())
                for (const auto& c : root["components"])
                    if (!list && c.value("type", "") == "Combyx.ContentsConfigure" && c.contains("fields") &&
                    c["fields"].contains("m_blockColros"))
                    list = &c["fields"]["m_blockColros"];
    if (!list || !list->is_array()) {
        std::fprintf(stderr, "%s: no Combyx.ContentsConfigure with m_blockColros among the roots\n", path.c_str());
        return 2;
    }
    std::vector<unsigned> colors;
    for (const auto& c : *list) {
        unsigned rgb = 0;
        if (!c.is_string() || !ParseHex(c.get<std::string>(), rgb)) {
            std::fprintf(stderr, "%s: colour %s is not #RRGGBB\n", path.c_str(), c.dump().c_str());
            return 2;
        }
        colors.push_back(rgb);
    }
    const char* visions[] = {"normal", "protan", "deutan", "tritan"};
    const Mat* mats[] = {nullptr, &PROTAN, &DEUTAN, &TRITAN};

    struct Pair {
        size_t a, b;
        double d[4];
    };
    std::vector<Pair> pairs;
    for (size_t i = 0; i < colors.size(); ++i)
        for (size_t j = i + 1; j < colors.size(); ++j) {
            Pair p{i, j, {}};
            for (int v = 0; v < 4; ++v)
                p.d[v] = Ciede2000(Lab(Simulate(Linear(colors[i]), mats[v])), Lab(Simulate(Linear(colors[j]), mats[v])));
            pairs.push_back(p);
        }
    std::printf("pair                  normal  protan  deutan  tritan\n");
    for (const Pair& p : pairs)
        std::printf("%2zu #%06X %2zu #%06X  %6.1f  %6.1f  %6.1f  %6.1f\n", p.a, colors[p.a], p.b, colors[p.b], p.d[0], p.d[1],
                    p.d[2], p.d[3]);

    std::printf("\nweakest pairs\n");
    for (int v = 0; v < 4; ++v) {
        std::vector<Pair> sorted = pairs;
        std::sort(sorted.begin(), sorted.end(), [v](const Pair& x, const Pair& y) { return x.d[v] < y.d[v]; });
        std::printf("  %-6s", visions[v]);
        for (size_t k = 0; k < std::min<size_t>(3, sorted.size()); ++k)
            std::printf("  %zu-%zu %.1f", sorted[k].a, sorted[k].b, sorted[k].d[v]);
        std::printf("\n");
    }

    std::printf("\ncolour      ");
    for (const Reference& r : CELLS) std::printf(" %-16s", r.name);
    for (const Reference& r : BACKDROPS) std::printf(" %-11s", r.name);
    std::printf("\n");
    double worstCell = 1e9;
    for (size_t i = 0; i < colors.size(); ++i) {
        std::printf("%2zu #%06X  ", i, colors[i]);
        for (const Reference& r : CELLS) {
            double worst = 1e9;
            for (int v = 0; v < 4; ++v)
                worst = std::min(worst, Ciede2000(Lab(Simulate(Linear(colors[i]), mats[v])), Lab(Simulate(Linear(r.rgb), mats[v]))));
            worstCell = std::min(worstCell, worst);
            std::printf(" dE>=%-12.1f", worst);
        }
        for (const Reference& r : BACKDROPS) std::printf(" %5.2f:1    ", Contrast(colors[i], r.rgb));
        std::printf("\n");
    }
    double minNormal = 1e9;
    for (const Pair& p : pairs) minNormal = std::min(minNormal, p.d[0]);
    std::printf("\nsmallest normal-vision difference %.1f (aim: 15); smallest to a cell or stone, any vision, %.1f\n",
                minNormal, worstCell);
    return 0;
}
