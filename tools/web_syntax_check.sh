#!/usr/bin/env bash
# Compiles every source the web build compiles, each on its own, with emscripten's clang in
# syntax-only mode and the web build's own compile commands (taken from a CMake tree of the
# web preset, so the list follows the CMake source lists). The web build is a unity build,
# whose batches can hide a missing include; here each file stands alone, and each header of
# ours is compiled on its own with its layer's include roots too.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
tree=build/web-syntax
cmake --preset web -B "$tree" -DCMAKE_UNITY_BUILD=OFF -DVINDREL_HEADER_CHECK=ON >/dev/null
# One NUL-terminated shell command per entry: the compile, minus its object output.
node -e '
    const entries = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    for (const e of entries) {
        const cmd = e.command.replace(/ -o \S+/, "").replace(/ -c \S+/, "");
        process.stdout.write(`cd ${e.directory} && ${cmd} -fsyntax-only ${e.file}\0`);
    }' "$tree/compile_commands.json" > "$tree/syntax_commands"
count=$(tr -cd '\0' < "$tree/syntax_commands" | wc -c)
[ "$count" -gt 0 ] || { echo "web syntax check: no compile commands in $tree" >&2; exit 1; }
if ! xargs -0 -r -P "$(nproc)" -n 1 sh -c 'eval "$0" || { echo "web syntax check: failed: ${0##* }" >&2; exit 1; }' \
        < "$tree/syntax_commands"; then
    echo "web syntax check: failed (see above)" >&2
    exit 1
fi
echo "web syntax check: $count files ok"
