#!/usr/bin/env bash
# Makes the small FLAC files the carrier tests read: sox synthesises a few tones with a
# little noise (so the lowest bits are not all alike), flac encodes them, metaflac adds
# the metadata a carrier must keep. Run from this folder; the output is committed.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

make() { # name rate bits channels seconds
    local name=$1 rate=$2 bits=$3 channels=$4 seconds=$5
    sox -n -r "$rate" -b "$bits" -c "$channels" "$tmp/$name.wav" \
        synth "$seconds" sine 440 sine 660 whitenoise vol 0.3
    flac --silent --force --best -b 1152 -o "$name.flac" "$tmp/$name.wav"
}

make mono-16bit 8000 16 1 1.5
make stereo-16bit 8000 16 2 1.5
make mono-24bit 8000 24 1 1.5
make stereo-24bit 8000 24 2 1.5
make stereo-8bit 8000 8 2 1.5

# Tags, a cover picture, a seek table and padding, each of which must survive hiding.
cp stereo-16bit.flac tagged-16bit.flac
metaflac --set-tag="TITLE=Carrier test" --set-tag="ARTIST=Velmoran tests" \
    --import-picture-from="3||cover||../vectors/pngsuite/basn2c08.png" \
    --add-seekpoint=0.5s --add-padding=512 tagged-16bit.flac
