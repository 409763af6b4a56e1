#!/usr/bin/env bash
# Makes the pictures and sounds in this folder with the everyday tools that write such
# files (ImageMagick, sox), so that the tests meet the headers those tools write: BMP with
# the 12-, 40- and 124-byte info headers, wave files in the extensible format with a "fact"
# chunk, a wave with tags behind its samples, a voice file with several blocks.
# The files are committed; run this again only to renew them.
set -euo pipefail
cd "$(dirname "$0")"

picture() { convert -size "$1" gradient:'#c03020-#2050d0' "${@:2}"; }

picture 48x40 -type TrueColor BMP2:bmp2-24bit.bmp
picture 48x40 -type TrueColor BMP3:bmp3-24bit.bmp
picture 48x40 -type TrueColor BMP:v5-24bit.bmp
picture 96x80 -type Palette -colors 200 -compress none BMP:v5-8bit-palette.bmp

sound() { sox -n -r 8000 "$@" synth 0.25 sine 440 vol 0.5; }

sound -b 8 -c 1 -e unsigned-integer wav-8bit-mono.wav
sound -b 16 -c 2 -e signed-integer wav-16bit-stereo.wav
sound -b 24 -c 1 -e signed-integer wav-24bit-mono.wav
sound -b 32 -c 2 -e signed-integer wav-32bit-stereo.wav
sound -b 32 -c 1 -e floating-point wav-float-mono.wav
sound -b 8 -c 1 -e unsigned-integer voc-8bit.voc
sound -b 16 -c 1 -e signed-integer wav-16bit-list.wav

python3 - <<'PY'
import struct

# Rows stored top down: the same picture with its height negated and its rows reversed.
data = bytearray(open("bmp3-24bit.bmp", "rb").read())
offset, width, height = struct.unpack_from("<I", data, 10)[0], *struct.unpack_from("<ii", data, 18)
stride = (width * 3 + 3) // 4 * 4
rows = [data[offset + r * stride: offset + (r + 1) * stride] for r in range(height)]
struct.pack_into("<i", data, 22, -height)
data[offset:] = b"".join(reversed(rows))
open("bmp3-24bit-top-down.bmp", "wb").write(data)

# Tags behind the samples, as recorders and editors write them: LIST/INFO with a title.
wav = bytearray(open("wav-16bit-list.wav", "rb").read())
title = b"A test tone\0"
info = b"INFO" + b"INAM" + struct.pack("<I", len(title)) + title
wav += b"LIST" + struct.pack("<I", len(info)) + info
struct.pack_into("<I", wav, 4, len(wav) - 8)
open("wav-16bit-list.wav", "wb").write(wav)

# A voice file whose samples are split over a sound-data block, a continuation block, a
# block of silence and a second sound-data block, then the terminator.
voc = bytearray(open("voc-8bit.voc", "rb").read())
start = struct.unpack_from("<H", voc, 20)[0]
assert voc[start] == 1
size = voc[start + 1] | voc[start + 2] << 8 | voc[start + 3] << 16
rate, codec = voc[start + 4], voc[start + 5]
samples = voc[start + 6: start + 4 + size]
third = len(samples) // 3
def block(kind, payload):
    return bytes([kind]) + len(payload).to_bytes(3, "little") + payload
out = voc[:start]
out += block(1, bytes([rate, codec]) + samples[:third])
out += block(2, samples[third:2 * third])
out += block(3, struct.pack("<HB", 99, rate))
out += block(1, bytes([rate, codec]) + samples[2 * third:])
out += b"\0"
open("voc-8bit-blocks.voc", "wb").write(out)
PY
rm voc-8bit.voc
