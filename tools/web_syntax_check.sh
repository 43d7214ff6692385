#!/usr/bin/env bash
# Compiles the shared sources (platform, engine, game) with emscripten's clang and libc++
# in syntax-only mode, so nothing the web build lacks slips in before it is built.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
inc=build/web-include
# Only the header-only libraries, never all of /usr/include.
mkdir -p "$inc"
for d in nlohmann fmt; do [ -e "$inc/$d" ] || cp -r "/usr/include/$d" "$inc/$d"; done
[ -e "$inc/stb" ] || cp -r /usr/include/stb "$inc/stb"
mapfile -t files < <(find src/platform src/engine src/game src/scenes -name '*.cpp' 2>/dev/null | sort)
[ ${#files[@]} -eq 0 ] && exit 0
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 8 em++ -std=c++20 -fsyntax-only -fexceptions \
    -Wall -Wextra -Werror -Wno-unused-command-line-argument -Wno-deprecated-experimental-coroutine \
    -DFMT_HEADER_ONLY=1 -Isrc -isystem "$inc" -isystem "$inc/stb"
echo "web syntax check: ${#files[@]} files ok"
