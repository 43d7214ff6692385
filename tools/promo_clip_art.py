#!/usr/bin/env python3
"""Writes assets/ui/promo_gleamwick.svg, the promotion clip of "Gleamwick" (the maker's newest
app, made up): a candle with a dancing flame on a starry night, as one sheet of frames.

The sheet holds FRAMES frames of CELL_W x CELL_H in a COLUMNS x ROWS grid, left to right and
top to bottom; the game plays them at 10 a second as one loop (the VideoClip in
src/scenes/game/promotion_clip.cpp names the same grid, count and rate). The parts are drawn
once in <defs>; each frame moves them: the candle bobs, its flame sways and stretches, the
glow breathes, the sparkles and stars twinkle in turn, and the candle blinks near the end.
Every frame keeps 6 px clear at its edges, so filtering never mixes in a neighbour.
Edit here and run `tools/promo_clip_art.py` (no arguments); the SVG is committed and baked
with the rest of the art.
"""
import math
import os

CELL_W, CELL_H, COLUMNS, ROWS, FRAMES = 320, 180, 4, 3, 12
INK = "#3D2F2B"
STAR = "M0 -44 C7 -11 11 -7 44 0 C11 7 7 11 0 44 C-7 11 -11 7 -44 0 C-11 -7 -7 -11 0 -44 Z"
DOTS = [(40, 34), (92, 58), (150, 26), (212, 62), (296, 100), (30, 106), (120, 40), (236, 28)]
SPARKLES = [(92, 74, 0.32), (232, 96, 0.26), (262, 134, 0.2)]
BLINK = (8, 9)

DEFS = f"""  <defs>
    <g id="card">
      <rect x="6" y="6" width="308" height="168" rx="26" fill="#5C5AA6"/>
      <path d="M6 142 C70 128 250 128 314 142 L314 148 C314 162 302 174 288 174 L32 174 C18 174 6 162 6 148 Z" fill="#7B62B0"/>
      <circle cx="262" cy="44" r="18" fill="#FFF1B8"/>
      <circle cx="272" cy="37" r="15" fill="#5C5AA6"/>
    </g>
    <path id="star" d="{STAR}" fill="#FFD45C" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>
    <g id="candle" stroke="{INK}" stroke-linejoin="round">
      <path d="M128 98 C128 88 136 82 146 82 L174 82 C184 82 192 88 192 98 L192 148 L128 148 Z" fill="#FFF1D6" stroke-width="5"/>
      <path d="M134 86 C140 84 146 84 150 88 C152 96 156 96 158 88 C162 84 176 84 184 88" fill="none" stroke="#F2D3B3" stroke-width="5" stroke-linecap="round"/>
      <g fill="#FF9F8F" stroke="none" opacity="0.75"><ellipse cx="140" cy="126" rx="7" ry="4.5"/><ellipse cx="180" cy="126" rx="7" ry="4.5"/></g>
      <path d="M153 124 C156 131 164 131 167 124" fill="none" stroke-width="4" stroke-linecap="round"/>
      <path d="M160 82 L160 72" fill="none" stroke-width="4" stroke-linecap="round"/>
    </g>
    <g id="eyes-open" fill="{INK}"><circle cx="148" cy="112" r="4.5"/><circle cx="172" cy="112" r="4.5"/></g>
    <g id="eyes-shut" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"><path d="M143 113 L153 113"/><path d="M167 113 L177 113"/></g>
    <g id="flame" stroke="{INK}" stroke-linejoin="round">
      <path d="M0 0 C-17 -3 -17 -26 0 -46 C17 -26 17 -3 0 0 Z" fill="#FFB35C" stroke-width="4"/>
      <path d="M0 -5 C-8 -6 -8 -18 0 -29 C8 -18 8 -6 0 -5 Z" fill="#FFE9A0" stroke="none"/>
    </g>
    <ellipse id="dish" cx="160" cy="150" rx="58" ry="11" fill="#FF8FA3" stroke="{INK}" stroke-width="5"/>
    <rect id="frame" x="6" y="6" width="308" height="168" rx="26" fill="none" stroke="{INK}" stroke-width="6"/>
  </defs>"""


def frame(i):
    col, row = i % COLUMNS, i // COLUMNS
    ph = 2 * math.pi * i / FRAMES
    bob = round(-5 + 5 * math.cos(ph), 2)
    sway = round(9 * math.sin(ph), 2)
    stretch = round(1 + 0.13 * math.sin(2 * ph), 3)
    glow = round(34 + 5 * math.sin(ph + 1.0), 2)
    stars = "".join(
        f'<circle cx="{x}" cy="{y}" r="2.6" opacity="{round(0.35 + 0.65 * abs(math.sin(ph + k * 0.9)), 2)}"/>'
        for k, (x, y) in enumerate(DOTS))
    sparkles = "".join(
        f'<use xlink:href="#star" transform="translate({x} {y}) rotate({round(15 * math.sin(ph + k), 1)}) '
        f'scale({round(s * (0.25 + 0.75 * abs(math.sin(ph + k * 2 * math.pi / 3))), 3)})"/>'
        for k, (x, y, s) in enumerate(SPARKLES))
    eyes = "eyes-shut" if i in BLINK else "eyes-open"
    return "\n".join([
        f"  <!-- frame {i} -->",
        f'  <g transform="translate({col * CELL_W} {row * CELL_H})">',
        '    <use xlink:href="#card"/>',
        f'    <g fill="#FFFFFF">{stars}</g>',
        f"    {sparkles}",
        '    <use xlink:href="#dish"/>',
        f'    <g transform="translate(0 {bob})">',
        f'      <circle cx="160" cy="54" r="{glow}" fill="#7F7CCB"/><circle cx="160" cy="56" r="{round(glow * 0.62, 2)}" fill="#A8A3E8"/>',
        '      <use xlink:href="#candle"/>',
        f'      <use xlink:href="#{eyes}"/>',
        f'      <use xlink:href="#flame" transform="translate(160 73) rotate({sway}) scale({round(2 - stretch, 3)} {stretch})"/>',
        "    </g>",
        '    <use xlink:href="#frame"/>',
        "  </g>",
    ])


def main():
    w, h = CELL_W * COLUMNS, CELL_H * ROWS
    parts = [
        f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{w}" height="{h}" viewBox="0 0 {w} {h}">',
        f"  <!-- Promotion clip of \"Gleamwick\": {FRAMES} frames of {CELL_W} x {CELL_H} in a {COLUMNS} x {ROWS} grid,",
        "       left to right and top to bottom, one loop at 10 frames a second. Written by",
        "       tools/promo_clip_art.py: edit it there. -->",
        DEFS,
    ] + [frame(i) for i in range(FRAMES)] + ["</svg>"]
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ui", "promo_gleamwick.svg")
    with open(out, "w") as f:
        f.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    main()
