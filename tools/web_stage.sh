#!/usr/bin/env bash
# Stages the web site's files (called by the web build, see tools/web_site.cmake):
#   web_stage.sh BAKED_ASSETS HOST_FONTS FIRST_SCREEN CORE_DIR SITE_DIR STAMP HOST_SOUNDS
# CORE_DIR gets what the game reads at start (preloaded into vindrel.data): settings, the
# remote values, the art FIRST_SCREEN lists (web/first_screen.txt), the font's outlines, every
# stage.json, and fetched.json: every picture fetched later with its size in pixels. SITE_DIR
# gets, under assets/, those pictures: the other UI art and the pens' pictures (fetched as the
# game starts), the stage pictures and layers (nearest days first) and the stage list's
# thumbnails (fetched only when a list item shows one, so not in fetched.json), and under
# assets/sounds/ the sounds, which the game fetches once its first frame is up. Only changed
# files are rewritten; STAMP is touched when the preloaded set changed.
set -euo pipefail
baked=$1 fonts=$2 first=$3 core=$4 site=$5 stamp=$6 sounds=$7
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
first_screen=" $(sed -e 's/#.*//' "$first" | tr -s ' \n' ' ') "
fetched=()  # "path width height" of every picture fetched later
png_size() { # file -> "width height" from its header
    od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}
for f in "$baked"/ui/*.png "$baked"/ui/*/*.png "$baked"/pens/*.png; do  # UI art, its folders, the pens
    [ -f "$f" ] || continue
    name=${f#"$baked"/}
    file=$(optimised "$f" "$name" art)
    if [[ $first_screen == *" $name "* ]]; then
        put "$file" "$core/$name" core
        rm -f "$site/assets/$name"
    else
        put "$file" "$site/assets/$name"
        if [ -f "$core/$name" ]; then rm -f "$core/$name"; changed=1; fi
        fetched+=("$name $(png_size "$file")")
    fi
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
        file=$(optimised "$png" "$name" art)
        put "$file" "$site/assets/$name"
        [ "${png##*/}" = thumb.png ] || fetched+=("$name $(png_size "$file")")
    done
done
# The list of pictures fetched later, as JSON: {"path": [width, height], ...}.
printf '%s\n' "${fetched[@]}" | awk 'BEGIN { printf "{" } { printf "%s\n \"%s\": [%d, %d]", (NR > 1 ? "," : ""), $1, $2, $3 }
    END { print "\n}" }' > "$core.fetched.json"
put "$core.fetched.json" "$core/fetched.json" core
for f in "$sounds"/*.ogg; do put "$f" "$site/assets/sounds/$(basename "$f")"; done  # Ogg: already compressed
if [ $changed -eq 1 ] || [ ! -f "$stamp" ]; then touch "$stamp"; fi
