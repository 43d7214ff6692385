#!/usr/bin/env bash
# Stages the web site's files (called by the web build, see tools/web_site.cmake):
#   web_stage.sh BAKED_ASSETS HOST_FONTS CORE_DIR SITE_DIR STAMP HOST_SOUNDS
# CORE_DIR gets what the game reads at start (preloaded into vindrel.data): settings, the
# remote values, UI art, the pens' pictures, the font's outlines and every stage.json. SITE_DIR gets,
# under assets/stages/, the stage pictures fetched later (and the stage list's
# thumbnails, fetched only when a list item shows one), and under assets/sounds/ the sounds,
# which the game fetches once its first frame is up. Only changed files are rewritten;
# STAMP is touched when the preloaded set changed.
set -euo pipefail
baked=$1 fonts=$2 core=$3 site=$4 stamp=$5 sounds=$6
[ -f "$fonts/ui_font.json" ] && [ -f "$fonts/ui_font.ttf" ] && [ -f "$fonts/ui_font_seed.png" ] || {
    echo "web_stage: no baked font atlas in $fonts (build a native tree first: tools/web_build.sh does)" >&2
    exit 1
}
[ -f "$sounds/sounds.json" ] || {
    echo "web_stage: no baked sounds in $sounds (build a native tree first: tools/web_build.sh does)" >&2
    exit 1
}
changed=0
cache="$core.png-cache"  # optimised PNGs beside a copy of their source, redone only when it changes
# Colour art is quantised to a palette (pngquant; left as it is when that would lose too much);
# the font's seed image is only recompressed losslessly (zopflipng).
optimised() { # source cache-name kind -> prints the file to use
    local src=$1 out="$cache/$2" kind=$3
    if [ -f "$out" ] && cmp -s "$src" "$out.src"; then echo "$out"; return; fi
    mkdir -p "$(dirname "$out")"
    rm -f "$out" "$out.src"
    if [ "$kind" = lossless ] && command -v zopflipng >/dev/null; then
        zopflipng -y "$src" "$out" >/dev/null 2>&1 || true
    elif [ "$kind" = art ] && command -v pngquant >/dev/null; then
        pngquant --quality=70-95 --speed 1 --strip --skip-if-larger --output "$out" -- "$src" 2>/dev/null || true
    fi
    [ -s "$out" ] || cp "$src" "$out"
    cp "$src" "$out.src"
    echo "$out"
}
put() { # source destination [core]
    if ! cmp -s "$1" "$2"; then
        mkdir -p "$(dirname "$2")"
        cp "$1" "$2.tmp" && mv "$2.tmp" "$2"
        [ "${3:-}" = core ] && changed=1
    fi
    return 0
}
for f in settings.json sdk_settings.json remote_config.json stages/index.json; do put "$baked/$f" "$core/$f" core; done
for f in "$baked"/ui/*.png "$baked"/ui/*/*.png "$baked"/pens/*.png; do  # UI art, its folders, the pens
    [ -f "$f" ] || continue
    name=${f#"$baked"/}
    put "$(optimised "$f" "$name" art)" "$core/$name" core
done
# The font as its outlines and a seed image (the atlas with only the stand-in box): the game
# draws each glyph the first time it shows it (src/engine/text/font_atlas.h), so the rendered
# atlas, the largest file by far, is never downloaded.
put "$fonts/ui_font.json" "$core/fonts/ui_font.json" core
put "$fonts/ui_font.ttf" "$core/fonts/ui_font.ttf" core
put "$(optimised "$fonts/ui_font_seed.png" fonts/ui_font_seed.png lossless)" "$core/fonts/ui_font_seed.png" core
rm -f "$core/fonts/ui_font.png"
for dir in "$baked"/stages/*/; do
    id=$(basename "$dir")
    [ -f "$dir/stage.json" ] || continue
    put "$dir/stage.json" "$core/stages/$id/stage.json" core
    # The pictures, the eraser's reveal and the animated layers' sprites and patches.
    for png in "$dir"before.png "$dir"after.png "$dir"thumb.png "$dir"reveal.png "$dir"layers/*.png; do
        [ -f "$png" ] || continue
        name=stages/$id/${png#"$dir"}
        put "$(optimised "$png" "$name" art)" "$site/assets/$name"
    done
done
for f in "$sounds"/*.ogg; do put "$f" "$site/assets/sounds/$(basename "$f")"; done  # Ogg: already compressed
if [ $changed -eq 1 ] || [ ! -f "$stamp" ]; then touch "$stamp"; fi
