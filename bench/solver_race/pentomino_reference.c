/* A plain bitboard backtracker for the twelve pentominoes on 6 x 10, the yardstick the exact-cover
 * engine races: X first in one quarter of its places (the 2,339 tilings up to symmetry), then the
 * lowest empty cell filled by every unused piece that fits there. Cells go along the short side
 * (bit x * 6 + y), so the fill front stays narrow. Prints the count, the nodes and the best time
 * of a few runs in seconds. */
#define _POSIX_C_SOURCE 199309L
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { W = 10, H = 6, PIECES = 12, X_PIECE = 9, MAX_PLACES = 64 };

static const char* const DRAWINGS[PIECES] = {
    ".##|##.|.#.", "#####", "#...|####", "##..|.###", "##|##|#.", "###|.#.|.#.",
    "#.#|###", "#..|#..|###", "#..|##.|.##", ".#.|###|.#.", ".#..|####", "##.|.#.|.##",
};

/* Per lowest cell and piece: the masks of the placements whose lowest cell it is. */
static uint64_t places[W * H][PIECES][MAX_PLACES];
static int counts[W * H][PIECES];
static uint64_t xQuarter[MAX_PLACES];
static int xQuarterCount;
static uint64_t nodes, solutions;
static const uint64_t FULL = (UINT64_C(1) << (W * H)) - 1;

static int Bit(int x, int y) { return x * H + y; }

static void AddShape(int piece, const int* xs, const int* ys, int n) {
    int minx = 99, miny = 99;
    for (int i = 0; i < n; ++i) {
        if (xs[i] < minx) minx = xs[i];
        if (ys[i] < miny) miny = ys[i];
    }
    for (int ox = -minx; ox < W; ++ox)
        for (int oy = -miny; oy < H; ++oy) {
            uint64_t m = 0;
            int ok = 1;
            for (int i = 0; i < n && ok; ++i) {
                const int x = xs[i] + ox, y = ys[i] + oy;
                if (x < 0 || y < 0 || x >= W || y >= H) ok = 0;
                else m |= UINT64_C(1) << Bit(x, y);
            }
            if (!ok) continue;
            const int low = __builtin_ctzll(m);
            int seen = 0;
            for (int k = 0; k < counts[low][piece]; ++k) seen |= places[low][piece][k] == m;
            if (seen) continue;
            if (piece == X_PIECE) {
                /* X is symmetric, so its centre is the mean of its cells; keep the lower-left quarter. */
                int sx = 0, sy = 0;
                for (int i = 0; i < n; ++i) { sx += xs[i] + ox; sy += ys[i] + oy; }
                const int cx = sx / n, cy = sy / n;
                if (2 * cx <= W - 1 && 2 * cy <= H - 1) {
                    int dup = 0;
                    for (int k = 0; k < xQuarterCount; ++k) dup |= xQuarter[k] == m;
                    if (!dup) xQuarter[xQuarterCount++] = m;
                }
                continue;  /* X is placed first, never by the fill */
            }
            places[low][piece][counts[low][piece]++] = m;
        }
}

static void Build(void) {
    for (int p = 0; p < PIECES; ++p) {
        int xs[5], ys[5], n = 0, x = 0, y = 0;
        for (const char* c = DRAWINGS[p]; *c; ++c) {
            if (*c == '|') { ++y; x = 0; continue; }
            if (*c == '#') { xs[n] = x; ys[n] = y; ++n; }
            ++x;
        }
        for (int flip = 0; flip < 2; ++flip) {
            for (int rot = 0; rot < 4; ++rot) {
                AddShape(p, xs, ys, n);
                for (int i = 0; i < n; ++i) { const int t = xs[i]; xs[i] = -ys[i]; ys[i] = t; }
            }
            for (int i = 0; i < n; ++i) xs[i] = -xs[i];
        }
    }
}

static void Fill(uint64_t board, unsigned used) {
    if (board == FULL) { ++solutions; return; }
    const int cell = __builtin_ctzll(~board);
    for (int p = 0; p < PIECES; ++p) {
        if (used & (1u << p)) continue;
        const uint64_t* m = places[cell][p];
        for (int k = 0, n = counts[cell][p]; k < n; ++k) {
            if (m[k] & board) continue;
            ++nodes;
            Fill(board | m[k], used | (1u << p));
        }
    }
}

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

int main(int argc, char** argv) {
    const int runs = argc > 1 ? atoi(argv[1]) : 5;
    Build();
    double best = 1e9;
    for (int r = 0; r < runs; ++r) {
        nodes = solutions = 0;
        const double t0 = Now();
        for (int k = 0; k < xQuarterCount; ++k) {
            ++nodes;
            Fill(xQuarter[k], 1u << X_PIECE);
        }
        const double t = Now() - t0;
        if (t < best) best = t;
    }
    printf("solutions %llu nodes %llu seconds %.4f\n", (unsigned long long)solutions, (unsigned long long)nodes, best);
    return solutions == 2339 ? 0 : 1;
}
