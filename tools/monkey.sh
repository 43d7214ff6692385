#!/usr/bin/env bash
# Seeded pointer storms over the game scene, its panels and the Showcase on the ASan+UBSan
# build, the game's rules checked from the state dump after every event (tests/stress/monkey.cpp).
#   tools/monkey.sh EVENTS [SEED]     (a random seed when none is given; it is printed)
# Exits non-zero on a broken rule or a sanitizer report, with the seed that reproduces it.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: tools/monkey.sh EVENTS [SEED]" >&2; exit 2; }
. tools/deps.sh
vindrel_need_packages "${VINDREL_BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev
# ./test builds the ASan tree once and then runs this beside the other guard (VINDREL_ASAN_BUILT):
# two builds of one tree at once would race.
if [ -z "${VINDREL_ASAN_BUILT:-}" ]; then
    cmake --preset asan >/dev/null
    cmake --build --preset asan -j "$(vindrel_jobs)" --target vindrel_monkey >/dev/null
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
start=$(date +%s)
build/asan/tests/vindrel_monkey "$@" | tail -n 3
echo "monkey: $(($(date +%s) - start)) s"
