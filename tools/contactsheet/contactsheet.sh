#!/bin/sh
# Renders every sprite SVG with rsvg-convert and with SDL2_image's nanosvg, flags files where the two
# disagree, and tiles each group into a contact sheet. PNGs go to OUT_DIR (default /tmp/tovrel-sheets).
# Usage: tools/contactsheet/contactsheet.sh [OUT_DIR] [GROUP...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
sprites="$here/../../assets/sprites"
out=${1:-/tmp/tovrel-sheets}
[ $# -gt 0 ] && shift
groups=${*:-$(cd "$sprites" && for d in */; do [ "$d" = showcase/ ] || printf '%s ' "${d%/}"; done)}
# Debian's ImageMagick; /usr/local/bin/convert may be something else.
montage=/usr/bin/montage
compare=/usr/bin/compare
status=0
for group in $groups; do
  files=$(ls "$sprites/$group"/*.svg 2>/dev/null || true)
  [ -n "$files" ] || continue
  mkdir -p "$out/rsvg/$group" "$out/nano/$group"
  # shellcheck disable=SC2086
  python3 "$here/svgcheck.py" --render "$out/nano" $files || status=1
  for f in $files; do
    name=$(basename "$f" .svg)
    rsvg-convert "$f" -o "$out/rsvg/$group/$name.png"
    # Both renderers draw at the file's own size; a large error means nanosvg misread something.
    err=$($compare -metric RMSE "$out/rsvg/$group/$name.png" "$out/nano/$group/$name.png" null: 2>&1 |
      sed 's/.*(\(.*\))/\1/') || true
    if awk "BEGIN{exit !($err > 0.04)}"; then
      echo "$group/$name: rsvg and nanosvg differ (RMSE $err)"
      status=1
    fi
  done
  for renderer in rsvg nano; do
    $montage -background '#d9d4cc' -fill '#4a3428' -pointsize 14 -label '%t' \
      "$out/$renderer/$group"/*.png -geometry '220x220>+8+8' -tile 6x "$out/$group-$renderer.png"
  done
  echo "sheet: $out/$group-rsvg.png  $out/$group-nano.png"
done
exit $status
