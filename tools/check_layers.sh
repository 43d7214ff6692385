#!/usr/bin/env bash
# Fails when a source includes a layer it must not depend on:
# game -> engine -> platform <- backends; only the app sees everything.
set -u
src=${1:-$(dirname "$0")/../src}
fail=0
check() { # folder, forbidden include prefixes...
  local dir=$1; shift
  [ -d "$src/$dir" ] || return 0
  for bad in "$@"; do
    if grep -rnE "#include [<\"]$bad" "$src/$dir" --include='*.h' --include='*.cpp'; then
      echo "layering: $dir must not include $bad" >&2; fail=1
    fi
  done
}
check platform engine/ game/ scenes/ backends/ android_side/ SDL sqlite3 GLES2/ EGL/ emscripten
check engine game/ scenes/ backends/ android_side/ SDL sqlite3 GLES2/ EGL/ GL/ emscripten
check game backends/ android_side/ SDL sqlite3 GLES2/ EGL/ emscripten
check scenes backends/ android_side/ SDL sqlite3 GLES2/ EGL/ emscripten
check backends game/ scenes/ android_side/
check android_side game/ scenes/ engine/ backends/
exit $fail
