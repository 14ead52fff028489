#!/usr/bin/env bash
# The exact-cover engine against a small C bitboard backtracker of our own (bench/solver_race),
# on the twelve pentominoes in 6 x 10, in one run so machine noise hits both. Builds everything
# from the tree; fetches nothing.
#   bench/solver-race.sh        (builds combyx-bench with the default preset if needed)
# Goals: the 2,339 tilings up to symmetry in at most 0.5 of the reference's time, and all 9,356 in
# at most 0.5 of four times the reference's time for its 2,339.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset default --target combyx-bench >/dev/null
out=build/solver-race
mkdir -p "$out"
${CC:-cc} -O2 -std=c11 -Wall -Wextra -o "$out/pentomino-reference" bench/solver_race/pentomino_reference.c
ref=$("$out/pentomino-reference" 7)
echo "reference: $ref"
# Best of seven repetitions, like the reference's best of seven runs; for the 2,339 the better of
# X first with and without the region rule.
ours=$(build/combyx-bench --benchmark_filter='BM_PentominoSixByTen(/bits:1/regions:[01]/quarter:1/xfirst:1|All)$' \
  --benchmark_repetitions=7 --benchmark_format=csv 2>/dev/null |
  awk -F, '/^"BM_/ && !/_mean|_median|_stddev|_cv/ {
    name = $1; t = $3 / 1000.0  # milliseconds to seconds
    key = (name ~ /All/) ? "all" : "quarter"
    if (!(key in best) || t < best[key]) best[key] = t
  } END { printf "%.4f %.4f\n", best["quarter"], best["all"] }')
read -r q all <<<"$ours"
r=$(sed -n 's/.*seconds \([0-9.]*\).*/\1/p' <<<"$ref")
awk -v q="$q" -v a="$all" -v r="$r" 'BEGIN {
  printf "2,339 (X first, one quarter): ours %.4f s, reference %.4f s = %.2f of the reference (goal <= 0.50)\n", q, r, q / r
  printf "9,356 (with mirror images):   ours %.4f s, reference x4 %.4f s = %.2f (goal <= 0.50)\n", a, 4 * r, a / (4 * r)
}'
