#!/usr/bin/env bash
# Makes the shipped fonts, assets/fonts/DejaVuSans.ttf and DejaVuSans-Bold.ttf: the DejaVu faces
# of Debian's fonts-dejavu-core cut down to the characters the game shows (pyftsubset from
# fonttools; both packages come with scripts/install-deps.sh). Run it again after a text of the
# assets gains a character outside the fixed set below.
set -euo pipefail
cd "$(dirname "$0")/.."

source_dir=/usr/share/fonts/truetype/dejavu
# Printable ASCII; Latin-1 letters and signs; Latin Extended-A (the other European letters);
# dashes, quotes, bullet, ellipsis, per mille, angle quotes; euro and trade mark; arrows; the
# replacement character text input shows for malformed UTF-8.
unicodes="U+0020-007E,U+00A0-00FF,U+0100-017F,U+2013-2014,U+2018-201E,U+2022,U+2026,U+2030"
unicodes+=",U+2039-203A,U+20AC,U+2122,U+2190-2193,U+FFFD"
# Any other character a text of the assets (scenes, templates, data) holds.
extra=$(grep -rhoP '[^\x00-\x7F]' assets --include='*.json' | sort -u | tr -d '\n')

for face in DejaVuSans DejaVuSans-Bold; do
    # The renderer reads outlines, metrics and kerning only (stb_truetype: the kern table or
    # GPOS pairs): no hinting, no substitutions, no other layout features.
    pyftsubset "$source_dir/$face.ttf" --unicodes="$unicodes" --text="$extra" \
        --layout-features=kern --drop-tables+=GSUB,MATH,FFTM --no-hinting --notdef-outline \
        --name-IDs='*' --output-file="assets/fonts/$face.ttf"
    echo "assets/fonts/$face.ttf: $(stat -c %s "assets/fonts/$face.ttf") bytes"
done
