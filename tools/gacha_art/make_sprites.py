#!/usr/bin/env python3
"""Writes the reward board's SVG sprites into assets/sprites/gacha/ (flat style, one outline)."""
import math
import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../assets/sprites/gacha")
INK = "#4a3428"
W = 6  # outline weight at 256 px


def svg(name, w, h, body):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}</svg>\n')


def paw(cx, cy, s, fill):
    out = f'  <ellipse cx="{cx}" cy="{cy + 8 * s}" rx="{17 * s}" ry="{14 * s}" fill="{fill}"/>\n'
    for dx, dy in ((-19, -10), (-7, -22), (7, -22), (19, -10)):
        out += f'  <ellipse cx="{cx + dx * s}" cy="{cy + dy * s}" rx="{6.5 * s}" ry="{8 * s}" fill="{fill}"/>\n'
    return out


def tiles():
    shadow = f'  <rect x="8" y="14" width="112" height="108" rx="24" fill="#000" opacity="0.15"/>\n'
    svg("tile_cover", 128, 128, shadow +
        f'  <rect x="6" y="6" width="116" height="110" rx="24" fill="#ffcf8a" stroke="{INK}" stroke-width="{W}"/>\n'
        f'  <rect x="16" y="14" width="96" height="86" rx="18" fill="#ffe3b8"/>\n' + paw(64, 60, 1.1, "#f5b870"))
    svg("tile_cover_lit", 128, 128, shadow +
        f'  <rect x="6" y="6" width="116" height="110" rx="24" fill="#ff8fab" stroke="{INK}" stroke-width="{W}"/>\n'
        f'  <rect x="16" y="14" width="96" height="86" rx="18" fill="#ffd1dc"/>\n' + paw(64, 60, 1.1, "#ff6f91") +
        '  <path d="M24 30 C30 22 40 18 50 18" fill="none" stroke="#fff" stroke-width="7" stroke-linecap="round" opacity="0.8"/>\n')
    svg("tile_base", 128, 128,
        f'  <rect x="6" y="6" width="116" height="116" rx="24" fill="#fff6e6" stroke="#e8a25c" stroke-width="{W}"/>\n'
        f'  <rect x="16" y="16" width="96" height="96" rx="18" fill="#fdf0d2"/>\n')


def awards():
    # 1 resources: the fish coin of the bank
    svg("award_1", 112, 112,
        f'  <circle cx="56" cy="60" r="46" fill="#eeb52a" stroke="{INK}" stroke-width="{W}"/>\n'
        f'  <circle cx="56" cy="54" r="46" fill="#ffd54f" stroke="{INK}" stroke-width="{W}"/>\n'
        '  <circle cx="56" cy="54" r="34" fill="#ffe27f" stroke="#eeb52a" stroke-width="5"/>\n'
        f'  <path d="M30 54 C38 40 62 38 72 52 L84 42 C88 50 88 58 84 66 L72 56 C62 70 38 68 30 54 Z" fill="#ffa64d" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>\n'
        f'  <circle cx="42" cy="51" r="4" fill="{INK}"/>\n')

    def cat_face(cx, cy, s, fur, inner="#ffc2cf"):
        return (f'  <path d="M{cx - 34 * s} {cy - 6 * s} L{cx - 30 * s} {cy - 40 * s} L{cx - 8 * s} {cy - 26 * s} Z" fill="{fur}" stroke="{INK}" stroke-width="{W}" stroke-linejoin="round"/>\n'
                f'  <path d="M{cx + 34 * s} {cy - 6 * s} L{cx + 30 * s} {cy - 40 * s} L{cx + 8 * s} {cy - 26 * s} Z" fill="{fur}" stroke="{INK}" stroke-width="{W}" stroke-linejoin="round"/>\n'
                f'  <path d="M{cx - 27 * s} {cy - 12 * s} L{cx - 26 * s} {cy - 30 * s} L{cx - 14 * s} {cy - 22 * s} Z" fill="{inner}"/>\n'
                f'  <path d="M{cx + 27 * s} {cy - 12 * s} L{cx + 26 * s} {cy - 30 * s} L{cx + 14 * s} {cy - 22 * s} Z" fill="{inner}"/>\n'
                f'  <ellipse cx="{cx}" cy="{cy + 4 * s}" rx="{38 * s}" ry="{32 * s}" fill="{fur}" stroke="{INK}" stroke-width="{W}"/>\n'
                f'  <circle cx="{cx - 14 * s}" cy="{cy + 2 * s}" r="{6 * s}" fill="{INK}"/>\n'
                f'  <circle cx="{cx + 14 * s}" cy="{cy + 2 * s}" r="{6 * s}" fill="{INK}"/>\n'
                f'  <circle cx="{cx - 12 * s}" cy="{cy}" r="{2 * s}" fill="#fff"/>\n'
                f'  <circle cx="{cx + 16 * s}" cy="{cy}" r="{2 * s}" fill="#fff"/>\n'
                f'  <ellipse cx="{cx - 24 * s}" cy="{cy + 14 * s}" rx="{6 * s}" ry="{4 * s}" fill="#ff8fab" opacity="0.6"/>\n'
                f'  <ellipse cx="{cx + 24 * s}" cy="{cy + 14 * s}" rx="{6 * s}" ry="{4 * s}" fill="#ff8fab" opacity="0.6"/>\n'
                f'  <path d="M{cx - 6 * s} {cy + 14 * s} Q{cx} {cy + 20 * s} {cx + 6 * s} {cy + 14 * s}" fill="none" stroke="{INK}" stroke-width="{3 * s}" stroke-linecap="round"/>\n')

    svg("award_2", 112, 112, cat_face(56, 62, 1.15, "#fafafa"))
    svg("award_3", 112, 112, cat_face(38, 66, 0.8, "#7d7f87") + cat_face(74, 58, 0.8, "#8ec5ff"))
    # 4 catgirl: a girl's face with cat ears and a bow
    svg("award_4", 112, 112,
        f'  <path d="M22 44 L24 10 L48 28 Z" fill="#ff8a80" stroke="{INK}" stroke-width="{W}" stroke-linejoin="round"/>\n'
        f'  <path d="M90 44 L88 10 L64 28 Z" fill="#ff8a80" stroke="{INK}" stroke-width="{W}" stroke-linejoin="round"/>\n'
        f'  <path d="M16 66 C14 30 98 30 96 66 L96 92 C80 80 32 80 16 92 Z" fill="#ff8a80" stroke="{INK}" stroke-width="{W}" stroke-linejoin="round"/>\n'
        f'  <ellipse cx="56" cy="70" rx="30" ry="28" fill="#ffe3d0" stroke="{INK}" stroke-width="{W}"/>\n'
        f'  <path d="M28 58 C36 44 76 44 84 58 C72 52 40 52 28 58 Z" fill="#ff8a80"/>\n'
        f'  <circle cx="45" cy="72" r="5" fill="{INK}"/><circle cx="67" cy="72" r="5" fill="{INK}"/>\n'
        '  <circle cx="46" cy="70" r="1.8" fill="#fff"/><circle cx="68" cy="70" r="1.8" fill="#fff"/>\n'
        '  <ellipse cx="38" cy="82" rx="5" ry="3" fill="#ff8fab" opacity="0.7"/><ellipse cx="74" cy="82" rx="5" ry="3" fill="#ff8fab" opacity="0.7"/>\n'
        f'  <path d="M51 84 Q56 88 61 84" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>\n'
        f'  <path d="M70 22 L84 14 L84 30 Z M70 22 L56 14 L56 30 Z" fill="#ff6f91" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>\n')
    # 5 core: a glowing crystal
    svg("award_5", 112, 112,
        '  <circle cx="56" cy="56" r="48" fill="#c9b8ff" opacity="0.45"/>\n'
        f'  <path d="M56 10 L88 46 L56 102 L24 46 Z" fill="#9f86ff" stroke="{INK}" stroke-width="{W}" stroke-linejoin="round"/>\n'
        '  <path d="M56 10 L70 46 L56 102 L42 46 Z" fill="#b9a6ff"/>\n'
        '  <path d="M24 46 L88 46" stroke="#7a5fe0" stroke-width="4"/>\n'
        '  <path d="M42 24 L36 40" stroke="#fff" stroke-width="6" stroke-linecap="round" opacity="0.8"/>\n'
        '  <circle cx="84" cy="20" r="5" fill="#fff"/><circle cx="20" cy="84" r="4" fill="#fff"/>\n')


def cracks(stage, cx, cy, r):
    if stage == 0:
        return ""
    lines = [f"M{cx - 0.1 * r} {cy - 0.8 * r} L{cx + 0.1 * r} {cy - 0.3 * r} L{cx - 0.15 * r} {cy + 0.05 * r} L{cx + 0.2 * r} {cy + 0.45 * r}"]
    if stage == 2:
        lines.append(f"M{cx - 0.75 * r} {cy - 0.1 * r} L{cx - 0.35 * r} {cy + 0.05 * r} L{cx - 0.15 * r} {cy + 0.05 * r}")
        lines.append(f"M{cx + 0.7 * r} {cy - 0.35 * r} L{cx + 0.35 * r} {cy - 0.2 * r} L{cx + 0.1 * r} {cy - 0.3 * r}")
        lines.append(f"M{cx + 0.2 * r} {cy + 0.45 * r} L{cx + 0.55 * r} {cy + 0.6 * r}")
    return "".join(f'  <path d="{d}" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>\n' for d in lines)


def obstacles():
    shadow = '  <ellipse cx="64" cy="112" rx="44" ry="10" fill="#000" opacity="0.15"/>\n'
    for stage in range(3):
        chip = "" if stage < 2 else '  <path d="M96 30 L112 40 L104 52 Z" fill="#fff6e6"/>\n'
        # 0 wooden crate
        svg(f"crate_{stage}", 128, 128, shadow +
            f'  <rect x="14" y="14" width="100" height="96" rx="14" fill="#c98b5a" stroke="{INK}" stroke-width="{W}"/>\n'
            f'  <rect x="26" y="26" width="76" height="72" rx="6" fill="#d9a273" stroke="{INK}" stroke-width="4"/>\n'
            f'  <path d="M30 30 L98 94 M98 30 L30 94" stroke="#a86f43" stroke-width="9" stroke-linecap="round"/>\n'
            + cracks(stage, 64, 62, 44) + chip)
        # 1 stone
        svg(f"stone_{stage}", 128, 128, shadow +
            f'  <path d="M20 84 C10 52 34 18 66 18 C100 18 120 50 110 84 C104 104 30 108 20 84 Z" fill="#b8bcc6" stroke="{INK}" stroke-width="{W}" stroke-linejoin="round"/>\n'
            '  <path d="M34 44 C42 32 56 28 66 28" fill="none" stroke="#fff" stroke-width="7" stroke-linecap="round" opacity="0.6"/>\n'
            '  <ellipse cx="84" cy="78" rx="12" ry="7" fill="#9aa0ab"/>\n'
            + cracks(stage, 64, 62, 42) + chip)
        # 2 yarn pile
        svg(f"yarn_{stage}", 128, 128, shadow +
            f'  <circle cx="64" cy="62" r="46" fill="#8ec5ff" stroke="{INK}" stroke-width="{W}"/>\n'
            '  <path d="M24 50 C50 38 86 44 104 70 M22 72 C52 58 88 70 98 92 M40 24 C56 46 58 84 48 104" fill="none" stroke="#5f9ee0" stroke-width="6" stroke-linecap="round"/>\n'
            f'  <path d="M100 88 C112 100 116 110 104 118" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>\n'
            + cracks(stage, 64, 62, 42))
        # 3 bomb
        svg(f"bomb_{stage}", 128, 128, shadow +
            f'  <circle cx="60" cy="70" r="42" fill="#5b5f6b" stroke="{INK}" stroke-width="{W}"/>\n'
            f'  <rect x="70" y="22" width="22" height="18" rx="5" fill="#7d7f87" stroke="{INK}" stroke-width="5" transform="rotate(35 81 31)"/>\n'
            f'  <path d="M88 24 C96 12 108 14 110 6" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>\n'
            '  <path d="M112 4 L118 -2 M112 4 L120 8 M112 4 L108 -4" stroke="#ffb347" stroke-width="5" stroke-linecap="round"/>\n'
            '  <circle cx="112" cy="4" r="6" fill="#ffd54f"/>\n'
            '  <path d="M34 58 C38 46 48 38 58 36" fill="none" stroke="#fff" stroke-width="7" stroke-linecap="round" opacity="0.5"/>\n'
            '  <circle cx="60" cy="74" r="14" fill="#ff6f91" opacity="0.9"/>\n'
            + cracks(stage, 60, 70, 40))


def parts():
    svg("ball", 96, 96,
        '  <ellipse cx="48" cy="86" rx="28" ry="7" fill="#000" opacity="0.15"/>\n'
        f'  <circle cx="48" cy="46" r="38" fill="#ff6f91" stroke="{INK}" stroke-width="{W}"/>\n'
        '  <path d="M48 22 L54 38 L71 38 L57 48 L62 64 L48 54 L34 64 L39 48 L25 38 L42 38 Z" fill="#ffd54f" stroke="#4a3428" stroke-width="3" stroke-linejoin="round"/>\n'
        '  <path d="M24 32 C28 22 36 16 46 14" fill="none" stroke="#fff" stroke-width="6" stroke-linecap="round" opacity="0.8"/>\n')
    svg("sling", 320, 360,
        '  <ellipse cx="160" cy="340" rx="70" ry="14" fill="#000" opacity="0.15"/>\n'
        f'  <path d="M140 340 L140 200 C140 170 120 150 90 120 L40 40 C36 30 48 22 56 30 L112 104 C132 128 150 142 160 142 C170 142 188 128 208 104 L264 30 C272 22 284 30 280 40 L230 120 C200 150 180 170 180 200 L180 340 Z" fill="#c98b5a" stroke="{INK}" stroke-width="{W}" stroke-linejoin="round"/>\n'
        '  <path d="M150 320 L150 210 C150 180 130 160 104 132" fill="none" stroke="#e0a878" stroke-width="8" stroke-linecap="round"/>\n'
        f'  <rect x="132" y="236" width="56" height="60" rx="10" fill="#ff8fab" stroke="{INK}" stroke-width="5"/>\n'
        '  <path d="M140 256 L180 256 M140 276 L180 276" stroke="#ff6f91" stroke-width="5"/>\n')
    svg("board", 960, 1160,
        '  <rect x="18" y="30" width="930" height="1120" rx="60" fill="#000" opacity="0.15"/>\n'
        f'  <rect x="10" y="10" width="940" height="1130" rx="60" fill="#c98b5a" stroke="{INK}" stroke-width="{W}"/>\n'
        '  <rect x="34" y="34" width="892" height="1082" rx="42" fill="#e2ad7c"/>\n'
        '  <rect x="46" y="46" width="868" height="1058" rx="34" fill="#fff6e6" stroke="#a86f43" stroke-width="5"/>\n'
        + "".join(f'  <circle cx="{x}" cy="{y}" r="8" fill="#a86f43"/>\n' for x in (24, 936) for y in (80, 575, 1070)))
    svg("tray", 960, 560,
        '  <rect x="18" y="26" width="930" height="520" rx="60" fill="#000" opacity="0.15"/>\n'
        f'  <rect x="10" y="10" width="940" height="520" rx="60" fill="#b5d88a" stroke="{INK}" stroke-width="{W}"/>\n'
        '  <rect x="34" y="34" width="892" height="472" rx="42" fill="#cfe8a9"/>\n'
        + "".join(f'  <path d="M{x} {y} l8 -18 l8 18" fill="none" stroke="#9cc46f" stroke-width="5" stroke-linecap="round"/>\n'
                  for x, y in ((90, 460), (820, 120), (140, 160), (780, 450), (470, 480))))
    svg("tally", 1000, 300,
        '  <rect x="16" y="22" width="972" height="270" rx="52" fill="#000" opacity="0.15"/>\n'
        f'  <rect x="8" y="8" width="980" height="270" rx="52" fill="#e8a25c" stroke="{INK}" stroke-width="{W}"/>\n'
        '  <rect x="22" y="22" width="952" height="242" rx="40" fill="#fff6e6"/>\n')
    svg("title", 620, 130,
        f'  <path d="M10 30 L80 30 L80 110 L10 110 L36 70 Z" fill="#f08c2a" stroke="{INK}" stroke-width="{W}" stroke-linejoin="round"/>\n'
        f'  <path d="M610 30 L540 30 L540 110 L610 110 L584 70 Z" fill="#f08c2a" stroke="{INK}" stroke-width="{W}" stroke-linejoin="round"/>\n'
        f'  <rect x="60" y="10" width="500" height="100" rx="44" fill="#ffb347" stroke="{INK}" stroke-width="{W}"/>\n'
        '  <rect x="84" y="24" width="452" height="72" rx="34" fill="#fff6e6"/>\n')
    svg("pip", 64, 64, f'  <circle cx="32" cy="32" r="24" fill="#ff6f91" stroke="{INK}" stroke-width="{W}"/>\n'
        '  <path d="M20 26 C22 20 26 16 32 15" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round" opacity="0.8"/>\n')
    svg("pip_empty", 64, 64, f'  <circle cx="32" cy="32" r="24" fill="#eadcc4" stroke="#b59a7a" stroke-width="{W}"/>\n')
    pts = []
    for i in range(16):
        a = math.pi * 2 * i / 16
        r = 60 if i % 2 == 0 else 30
        pts.append(f"{64 + r * math.cos(a):.1f},{64 + r * math.sin(a):.1f}")
    svg("burst", 128, 128, f'  <polygon points="{" ".join(pts)}" fill="#ffd54f" stroke="#ffb347" stroke-width="5" stroke-linejoin="round"/>\n'
        '  <circle cx="64" cy="64" r="22" fill="#fff6e6"/>\n')
    svg("spark", 48, 48, '  <path d="M24 2 C26 18 30 22 46 24 C30 26 26 30 24 46 C22 30 18 26 2 24 C18 22 22 18 24 2 Z" fill="#fff3a0" stroke="#ffb347" stroke-width="3" stroke-linejoin="round"/>\n')


os.makedirs(OUT, exist_ok=True)
tiles()
awards()
obstacles()
parts()
svg("hp_badge", 64, 64, f'  <circle cx="32" cy="32" r="26" fill="{INK}" stroke="#fff6e6" stroke-width="5"/>\n')
