#!/usr/bin/env bash
# The first frame as a whole process: `vindrel --headless --frames 1` (exec, the store, the
# SDK side, the EGL context, the font and the loading screen's pictures, one frame drawn and
# presented, exit) against bench/bare_egl_frame (exec, the same EGL context, one textured
# quad, exit), run in turn so both see the same machine. Prints each one's median and the
# median of the pair-by-pair ratio, against the target of 100 ms.
#
#   bench/first_frame.sh [BUILD_DIR] [RUNS]      (default build/ci, 21 runs each)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}
runs=${2:-21}
game=$build/src/vindrel
bare=$build/bench/bare_egl_frame
for exe in "$game" "$bare"; do
    [ -x "$exe" ] || { echo "first_frame: no $exe (build the ci preset first)" >&2; exit 1; }
done
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export GALLIUM_DRIVER=llvmpipe

# Milliseconds from exec to exit of one run of the command.
wall_ms() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}

"$game" --headless --frames 1 --data-dir "$data" >/dev/null 2>&1  # warm the disk cache and the store
"$bare" >/dev/null 2>&1
games=() bares=() ratios=()
for ((i = 0; i < runs; i++)); do
    g=$(wall_ms "$game" --headless --frames 1 --data-dir "$data")
    b=$(wall_ms "$bare")
    games+=("$g")
    bares+=("$b")
    ratios+=("$(awk -v g="$g" -v b="$b" 'BEGIN { printf "%.3f", g / b }')")
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
game_ms=$(awk -v us="$(median "${games[@]}")" 'BEGIN { printf "%.1f", us / 1000 }')
bare_ms=$(awk -v us="$(median "${bares[@]}")" 'BEGIN { printf "%.1f", us / 1000 }')
echo "first frame, headless, $runs runs each, median wall time from exec to exit:"
echo "  vindrel --headless --frames 1   $game_ms ms   (target <= 100 ms)"
echo "  bare EGL first frame            $bare_ms ms"
echo "  ratio game / bare (pair by pair, median)   $(median "${ratios[@]}")"
