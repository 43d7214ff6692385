#!/usr/bin/env bash
# Contact sheet for reviewing the stage art: one PNG of every shipped stage in play order,
# before and after side by side, each pair labelled with its level, stage id, kind and
# captions. It builds the game and the baked art in the build tree first, so the sheet shows
# exactly what ships.
#
# usage: tools/contact_sheet.sh [-o FILE] [--build DIR] [--columns N] [--tile PX]
#   -o FILE      the sheet (default DIR/contact_sheet.png)
#   --build DIR  build tree (default build/ci, configured with the ci preset when missing)
#   --columns N  stage pairs per row (default 5)
#   --tile PX    size of each picture on the sheet (default 240)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/ci"
out=""
columns=5
tile=240

die() {
    echo "contact_sheet: $*" >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
        -o) [ $# -ge 2 ] || die "-o needs a file"; out=$2; shift 2 ;;
        --build) [ $# -ge 2 ] || die "--build needs a folder"; build=$2; shift 2 ;;
        --columns) [ $# -ge 2 ] || die "--columns needs a number"; columns=$2; shift 2 ;;
        --tile) [ $# -ge 2 ] || die "--tile needs a number"; tile=$2; shift 2 ;;
        -h | --help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) die "unknown argument '$1' (see --help)" ;;
    esac
done
[[ "$columns" =~ ^[1-9][0-9]?$ ]] || die "--columns must be 1..99"
if ! [[ "$tile" =~ ^[1-9][0-9]{1,3}$ ]] || [ "$tile" -lt 64 ] || [ "$tile" -gt 1000 ]; then
    die "--tile must be 64..1000"
fi
build=$(mkdir -p "$build" && cd "$build" && pwd)
[ -n "$out" ] || out="$build/contact_sheet.png"

# shellcheck source=tools/deps.sh
. "$root/tools/deps.sh"
vindrel_need_packages cmake ninja-build librsvg2-bin fonts-wqy-microhei

if [ ! -f "$build/CMakeCache.txt" ]; then
    [ "$build" = "$root/build/ci" ] || die "$build is not a configured build tree"
    (cd "$root" && cmake --preset ci >/dev/null)
fi
cmake --build "$build" --target vindrel vindrel_assets >/dev/null

listing=$("$build/src/vindrel" list-stages --assets "$build/assets")

xml() {
    local s=$1
    s=${s//&/&amp;}
    s=${s//</&lt;}
    s=${s//>/&gt;}
    s=${s//\"/&quot;}
    printf '%s' "$s"
}

# Cell geometry, in sheet pixels: a label row, the two pictures, a caption row under each;
# the writing scales with the pictures.
pad=14
gap=8
label_size=$((tile * 22 / 240))
caption_size=$((tile * 20 / 240))
label_h=$((label_size * 2))
caption_h=$((caption_size * 2))
cell_w=$((2 * tile + gap + 2 * pad))
cell_h=$((label_h + tile + caption_h + pad))
title_h=70
count=$(printf '%s\n' "$listing" | grep -c .)
rows=$(((count + columns - 1) / columns))
width=$((columns * cell_w + 2 * pad))
height=$((title_h + rows * cell_h + pad))
font="WenQuanYi Micro Hei, sans-serif"

# The sheet SVG sits in the build tree so rsvg-convert may load the baked pictures beside it.
svg=$(mktemp "$build/contact_sheet.XXXXXX.svg")
trap 'rm -f "$svg"' EXIT
{
    printf '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d" viewBox="0 0 %d %d">\n' \
        "$width" "$height" "$width" "$height"
    printf '<rect width="%d" height="%d" fill="#EDE3D1"/>\n' "$width" "$height"
    printf '<text x="%d" y="46" font-family="%s" font-size="30" fill="#3D2F2B">Vindrel stages: %d shipped, before | after, in play order</text>\n' \
        "$pad" "$font" "$count"
    i=0
    while IFS=$'\t' read -r level id kind before after; do
        [ -n "$id" ] || continue
        x=$((pad + (i % columns) * cell_w))
        y=$((title_h + (i / columns) * cell_h))
        dir=$(printf 'assets/stages/%03d' "$id")
        left=$((x + pad))
        right=$((x + pad + tile + gap))
        top=$((y + label_h))
        label="level $level · id $id · $kind"
        [ "$level" = "-" ] && label="not in the stage list · id $id · $kind"
        printf '<rect x="%d" y="%d" width="%d" height="%d" rx="12" fill="#FFFFFF"/>\n' \
            "$((x + 4))" "$((y + 4))" "$((cell_w - 8))" "$((cell_h - 8))"
        printf '<text x="%d" y="%d" font-size="%d" font-family="%s" font-weight="bold" fill="#3D2F2B">%s</text>\n' \
            "$left" "$((y + label_size * 3 / 2))" "$label_size" "$font" "$(xml "$label")"
        for side in before after; do
            px=$left
            [ "$side" = after ] && px=$right
            if [ -f "$build/$dir/$side.png" ]; then
                printf '<image x="%d" y="%d" width="%d" height="%d" xlink:href="%s/%s.png"/>\n' \
                    "$px" "$top" "$tile" "$tile" "$dir" "$side"
            else
                printf '<rect x="%d" y="%d" width="%d" height="%d" fill="#F2B8B0"/>\n' "$px" "$top" "$tile" "$tile"
                printf '<text x="%d" y="%d" font-family="%s" font-size="20" fill="#3D2F2B">no %s.png</text>\n' \
                    "$((px + 12))" "$((top + tile / 2))" "$font" "$side"
            fi
            printf '<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="#C9BBA4" stroke-width="2"/>\n' \
                "$px" "$top" "$tile" "$tile"
        done
        printf '<text x="%d" y="%d" font-size="%d" font-family="%s" fill="#5A4A44">%s</text>\n' \
            "$left" "$((top + tile + caption_size * 3 / 2))" "$caption_size" "$font" "$(xml "$before")"
        printf '<text x="%d" y="%d" font-size="%d" font-family="%s" fill="#C0503A">%s</text>\n' \
            "$right" "$((top + tile + caption_size * 3 / 2))" "$caption_size" "$font" "$(xml "$after")"
        i=$((i + 1))
    done <<<"$listing"
    printf '</svg>\n'
} >"$svg"

rsvg-convert -f png -o "$out" "$svg"
echo "contact sheet: $out ($count stages)"
