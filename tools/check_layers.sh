#!/usr/bin/env bash
# What the compiler cannot see of the layering (game -> engine -> platform <- backends).
# Each layer library sees only its own and its dependencies' include roots, so an include of
# another layer of ours fails to compile. Two things still compile and are caught here:
#  - system headers, which are on every include path: only backends (and the app) may use
#    SDL, SQLite, GL/GLES/EGL or emscripten;
#  - includes that climb out of their folder ("../"), which resolve beside the including
#    file, past the include roots.
set -u
src=${1:-$(dirname "$0")/../src}
fail=0
check() { # folder, forbidden include prefixes...
    local dir=$1
    shift
    [ -d "$src/$dir" ] || return 0
    for bad in "$@"; do
        if grep -rnE "#include [<\"]$bad" "$src/$dir" --include='*.h' --include='*.cpp'; then
            echo "layering: $dir must not include $bad" >&2
            fail=1
        fi
    done
}
system=(SDL sqlite3 GLES2/ GLES3/ EGL/ GL/ KHR/ emscripten)
for layer in platform engine game scenes android_side; do check "$layer" "${system[@]}"; done
if grep -rnE '#include [<"]([^>"]*/)?\.\./' "$src" --include='*.h' --include='*.cpp'; then
    echo "layering: include a file of ours by its layer path, not by climbing out with ../" >&2
    fail=1
fi
exit $fail
