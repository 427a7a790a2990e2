#!/usr/bin/env bash
# Plays the tour on the phone in both orientations and makes its pictures the references the
# tour test compares with (tests/tour/reference/), then rewrites the README's gallery from them.
# Review the changed pictures (git diff --stat, an image viewer) before committing them.
#   scripts/tour-references.sh [BUILD_DIR]     (default build-test; built first)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
cmake --build "$build" --target tamor >/dev/null
# A sanitizer build reports the font library's live patterns as leaks; the tests ignore them too.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/support/lsan.supp}
references=tests/tour/reference
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for orientation in portrait landscape; do
  "$build/app/tamor" --tour "$out" --idiom phone --orientation "$orientation" 2>"$out/log-$orientation" || {
    cat "$out/log-$orientation" >&2
    echo "tour-references: the tour failed in $orientation; the references are unchanged" >&2
    exit 1
  }
done

mkdir -p "$references"
rm -f "$references"/*-phone-portrait.png "$references"/*-phone-landscape.png
cp "$out"/*.png "$references"/

# The gallery: one row per step, in the order the tour plays them, between the markers.
steps=$(grep -h -o 'tour: [a-z0-9-]* ok' "$out/log-portrait" | sed 's/^tour: \(.*\) ok$/\1/')
gallery=$(mktemp)
{
  echo "| step | portrait | landscape |"
  echo "|---|---|---|"
  for step in $steps; do
    cells=""
    for orientation in portrait landscape; do
      picture=$references/$step-phone-$orientation.png
      # A portrait-only screen has no turned picture.
      if [ -f "$picture" ]; then cells="$cells ![$step]($picture) |"; else cells="$cells — |"; fi
    done
    echo "| \`$step\` |$cells"
  done
} >"$gallery"
awk -v gallery="$gallery" '
  /<!-- gallery start -->/ { print; while ((getline line < gallery) > 0) print line; skip = 1; next }
  /<!-- gallery end -->/ { skip = 0 }
  !skip { print }
' README.md >"$out/README.md"
cp "$out/README.md" README.md
rm -f "$gallery"
echo "tour-references: $(ls "$out"/*.png | wc -l) pictures in $references; README gallery updated"
