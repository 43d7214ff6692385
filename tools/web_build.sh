#!/usr/bin/env bash
# Builds the web version into build/web/site/ (see tools/web_site.cmake):
# first the host tools' part of a native tree (build/web-host: the baked font atlas and
# sounds), then
# the emscripten build (CMake preset "web").
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/web-host -G Ninja -DCMAKE_BUILD_TYPE=Release -DVINDREL_TESTS=OFF -DVINDREL_DESKTOP=OFF \
    >/dev/null
cmake --build build/web-host --target vindrel_font_atlas vindrel_sounds -j "$jobs"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
echo "web build: build/web/site/"
