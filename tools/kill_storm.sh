#!/usr/bin/env bash
# Kills the game (ASan build) with SIGKILL at N random moments of a replay that plays day after
# day on one data folder; after each kill the store must open, pass SQLite's integrity check and
# hold every day the log reported saved (tests/stress/kill_storm.cpp).
#   tools/kill_storm.sh N [SEED]     (a random seed when none is given; it is printed)
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: tools/kill_storm.sh N [SEED]" >&2; exit 2; }
. tools/deps.sh
vindrel_need_packages "${VINDREL_BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev
# ./test builds the ASan tree once and then runs this beside the other guard (VINDREL_ASAN_BUILT):
# two builds of one tree at once would race.
if [ -z "${VINDREL_ASAN_BUILT:-}" ]; then
    cmake --preset asan >/dev/null
    cmake --build --preset asan -j "$(vindrel_jobs)" --target vindrel vindrel_kill_storm >/dev/null
fi
# The killed games cannot report leaks; the checker's own run can.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
start=$(date +%s)
build/asan/tests/vindrel_kill_storm "$@" | tail -n 2
echo "kill storm: $(($(date +%s) - start)) s"
