#!/usr/bin/env python3
"""Composes a 1080x1920 still of a screen from the sprite SVGs, to judge them together.

Usage: mockup.py LAYOUT.txt OUT.png
Layout lines (# starts a comment):
  ground FILE                     full-screen background, 100 px per world unit
  world PART[+PART...] X Y [S]    sprite parts stacked at one origin, bottom-centre pivot at world (X, Y),
                                  200 canvas px per world unit, times S; drawn back to front by Y;
                                  a part FILE@DX,DY is offset by (DX, DY) units (a crown on a head)
  ui FILE LEFT TOP [W H]          interface art at canvas pixels, drawn in file order after the world
Files are relative to assets/sprites.
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SPRITES = os.path.join(HERE, "..", "..", "assets", "sprites")
CONVERT = "/usr/bin/convert"  # Debian's ImageMagick
SCREEN_W, SCREEN_H, SCREEN_PX_PER_UNIT, SPRITE_PX_PER_UNIT = 1080, 1920, 100, 200


def svg_size(path):
    out = subprocess.run(["rsvg-convert", path], capture_output=True, check=True).stdout
    # PNG IHDR holds width and height at bytes 16..24
    return int.from_bytes(out[16:20], "big"), int.from_bytes(out[20:24], "big")


def render(path, tmp, width=None, height=None, zoom=None):
    png = os.path.join(tmp, f"{len(os.listdir(tmp))}.png")
    cmd = ["rsvg-convert", path, "-o", png]
    if zoom:
        cmd += ["-z", f"{zoom:.4f}"]
    if width:
        cmd += ["-w", str(width), "-h", str(height)]
    subprocess.run(cmd, check=True)
    return png


def main(layout, out):
    world, ui, ground = [], [], None
    for line in open(layout, encoding="utf-8"):
        parts = line.split("#", 1)[0].split()
        if not parts:
            continue
        kind, args = parts[0], parts[1:]
        if kind == "ground":
            ground = args[0]
        elif kind == "world":
            world.append((args[0].split("+"), float(args[1]), float(args[2]), float(args[3]) if len(args) > 3 else 1.0))
        elif kind == "ui":
            ui.append((args[0], [int(v) for v in args[1:]]))
        else:
            sys.exit(f"{layout}: unknown line kind '{kind}'")
    with tempfile.TemporaryDirectory() as tmp:
        cmd = [CONVERT, "-size", f"{SCREEN_W}x{SCREEN_H}", "xc:#cfe8a9"]
        if ground:
            cmd += [render(os.path.join(SPRITES, ground), tmp, SCREEN_W, SCREEN_H), "-composite"]
        for files, x, y, scale in sorted(world, key=lambda item: -item[2]):
            zoom = scale * SCREEN_PX_PER_UNIT / SPRITE_PX_PER_UNIT
            for part in files:
                name, _, offset = part.partition("@")
                dx, dy = (float(v) * scale for v in offset.split(",")) if offset else (0.0, 0.0)
                path = os.path.join(SPRITES, name)
                w, h = svg_size(path)
                left = SCREEN_W / 2 + (x + dx) * SCREEN_PX_PER_UNIT - w * zoom / 2
                top = SCREEN_H / 2 - (y + dy) * SCREEN_PX_PER_UNIT - h * zoom
                cmd += [render(path, tmp, zoom=zoom), "-geometry", f"+{left:.0f}+{top:.0f}", "-composite"]
        for name, box in ui:
            path = os.path.join(SPRITES, name)
            size = box[2:4] if len(box) >= 4 else svg_size(path)
            cmd += [render(path, tmp, size[0], size[1]), "-geometry", f"+{box[0]}+{box[1]}", "-composite"]
        subprocess.run(cmd + [out], check=True)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
