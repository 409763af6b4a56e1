#!/usr/bin/env python3
"""Renders the wizard's artwork from the SVG sources beside this script.

Page pictures and the about picture become 8-bit BMPs with a full 256-entry colour
table (rendered by rsvg-convert, quantised by ImageMagick, the table padded here);
icons become PNGs in the sizes the desktop asks for. Needs the Debian packages
librsvg2-bin and imagemagick; the build itself uses only the committed results.
"""
import pathlib
import struct
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
CONVERT = "/usr/bin/convert"  # ImageMagick's, not another program of that name earlier on the PATH
ICON_SIZES = {128: (16, 32, 48, 64, 128, 256)}
DEFAULT_ICON_SIZES = (16, 32, 48, 64)
PALETTE_ENTRIES = 256
FILE_HEADER = 14
INFO_HEADER = 40


def run(*args):
    subprocess.run([str(a) for a in args], check=True)


def pad_palette(path):
    """Rewrites an 8-bit BMP so that its colour table has all 256 entries."""
    data = path.read_bytes()
    info_size = struct.unpack_from("<I", data, FILE_HEADER)[0]
    bits = struct.unpack_from("<H", data, FILE_HEADER + 14)[0]
    if info_size != INFO_HEADER or bits != 8:
        sys.exit(f"{path}: expected an 8-bit BMP with a 40-byte header, got {info_size} bytes, {bits} bits")
    used = struct.unpack_from("<I", data, FILE_HEADER + 32)[0] or PALETTE_ENTRIES
    pixel_offset = struct.unpack_from("<I", data, 10)[0]
    table_start = FILE_HEADER + INFO_HEADER
    table = data[table_start:table_start + 4 * used] + b"\0" * (4 * (PALETTE_ENTRIES - used))
    pixels = data[pixel_offset:]
    info = bytearray(data[FILE_HEADER:table_start])
    struct.pack_into("<I", info, 32, 0)  # colours used: 0 means the full table
    struct.pack_into("<I", info, 36, 0)
    offset = table_start + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    path.write_bytes(header + bytes(info) + table + pixels)


def render_bitmap(svg, work):
    png = work / (svg.stem + ".png")
    run("rsvg-convert", "-o", png, svg)
    bmp = HERE / (svg.stem + ".bmp")
    run(CONVERT, png, "-background", "black", "-alpha", "remove", "-dither", "FloydSteinberg",
        "-colors", PALETTE_ENTRIES, "-type", "Palette", "-compress", "none", f"BMP3:{bmp}")
    pad_palette(bmp)


def render_icon(svg):
    number = int(svg.stem.removeprefix("icon"))
    for size in ICON_SIZES.get(number, DEFAULT_ICON_SIZES):
        run("rsvg-convert", "-w", size, "-h", size, "-o", HERE / f"{svg.stem}-{size}.png", svg)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        for svg in sorted(HERE.glob("bitmap*.svg")):
            render_bitmap(svg, pathlib.Path(tmp))
    for svg in sorted(HERE.glob("icon*.svg")):
        render_icon(svg)


if __name__ == "__main__":
    main()
