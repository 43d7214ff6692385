#!/usr/bin/env python3
"""Writes the pen-skin art, assets/pens/<name>_{worn,icon,gift}.svg, from one drawing per pen.

Each pen is drawn once in its own frame (tip at the origin, the pen pointing up along -y, 32
wide); the three pictures place that drawing differently:
  worn  128x128  the cursor while drawing: the pen at 45 degrees, tip at pixel (10, 118)
                 (the pivot the game uses for every pen cursor)
  icon  220x220  the collection slot: the pen on a round badge of its own colour
  gift  520x520  the gift panel: the pen large over a sunburst with its motifs around it
Edit a pen here and run `tools/pen_art.py` (no arguments); the SVGs are committed and baked
with the rest of the art. The game's catalogue (src/scenes/game/pen_skins.cpp) names the pens
by the same names, in unlock order.
"""
import math
import os

INK = "#3D2F2B"
WOOD = "#F2D3B3"
WARM = "#FFD45C"


def star(cx, cy, r, fill=WARM, sw=None, points=5, inner=0.45):
    pts = []
    for i in range(points * 2):
        a = math.pi / points * i - math.pi / 2
        rr = r if i % 2 == 0 else r * inner
        pts.append(f"{cx + rr * math.cos(a):.1f} {cy + rr * math.sin(a):.1f}")
    stroke = f' stroke="{INK}" stroke-width="{sw}" stroke-linejoin="round"' if sw else ""
    return f'<path d="M{" L".join(pts)} Z" fill="{fill}"{stroke}/>'


def sparkle(cx, cy, s, sw):
    """The four-point sparkle of the game's art."""
    return (f'<path transform="translate({cx} {cy}) scale({s})" d="M0 -44 C7 -11 11 -7 44 0 C11 7 7 11 0 44 '
            f'C-7 11 -11 7 -44 0 C-11 -7 -7 -11 0 -44 Z" fill="{WARM}" stroke="{INK}" '
            f'stroke-width="{sw / s:.1f}" stroke-linejoin="round"/>')


def heart(cx, cy, s, fill, sw=None):
    stroke = f' stroke="{INK}" stroke-width="{sw / s:.1f}" stroke-linejoin="round"' if sw else ""
    return (f'<path transform="translate({cx} {cy}) scale({s})" d="M0 12 C-22 -2 -20 -18 -9 -18 '
            f'C-4 -18 -1 -15 0 -11 C1 -15 4 -18 9 -18 C20 -18 22 -2 0 12 Z" fill="{fill}"{stroke}/>')


# Body patterns, drawn inside the body (x -16..16, y -118..-38) and clipped to it.
def pattern(kind, p):
    c = p.get("accent", "#FFFFFF")
    if kind == "lines":
        return f'<path d="M-5 -118 L-5 -38 M5 -118 L5 -38" fill="none" stroke="{c}" stroke-width="4"/>'
    if kind == "stars":
        return "".join(star(x, y, 7, c) for x, y in [(-6, -104), (7, -84), (-5, -62), (8, -46)])
    if kind == "seeds":
        return "".join(f'<ellipse cx="{x}" cy="{y}" rx="2" ry="3.2" fill="{c}"/>'
                       for x, y in [(-9, -108), (3, -112), (10, -98), (-4, -94), (-10, -78), (6, -82),
                                    (0, -66), (-8, -54), (9, -60), (2, -46)])
    if kind == "rainbow":
        bands = ["#FF8FA3", "#FFB35C", "#FFD45C", "#8FD694", "#7EC4F0", "#B79BF0"]
        h = 80 / len(bands)
        return "".join(f'<rect x="-16" y="{-118 + i * h:.1f}" width="32" height="{h + 0.5:.1f}" fill="{b}"/>'
                       for i, b in enumerate(bands))
    if kind == "tabby":
        return "".join(f'<path d="M-16 {y} Q0 {y + 7} 16 {y}" fill="none" stroke="{c}" stroke-width="5"/>'
                       for y in (-108, -92, -76, -60, -46))
    if kind == "dots":
        return "".join(f'<circle cx="{x}" cy="{y}" r="4" fill="{c}"/>'
                       for x, y in [(-7, -106), (7, -94), (-7, -80), (7, -66), (-7, -52)])
    if kind == "rocket":
        return (f'<circle cx="0" cy="-92" r="9" fill="#7EC4F0" stroke="{INK}" stroke-width="3"/>'
                f'<rect x="-16" y="-62" width="32" height="8" fill="{c}"/>')
    if kind == "hearts":
        return "".join(heart(x, y, 0.32, c) for x, y in [(-6, -100), (7, -80), (-5, -58)])
    if kind == "waves":
        return "".join(f'<path d="M-16 {y} q4 -5 8 0 t8 0 t8 0 t8 0" fill="none" stroke="{c}" stroke-width="4"/>'
                       for y in (-104, -86, -68, -50))
    if kind == "candy":
        return "".join(f'<path d="M-20 {y} L20 {y - 22} L20 {y - 12} L-20 {y + 10} Z" fill="{c}"/>'
                       for y in range(-110, -10, 22))
    if kind == "bamboo":
        return "".join(f'<rect x="-16" y="{y}" width="32" height="5" fill="{c}"/>' for y in (-92, -64))
    return ""


# Tops, above the body (y < -118), in the pen's frame.
def top(kind, p):
    f = p.get("topColor", "#FF8FA3")
    if kind == "eraser":
        return (f'<rect x="-16" y="-132" width="32" height="14" fill="#C9CFDA"/>'
                f'<path d="M-16 -132 L-16 -142 C-16 -150 16 -150 16 -142 L16 -132 Z" fill="{f}"/>')
    if kind == "star":
        return (f'<rect x="-16" y="-128" width="32" height="10" fill="{WARM}"/>'
                f'<path d="M0 -128 L0 -136" fill="none"/>' + star(0, -148, 17, f, sw=True and 4))
    if kind == "leaves":
        return (f'<path d="M-16 -118 C-20 -128 -10 -132 -6 -124 C-6 -136 6 -136 6 -124 C10 -132 20 -128 16 -118 Z" '
                f'fill="{f}"/><path d="M0 -130 C0 -140 3 -146 8 -150" fill="none"/>')
    if kind == "cloud":
        return (f'<path d="M-20 -120 C-30 -122 -28 -138 -16 -136 C-16 -152 8 -154 10 -140 '
                f'C22 -146 30 -130 20 -120 Z" fill="#FFFFFF"/>')
    if kind == "cat":
        return (f'<path d="M-18 -118 L-18 -146 L-8 -136 L8 -136 L18 -146 L18 -118 Z" fill="{f}"/>'
                f'<circle cx="-7" cy="-128" r="2.6" fill="{INK}" stroke="none"/>'
                f'<circle cx="7" cy="-128" r="2.6" fill="{INK}" stroke="none"/>'
                f'<path d="M-3 -123 Q0 -120 3 -123" fill="none" stroke-width="2.5"/>'
                f'<circle cx="-12" cy="-122" r="3" fill="#FF8FA3" stroke="none" opacity="0.8"/>'
                f'<circle cx="12" cy="-122" r="3" fill="#FF8FA3" stroke="none" opacity="0.8"/>')
    if kind == "flower":
        petals = "".join(f'<circle cx="{14 * math.cos(a):.1f}" cy="{-142 + 14 * math.sin(a):.1f}" r="10" fill="{f}"/>'
                         for a in [math.pi * 2 / 5 * i - math.pi / 2 for i in range(5)])
        return (f'<rect x="-16" y="-126" width="32" height="8" fill="#8FD694"/>' + petals +
                f'<circle cx="0" cy="-142" r="8" fill="{WARM}"/>')
    if kind == "nose":
        return (f'<path d="M-16 -118 C-16 -138 -6 -152 0 -158 C6 -152 16 -138 16 -118 Z" fill="{f}"/>'
                f'<path d="M-16 -60 L-26 -40 L-16 -44 Z M16 -60 L26 -40 L16 -44 Z" fill="{f}"/>')
    if kind == "heart":
        return (f'<rect x="-8" y="-128" width="16" height="10" fill="{WARM}"/>' +
                heart(0, -146, 1.25, f, sw=4) + sparkle(18, -160, 0.16, 3))
    if kind == "fish":
        return (f'<rect x="-16" y="-126" width="32" height="8" fill="#C9CFDA"/>'
                f'<path d="M-16 -142 C-8 -156 10 -154 16 -142 C10 -130 -8 -128 -16 -142 Z M-16 -142 L-26 -152 '
                f'L-24 -132 Z" fill="{f}"/><circle cx="7" cy="-143" r="2.4" fill="{INK}" stroke="none"/>')
    if kind == "lollipop":
        return (f'<rect x="-3" y="-134" width="6" height="16" fill="#FFFFFF"/>'
                f'<circle cx="0" cy="-150" r="17" fill="{f}"/>'
                f'<path d="M0 -150 m-10 0 a10 10 0 1 1 10 10 a6 6 0 1 1 -6 -6" fill="none" stroke="#FFFFFF" '
                f'stroke-width="4"/>')
    if kind == "bamboo":
        return (f'<rect x="-16" y="-124" width="32" height="6" fill="#5FA35F"/>'
                f'<path d="M4 -124 C10 -140 24 -150 34 -150 C28 -138 18 -128 4 -124 Z" fill="{f}"/>'
                f'<path d="M6 -124 C16 -134 24 -140 30 -146" fill="none" stroke-width="2.5"/>')
    return ""


def quill(p, sw):
    """A feather quill instead of a pencil: a gold nib and a long feather."""
    f, a = p["body"], p["accent"]
    return (f'<g stroke="{INK}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round">'
            f'<path d="M0 0 L-9 -22 L-9 -34 L9 -34 L9 -22 Z" fill="{WARM}"/>'
            f'<path d="M0 -2 L0 -18" fill="none" stroke-width="{sw * 0.6:.1f}"/>'
            f'<path d="M0 -34 C-26 -60 -28 -120 -8 -160 C-2 -150 2 -150 6 -158 C22 -120 22 -64 0 -34 Z" fill="{f}"/>'
            f'<path d="M0 -40 C-2 -80 -2 -120 -4 -150" fill="none" stroke="{a}" stroke-width="{sw * 0.8:.1f}"/>'
            f'<path d="M-2 -70 L-14 -80 M-2 -96 L-16 -108 M1 -84 L14 -96 M0 -110 L12 -124" fill="none" '
            f'stroke="{a}" stroke-width="{sw * 0.6:.1f}"/></g>')


def pen(p, sw):
    """The pen drawn in its own frame with outlines `sw` units wide."""
    if p.get("shape") == "quill":
        return quill(p, sw)
    cid = f'body-{p["name"]}'
    half = p.get("half", 16)
    body = (f'<clipPath id="{cid}"><rect x="{-half}" y="-118" width="{2 * half}" height="80"/></clipPath>'
            f'<rect x="{-half}" y="-118" width="{2 * half}" height="80" fill="{p["body"]}"/>'
            f'<g clip-path="url(#{cid})" stroke="none">{pattern(p["pattern"], p)}</g>'
            f'<rect x="{-half}" y="-118" width="{2 * half}" height="80" fill="none"/>')
    return (f'<g stroke="{INK}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round">'
            f'<path d="M0 0 L{-half} -38 L{half} -38 Z" fill="{p.get("wood", WOOD)}"/>'
            f'<path d="M0 0 L-6 -14 L6 -14 Z" fill="{p.get("lead", INK)}"/>'
            f'{body}{top(p["top"], p)}</g>')


def svg(w, h, comment, content):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'  <!-- {comment} Written by tools/pen_art.py. -->\n  {content}\n</svg>\n')


def worn(p):
    k = 0.9
    return svg(128, 128, f'{p["label"]}, as worn: the tip, at pixel (10, 118), is the pointer position.',
               f'<g transform="translate(10 118) rotate(45) scale({k})">{pen(p, 5 / k)}</g>')


def motif(kind, x, y, s, p, sw):
    if kind == "star":
        return star(x, y, 16 * s, p["motifColor"], sw)
    if kind == "heart":
        return heart(x, y, s, p["motifColor"], sw)
    if kind == "circle":
        return f'<circle cx="{x}" cy="{y}" r="{12 * s}" fill="{p["motifColor"]}" stroke="{INK}" stroke-width="{sw}"/>'
    if kind == "bubble":
        return (f'<circle cx="{x}" cy="{y}" r="{12 * s}" fill="#FFFFFF" fill-opacity="0.7" stroke="{INK}" '
                f'stroke-width="{sw}"/><path d="M{x - 6 * s} {y - 2 * s} a{6 * s} {6 * s} 0 0 1 {5 * s} {-5 * s}" '
                f'fill="none" stroke="{INK}" stroke-width="{sw * 0.6}" stroke-linecap="round"/>')
    if kind == "leaf":
        return (f'<path transform="translate({x} {y}) scale({s}) rotate(-30)" d="M0 14 C-12 4 -10 -10 0 -16 '
                f'C10 -10 12 4 0 14 Z" fill="{p["motifColor"]}" stroke="{INK}" stroke-width="{sw / s:.1f}" '
                f'stroke-linejoin="round"/>')
    return sparkle(x, y, 0.3 * s, sw)


def icon(p):
    k = 1.0
    return svg(220, 220, f'{p["label"]}, its collection icon.',
               f'<circle cx="110" cy="116" r="96" fill="{p["shade"]}"/>'
               f'<circle cx="110" cy="108" r="96" fill="{p["light"]}" stroke="{INK}" stroke-width="6"/>'
               f'<g transform="translate(110 108) rotate(35) translate(0 80) scale({k})">{pen(p, 5.5 / k)}</g>'
               + sparkle(46, 58, 0.28, 5) + sparkle(176, 164, 0.2, 4))


def gift(p):
    k = 2.3
    rays = "".join(
        f'<path d="M260 260 L{260 + 250 * math.cos(a):.1f} {260 + 250 * math.sin(a):.1f} '
        f'L{260 + 250 * math.cos(a + 0.26):.1f} {260 + 250 * math.sin(a + 0.26):.1f} Z" fill="#FFFFFF" opacity="0.55"/>'
        for a in [math.pi / 6 * i for i in range(12)])
    spots = [(92, 120, 1.1), (420, 108, 0.9), (78, 380, 0.8), (440, 330, 1.2), (300, 60, 0.7), (180, 450, 0.9)]
    motifs = "".join(motif(p["motif"], x, y, s, p, 5) for x, y, s in spots)
    return svg(520, 520, f'{p["label"]}, as the gift panel shows it.',
               f'<clipPath id="sun"><circle cx="260" cy="260" r="236"/></clipPath>'
               f'<circle cx="260" cy="268" r="236" fill="{p["shade"]}"/>'
               f'<circle cx="260" cy="260" r="236" fill="{p["light"]}"/>'
               f'<g clip-path="url(#sun)">{rays}</g>'
               f'<circle cx="260" cy="260" r="236" fill="none" stroke="{INK}" stroke-width="6"/>'
               f'{motifs}<ellipse cx="250" cy="452" rx="120" ry="16" fill="{INK}" opacity="0.15"/>'
               f'<g transform="translate(250 440) rotate(28) scale({k})">{pen(p, 3.0)}</g>'
               + sparkle(380, 200, 0.4, 6) + sparkle(130, 230, 0.3, 5))


# The pens, in the catalogue's unlock order (the first is the default pen).
PENS = [
    dict(name="classic", label="The yellow pencil", body="#FFD45C", accent="#E8B23C", pattern="lines",
         top="eraser", topColor="#FF8FA3", light="#FFEFB8", shade="#E8C46A", motif="sparkle"),
    dict(name="starry", label="The starry night pen", body="#3B4A8C", accent="#FFD45C", pattern="stars",
         top="star", topColor="#FFD45C", light="#C9D4F5", shade="#8F9BD0", motif="star", motifColor="#FFD45C"),
    dict(name="strawberry", label="The strawberry pen", body="#F0605A", accent="#FFF1A8", pattern="seeds",
         top="leaves", topColor="#6CC070", light="#FFD6D2", shade="#E59C96", motif="heart", motifColor="#F0605A"),
    dict(name="rainbow", label="The rainbow pen", body="#FFFFFF", pattern="rainbow", top="cloud",
         light="#DDF1FF", shade="#A9CDE6", motif="circle", motifColor="#FFB35C"),
    dict(name="kitty", label="The kitty pen", body="#FFB35C", accent="#E0803A", pattern="tabby", top="cat",
         topColor="#FFB35C", light="#FFE3C4", shade="#E8B27E", motif="heart", motifColor="#FF8FA3"),
    dict(name="flower", label="The flower pen", body="#B79BF0", accent="#FFFFFF", pattern="dots",
         top="flower", topColor="#FF8FA3", light="#EADFFF", shade="#BCA8E0", motif="leaf", motifColor="#8FD694"),
    dict(name="rocket", label="The rocket pen", body="#F4F4F8", accent="#F0605A", pattern="rocket",
         top="nose", topColor="#F0605A", wood="#C9CFDA", light="#1F2A5C", shade="#111936", motif="star",
         motifColor="#FFFFFF"),
    dict(name="quill", label="The feather quill", shape="quill", body="#9B7BE0", accent="#6A4FB0",
         light="#F3E9FF", shade="#CDB8EE", motif="sparkle"),
    dict(name="wand", label="The magic wand", body="#FF8FA3", accent="#FFFFFF", pattern="hearts", top="heart",
         topColor="#FF5C86", half=11, light="#FFE0EA", shade="#EBA8BA", motif="heart", motifColor="#FFFFFF"),
    dict(name="ocean", label="The ocean pen", body="#39B5B0", accent="#DDF7F5", pattern="waves", top="fish",
         topColor="#FFB35C", light="#CFF3F0", shade="#8CCFCA", motif="bubble"),
    dict(name="candy", label="The candy cane pen", body="#FFFFFF", accent="#F0605A", pattern="candy",
         top="lollipop", topColor="#F0605A", light="#FFE6EC", shade="#E8A9B6", motif="circle",
         motifColor="#8FD694"),
    dict(name="bamboo", label="The bamboo brush", body="#8FD694", accent="#5FA35F", pattern="bamboo",
         top="bamboo", topColor="#6CC070", light="#E6F7DA", shade="#A9D18E", motif="leaf", motifColor="#6CC070"),
]


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "pens")
    os.makedirs(out, exist_ok=True)
    for p in PENS:
        for view, draw in (("worn", worn), ("icon", icon), ("gift", gift)):
            with open(os.path.join(out, f'{p["name"]}_{view}.svg'), "w") as f:
                f.write(draw(p))


if __name__ == "__main__":
    main()
