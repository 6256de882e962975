#!/usr/bin/env python3
"""Checks that sprite SVGs stay inside the subset SDL2_image's nanosvg draws, and renders them with nanosvg.

Usage: svgcheck.py [--render OUT_DIR] FILE.svg...
Exits 1 when any file breaks a rule; prints one line per problem.
"""
import ctypes
import os
import re
import sys
import xml.etree.ElementTree as ET

SVG_NS = "{http://www.w3.org/2000/svg}"
ALLOWED_TAGS = {"svg", "g", "path", "rect", "circle", "ellipse", "polygon", "polyline", "line"}
ALLOWED_ATTRS = {
    "xmlns", "width", "height", "viewBox", "transform", "d", "x", "y", "rx", "ry", "cx", "cy", "r",
    "x1", "y1", "x2", "y2", "points", "fill", "stroke", "stroke-width", "stroke-linecap",
    "stroke-linejoin", "stroke-miterlimit", "opacity", "fill-opacity", "stroke-opacity", "fill-rule", "id",
}
COLOUR = re.compile(r"^(none|#[0-9a-fA-F]{6}|#[0-9a-fA-F]{3})$")


def lint(path):
    problems = []
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as err:
        return [f"{path}: not well-formed XML: {err}"]
    if root.tag != SVG_NS + "svg":
        problems.append(f"{path}: root is not <svg> in the SVG namespace")
    view = root.get("viewBox", "").split()
    if len(view) != 4:
        problems.append(f"{path}: missing viewBox")
    elif root.get("width") != view[2] or root.get("height") != view[3]:
        problems.append(f"{path}: width/height must equal the viewBox size so both renderers agree")
    for el in root.iter():
        tag = el.tag.replace(SVG_NS, "")
        if tag not in ALLOWED_TAGS:
            problems.append(f"{path}: <{tag}> is outside the nanosvg subset")
        for name, value in el.attrib.items():
            if name not in ALLOWED_ATTRS:
                problems.append(f"{path}: <{tag}> attribute '{name}' is not allowed")
            elif name in ("fill", "stroke") and not COLOUR.match(value):
                problems.append(f"{path}: <{tag}> {name}='{value}' is not a plain colour")
        if (el.text or "").strip():
            problems.append(f"{path}: <{tag}> holds text")
    return problems


def nanosvg_render(path, out_png):
    img = ctypes.CDLL("libSDL2_image-2.0.so.0")
    sdl = ctypes.CDLL("libSDL2-2.0.so.0")
    img.IMG_Load.restype = ctypes.c_void_p
    img.IMG_Load.argtypes = [ctypes.c_char_p]
    img.IMG_SavePNG.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    sdl.SDL_FreeSurface.argtypes = [ctypes.c_void_p]
    surface = img.IMG_Load(path.encode())
    if not surface:
        return f"{path}: SDL2_image could not load it"
    status = img.IMG_SavePNG(surface, out_png.encode())
    sdl.SDL_FreeSurface(surface)
    return None if status == 0 else f"{path}: could not write {out_png}"


def main(argv):
    out_dir = None
    if len(argv) > 2 and argv[1] == "--render":
        out_dir = argv[2]
        argv = argv[2:]
    problems = []
    for path in argv[1:]:
        problems += lint(path)
        if out_dir:
            name = os.path.splitext(os.path.basename(path))[0]
            group = os.path.basename(os.path.dirname(path))
            os.makedirs(os.path.join(out_dir, group), exist_ok=True)
            failure = nanosvg_render(path, os.path.join(out_dir, group, name + ".png"))
            if failure:
                problems.append(failure)
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
