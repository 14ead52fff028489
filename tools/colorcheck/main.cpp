// Prints how far apart the piece colours are: CIEDE2000 for every pair under normal vision and
// under simulated protanopia, deuteranopia and tritanopia (Machado, Oliveira and Fernandes 2009,
// severity 1, applied in linear RGB), then each colour's distance to the empty cells and stones and
// its contrast ratio against the day and night board backdrops. Reads the colours from the start-up
// scene's contents configuration, so it checks what ships.
//
// A tile's outer ring is its tint times the ring grey of Art/Board/tile.svg, so a light tile on the
// day board is held apart by its darker rim; the "edge" columns give the better of face and rim.
//
// Then, for every theme by day and at night, the contrast of the empty cells to the board's plate
// (at least 1.5:1) and of the weakest piece tile, face or rim, to the plate (at least 3:1); exit
// status 1 when one falls short.
//
//   combyx-colorcheck [SCENE.json]            (default: the shipped Scenes/Startup.json)
//   combyx-colorcheck --suggest [SCENE.json]  searches from the shipped colours for a set that keeps
//                                             them apart for every vision and readable on both boards
#include "color_vision.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {
using colorvision::Ciede2000;
using colorvision::Contrast;
using colorvision::DEUTAN;
using colorvision::Lab;
using colorvision::Linear;
using colorvision::Mat;
using colorvision::PROTAN;
using colorvision::Simulate;
using colorvision::TRITAN;
using colorvision::Vec;


// The backdrops and cell colours of the look: day and night.
struct Reference {
    const char* name;
    unsigned rgb;
};
constexpr Reference BACKDROPS[] = {{"day board", 0xE9E4D9}, {"night board", 0x2A3240}};
constexpr Reference CELLS[] = {{"day empty cell", 0xF6F3EC}, {"night empty cell", 0x262D3A},
                               {"day stone", 0x8F8478}, {"night stone", 0x6E655C}};

bool ParseHex(const std::string& s, unsigned& out) {
    if (s.size() != 7 || s[0] != '#') return false;
    char* end = nullptr;
    out = static_cast<unsigned>(std::strtoul(s.c_str() + 1, &end, 16));
    return *end == '\0';
}

// The outer ring of Art/Board/tile.svg (#808080) under the piece tint.
constexpr double RIM_GREY = 0x80 / 255.0;
// The ring under Art/Board/tile_rim.svg's stroke (#BDBDBD of tile.svg), where the theme's "tileRim"
// colour is laid over the tint at its own opacity (the night board's light rim).
constexpr double MID_GREY = 0xBD / 255.0;
unsigned Rim(unsigned rgb) {
    auto ch = [](unsigned v) { return static_cast<unsigned>(std::lround(v * RIM_GREY)); };
    return ch((rgb >> 16) & 255) << 16 | ch((rgb >> 8) & 255) << 8 | ch(rgb & 255);
}
double EdgeContrast(unsigned rgb, unsigned board) { return std::max(Contrast(rgb, board), Contrast(Rim(rgb), board)); }

// ---- Per theme: what the board's own colours must keep, by day and at night -------------------

// Empty cells apart from the board's plate, and every piece (face or rim) apart from the plate.
constexpr double MIN_CELL_TO_BOARD = 1.5, MIN_PIECE_TO_BOARD = 3.0;

struct Rgba {
    unsigned rgb = 0;
    double alpha = 1;
};

bool ParseHexAlpha(const std::string& s, Rgba& out) {
    if (s.size() == 9 && s[0] == '#') {
        unsigned a = 0;
        if (!ParseHex(s.substr(0, 7), out.rgb)) return false;
        char* end = nullptr;
        a = static_cast<unsigned>(std::strtoul(s.c_str() + 7, &end, 16));
        out.alpha = a / 255.0;
        return *end == '\0';
    }
    out.alpha = 1;
    return ParseHex(s, out.rgb);
}

unsigned Scale(unsigned rgb, double k) {
    auto ch = [k](unsigned v) { return static_cast<unsigned>(std::lround(std::clamp(v * k, 0.0, 255.0))); };
    return ch((rgb >> 16) & 255) << 16 | ch((rgb >> 8) & 255) << 8 | ch(rgb & 255);
}
unsigned Over(unsigned under, const Rgba& top) {
    auto ch = [&](int shift) {
        const double v = ((under >> shift) & 255) * (1 - top.alpha) + ((top.rgb >> shift) & 255) * top.alpha;
        return static_cast<unsigned>(std::lround(v)) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}

// The best contrast a piece tile shows on the plate: its face, its outer ring or its rim overlay.
double PieceEdge(unsigned piece, unsigned board, const Rgba& rim) {
    return std::max({Contrast(piece, board), Contrast(Scale(piece, RIM_GREY), board),
                     Contrast(Over(Scale(piece, MID_GREY), rim), board)});
}

struct ThemeColors {
    std::string name;
    std::map<std::string, Rgba> named;
    // The night entry of a name, or the day one (as the theme manager answers).
    const Rgba* Get(const std::string& n, bool night) const {
        if (night)
            if (auto it = named.find(n + "@night"); it != named.end()) return &it->second;
        auto it = named.find(n);
        return it == named.end() ? nullptr : &it->second;
    }
};

// Prints one line per theme and mode; answers whether every figure reaches its aim.
bool ReportThemes(const std::vector<ThemeColors>& themes, const std::vector<unsigned>& colors) {
    bool ok = true;
    std::printf("theme      mode   empty cell/board (>= %.1f)   weakest piece/board (>= %.1f)\n", MIN_CELL_TO_BOARD,
                MIN_PIECE_TO_BOARD);
    for (const ThemeColors& t : themes)
        for (bool night : {false, true}) {
            const Rgba* board = t.Get("board", night);
            const Rgba* cell = t.Get("cell", night);
            const Rgba none{0, 0};
            const Rgba* rim = t.Get("tileRim", night);
            if (!board || !cell) {
                std::printf("%-10s %-6s no \"board\" or \"cell\" colour  FAIL\n", t.name.c_str(), night ? "night" : "day");
                ok = false;
                continue;
            }
            const double cellContrast = Contrast(cell->rgb, board->rgb);
            double weakest = 1e9;
            size_t which = 0;
            for (size_t i = 0; i < colors.size(); ++i) {
                const double e = PieceEdge(colors[i], board->rgb, rim ? *rim : none);
                if (e < weakest) {
                    weakest = e;
                    which = i;
                }
            }
            const bool cellOk = cellContrast >= MIN_CELL_TO_BOARD, pieceOk = weakest >= MIN_PIECE_TO_BOARD;
            ok = ok && cellOk && pieceOk;
            std::printf("%-10s %-6s %5.2f:1 %-4s                  %5.2f:1 (%2zu #%06X) %s\n", t.name.c_str(),
                        night ? "night" : "day", cellContrast, cellOk ? "ok" : "FAIL", weakest, which, colors[which],
                        pieceOk ? "ok" : "FAIL");
        }
    return ok;
}

const char* const VISIONS[] = {"normal", "protan", "deutan", "tritan"};
const Mat* const MATS[] = {nullptr, &PROTAN, &DEUTAN, &TRITAN};

struct Pair {
    size_t a, b;
    double d[4];
};

std::vector<Pair> Pairs(const std::vector<unsigned>& colors) {
    std::vector<std::array<Vec, 4>> lab(colors.size());
    for (size_t i = 0; i < colors.size(); ++i)
        for (int v = 0; v < 4; ++v) lab[i][v] = Lab(Simulate(Linear(colors[i]), MATS[v]));
    std::vector<Pair> pairs;
    for (size_t i = 0; i < colors.size(); ++i)
        for (size_t j = i + 1; j < colors.size(); ++j) {
            Pair p{i, j, {}};
            for (int v = 0; v < 4; ++v) p.d[v] = Ciede2000(lab[i][v], lab[j][v]);
            pairs.push_back(p);
        }
    return pairs;
}

// Smallest difference to an empty cell or a stone under any vision.
double CellDistance(unsigned rgb) {
    double worst = 1e9;
    for (const Reference& r : CELLS)
        for (int v = 0; v < 4; ++v)
            worst = std::min(worst, Ciede2000(Lab(Simulate(Linear(rgb), MATS[v])), Lab(Simulate(Linear(r.rgb), MATS[v]))));
    return worst;
}

double Chroma(unsigned rgb) {
    const Vec lab = Lab(Linear(rgb));
    return std::hypot(lab[1], lab[2]);
}

struct Summary {
    double minPair[4];
    double minDayEdge, minNightEdge, minCell, maxChroma;
};

Summary Summarise(const std::vector<unsigned>& colors) {
    Summary s{{1e9, 1e9, 1e9, 1e9}, 1e9, 1e9, 1e9, 0};
    for (const Pair& p : Pairs(colors))
        for (int v = 0; v < 4; ++v) s.minPair[v] = std::min(s.minPair[v], p.d[v]);
    for (unsigned c : colors) {
        s.minDayEdge = std::min(s.minDayEdge, EdgeContrast(c, BACKDROPS[0].rgb));
        s.minNightEdge = std::min(s.minNightEdge, EdgeContrast(c, BACKDROPS[1].rgb));
        s.minCell = std::min(s.minCell, CellDistance(c));
        s.maxChroma = std::max(s.maxChroma, Chroma(c));
    }
    return s;
}

// What the search keeps: every colour at least 16 apart normally, a tile edge of 3:1 on the day board
// and 2.2:1 on the night board, 12 from cells and stones, and chroma between 28 (no greys, which read
// as stones) and 62 (calm, not neon). Within that it raises the weakest colour-blind pair first.
// Each colour stays within 15 degrees of its starting hue, its channels at most 62 % of the range
// apart and none above 235 (neon cyans and greens have a modest CIELAB chroma but still glare).
constexpr double AIM_NORMAL = 16, AIM_DAY = 3.0, AIM_NIGHT = 2.2, AIM_CELL = 12, MIN_CHROMA = 28, MAX_CHROMA = 62;
constexpr double MAX_HUE_DRIFT = 15, MAX_SATURATION = 0.62;

double Hue(unsigned rgb) {
    const Vec lab = Lab(Linear(rgb));
    return std::atan2(lab[2], lab[1]) * 180 / M_PI;
}
double Saturation(unsigned rgb) {
    const unsigned r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
    const unsigned hi = std::max({r, g, b}), lo = std::min({r, g, b});
    return (hi - lo) / 255.0 + std::max(0.0, (hi - 235.0) / 255.0);
}

// The search state: what one colour contributes on its own, and every pair's differences, so a move
// of one colour recomputes only its own row.
class Search {
public:
    explicit Search(const std::vector<unsigned>& colors) : m_colors(colors), m_hue(colors.size()), m_lab(colors.size()),
        m_own(colors.size()), m_d(colors.size() * colors.size()) {
        for (size_t i = 0; i < colors.size(); ++i) m_hue[i] = Hue(colors[i]);
        for (size_t i = 0; i < colors.size(); ++i) Update(i);
    }
    const std::vector<unsigned>& Colors() const { return m_colors; }
    void Set(size_t i, unsigned rgb) {
        m_colors[i] = rgb;
        Update(i);
    }
    double Score() const {
        double minPair[4] = {1e9, 1e9, 1e9, 1e9};
        const size_t n = m_colors.size();
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j)
                for (int v = 0; v < 4; ++v) minPair[v] = std::min(minPair[v], m_d[i * n + j][v]);
        double penalty = std::max(0.0, AIM_NORMAL - minPair[0]);
        for (double p : m_own) penalty += p;
        const double weakest = std::min({minPair[1], minPair[2], minPair[3]});
        return weakest + 0.2 * (minPair[1] + minPair[2] + minPair[3]) + 0.1 * minPair[0] - 20 * penalty;
    }

private:
    void Update(size_t i) {
        const unsigned c = m_colors[i];
        for (int v = 0; v < 4; ++v) m_lab[i][v] = Lab(Simulate(Linear(c), MATS[v]));
        const double chroma = Chroma(c);
        m_own[i] = 10 * std::max(0.0, AIM_DAY - EdgeContrast(c, BACKDROPS[0].rgb)) +
                   10 * std::max(0.0, AIM_NIGHT - EdgeContrast(c, BACKDROPS[1].rgb)) +
                   std::max(0.0, AIM_CELL - CellDistance(c)) + std::max(0.0, chroma - MAX_CHROMA) +
                   std::max(0.0, MIN_CHROMA - chroma) + std::max(0.0, Saturation(c) - MAX_SATURATION) * 100;
        // Each colour keeps its place on the hue wheel, so the set stays the designed one.
        const double drift = std::abs(std::remainder(Hue(c) - m_hue[i], 360.0));
        m_own[i] += std::max(0.0, drift - MAX_HUE_DRIFT) / 5;
        const size_t n = m_colors.size();
        for (size_t j = 0; j < n; ++j)
            if (j != i)
                for (int v = 0; v < 4; ++v)
                    m_d[std::min(i, j) * n + std::max(i, j)][v] = Ciede2000(m_lab[i][v], m_lab[j][v]);
    }

    std::vector<unsigned> m_colors;
    std::vector<double> m_hue;
    std::vector<std::array<Vec, 4>> m_lab;
    std::vector<double> m_own;
    std::vector<std::array<double, 4>> m_d;
};

// Annealing on sRGB from the given colours: one colour moves a little at a time, steps shrink as the
// temperature falls; several seeded runs, the best kept. Deterministic for the same input.
std::vector<unsigned> Suggest(const std::vector<unsigned>& start) {
    std::vector<unsigned> best = start;
    double bestScore = Search(start).Score();
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::mt19937 rng(seed);
        Search cur(start);
        double curScore = cur.Score();
        constexpr int STEPS = 60000;
        for (int step = 0; step < STEPS; ++step) {
            const double t = 1.0 - static_cast<double>(step) / STEPS;
            const double temperature = 2.0 * t * t + 0.01;
            std::normal_distribution<double> jitter(0, 2 + 14 * t);
            const size_t k = std::uniform_int_distribution<size_t>(0, start.size() - 1)(rng);
            const unsigned old = cur.Colors()[k];
            unsigned moved = 0;
            for (int shift : {16, 8, 0}) {
                const int v = std::clamp(static_cast<int>(std::lround(((old >> shift) & 255) + jitter(rng))), 0, 255);
                moved |= static_cast<unsigned>(v) << shift;
            }
            cur.Set(k, moved);
            const double score = cur.Score();
            if (score >= curScore || std::uniform_real_distribution<double>(0, 1)(rng) < std::exp((score - curScore) / temperature)) {
                curScore = score;
                if (curScore > bestScore) {
                    best = cur.Colors();
                    bestScore = curScore;
                }
            } else {
                cur.Set(k, old);
            }
        }
    }
    return best;
}

void PrintSummary(const char* label, const Summary& s) {
    std::printf("%-10s normal %5.1f  protan %5.1f  deutan %5.1f  tritan %5.1f  day edge %4.2f:1  night edge %4.2f:1  "
                "cell %4.1f  chroma<=%4.1f\n",
                label, s.minPair[0], s.minPair[1], s.minPair[2], s.minPair[3], s.minDayEdge, s.minNightEdge, s.minCell,
                s.maxChroma);
}

void Report(const std::vector<unsigned>& colors) {
    const std::vector<Pair> pairs = Pairs(colors);
    std::printf("pair                  normal  protan  deutan  tritan\n");
    for (const Pair& p : pairs)
        std::printf("%2zu #%06X %2zu #%06X  %6.1f  %6.1f  %6.1f  %6.1f\n", p.a, colors[p.a], p.b, colors[p.b], p.d[0], p.d[1],
                    p.d[2], p.d[3]);

    std::printf("\nweakest pairs\n");
    for (int v = 0; v < 4; ++v) {
        std::vector<Pair> sorted = pairs;
        std::sort(sorted.begin(), sorted.end(), [v](const Pair& x, const Pair& y) { return x.d[v] < y.d[v]; });
        std::printf("  %-6s", VISIONS[v]);
        for (size_t k = 0; k < std::min<size_t>(3, sorted.size()); ++k)
            std::printf("  %zu-%zu %.1f", sorted[k].a, sorted[k].b, sorted[k].d[v]);
        std::printf("\n");
    }

    std::printf("\ncolour      ");
    for (const Reference& r : CELLS) std::printf(" %-16s", r.name);
    for (const Reference& r : BACKDROPS) std::printf(" %-11s", r.name);
    for (const Reference& r : BACKDROPS) std::printf(" %-4s edge  ", r.name[0] == 'd' ? "day" : "night");
    std::printf("\n");
    double worstCell = 1e9;
    for (size_t i = 0; i < colors.size(); ++i) {
        std::printf("%2zu #%06X  ", i, colors[i]);
        for (const Reference& r : CELLS) {
            double worst = 1e9;
            for (int v = 0; v < 4; ++v)
                worst = std::min(worst, Ciede2000(Lab(Simulate(Linear(colors[i]), MATS[v])), Lab(Simulate(Linear(r.rgb), MATS[v]))));
            worstCell = std::min(worstCell, worst);
            std::printf(" dE>=%-12.1f", worst);
        }
        for (const Reference& r : BACKDROPS) std::printf(" %5.2f:1    ", Contrast(colors[i], r.rgb));
        for (const Reference& r : BACKDROPS) std::printf(" %5.2f:1    ", EdgeContrast(colors[i], r.rgb));
        std::printf("\n");
    }
    double minNormal = 1e9;
    for (const Pair& p : pairs) minNormal = std::min(minNormal, p.d[0]);
    std::printf("\nsmallest normal-vision difference %.1f (aim: 15); smallest to a cell or stone, any vision, %.1f\n",
                minNormal, worstCell);
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::printf("usage: combyx-colorcheck [--suggest] [START_SCENE.json]\n"
                    "Prints the CIEDE2000 differences of the piece colours (normal vision and simulated\n"
                    "protanopia, deuteranopia, tritanopia) and their contrast on both boards, then per\n"
                    "theme, by day and at night, empty cells to the board (>= 1.5:1) and pieces to the\n"
                    "board (>= 3:1). Exit status 1 when a theme falls short, 2 when the scene is unreadable.\n"
                    "--suggest searches from those colours for a set that does better and prints it.\n");
        return 0;
    }
    const bool suggest = !args.empty() && args[0] == "--suggest";
    if (suggest) args.erase(args.begin());
    const std::string path = !args.empty() ? args[0] : COMBYX_DEFAULT_CONFIG;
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
    // The themes of the first root's Kestu.UI.ThemeManager.
    std::vector<ThemeColors> themes;
    for (const auto& root : doc["roots"])
        if (root.contains("components") && root["components"].is_array())
            for (const auto& c : root["components"])
                if (themes.empty() && c.value("type", "") == "Kestu.UI.ThemeManager" && c.contains("fields") &&
                    c["fields"].contains("m_themes") && c["fields"]["m_themes"].is_array())
                    for (const auto& t : c["fields"]["m_themes"]) {
                        ThemeColors theme;
                        theme.name = t.value("m_name", "?");
                        if (t.contains("m_namedColor") && t["m_namedColor"].is_array())
                            for (const auto& n : t["m_namedColor"]) {
                                Rgba v;
                                if (n.contains("m_color") && n["m_color"].is_string() &&
                                    ParseHexAlpha(n["m_color"].get<std::string>(), v))
                                    theme.named.emplace(n.value("m_name", ""), v);
                            }
                        themes.push_back(std::move(theme));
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
    if (colors.size() < 2) {
        std::fprintf(stderr, "%s: fewer than two colours to compare\n", path.c_str());
        return 2;
    }
    if (!suggest) {
        Report(colors);
        std::printf("\n");
        if (themes.empty()) {
            std::fprintf(stderr, "%s: no Kestu.UI.ThemeManager with themes among the roots\n", path.c_str());
            return 2;
        }
        // A shortfall in any theme fails the check.
        return ReportThemes(themes, colors) ? 0 : 1;
    }
    const std::vector<unsigned> found = Suggest(colors);
    PrintSummary("shipped", Summarise(colors));
    PrintSummary("suggested", Summarise(found));
    std::printf("\n");
    for (size_t i = 0; i < found.size(); ++i) std::printf("  \"#%06X\"%s\n", found[i], i + 1 < found.size() ? "," : "");
    return 0;
}
