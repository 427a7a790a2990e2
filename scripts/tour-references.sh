#!/usr/bin/env bash
# Plays the tour on the phone and on the tablet, each in both orientations, and makes its
# pictures the references the tour test compares with (tests/tour/reference/), then rewrites
# the README's galleries from them (one per device).
# Review the changed pictures (git diff --stat, an image viewer) before committing them.
#   scripts/tour-references.sh [--idiom phone|tablet] [BUILD_DIR]
#     --idiom   only that device's pictures and gallery (default: both)
#     BUILD_DIR default build-test; built first
set -euo pipefail
cd "$(dirname "$0")/.."
idioms="phone tablet"
if [ "${1:-}" = "--idiom" ]; then
  case "${2:-}" in
    phone | tablet) idioms=$2 ;;
    *) echo "tour-references: --idiom takes phone or tablet" >&2; exit 2 ;;
  esac
  shift 2
fi
build=${1:-build-test}
cmake --build "$build" --target tamor >/dev/null
# A sanitizer build reports the font library's live patterns as leaks; the tests ignore them too.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/support/lsan.supp}
references=tests/tour/reference
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Every tour first: a failing one leaves all the references as they were.
for idiom in $idioms; do
  mkdir -p "$out/$idiom"
  for orientation in portrait landscape; do
    log="$out/log-$idiom-$orientation"
    "$build/app/tamor" --tour "$out/$idiom" --idiom "$idiom" --orientation "$orientation" 2>"$log" || {
      cat "$log" >&2
      echo "tour-references: the $idiom tour failed in $orientation; the references are unchanged" >&2
      exit 1
    }
  done
done

mkdir -p "$references"
cp README.md "$out/README.md"
for idiom in $idioms; do
  rm -f "$references"/*-"$idiom"-portrait.png "$references"/*-"$idiom"-landscape.png
  cp "$out/$idiom"/*.png "$references"/

  # The gallery: one row per step, in the order the tour plays them, between the markers
  # ("gallery" for the phone, "tablet gallery" for the tablet).
  steps=$(grep -h -o 'tour: [a-z0-9-]* ok' "$out/log-$idiom-portrait" | sed 's/^tour: \(.*\) ok$/\1/')
  gallery=$(mktemp)
  {
    echo "| step | portrait | landscape |"
    echo "|---|---|---|"
    for step in $steps; do
      cells=""
      for orientation in portrait landscape; do
        picture=$references/$step-$idiom-$orientation.png
        # A portrait-only screen has no turned picture.
        if [ -f "$picture" ]; then cells="$cells ![$step]($picture) |"; else cells="$cells — |"; fi
      done
      echo "| \`$step\` |$cells"
    done
  } >"$gallery"
  marker=gallery
  [ "$idiom" = tablet ] && marker="tablet gallery"
  awk -v gallery="$gallery" -v start="<!-- $marker start -->" -v end="<!-- $marker end -->" '
    $0 == start { print; while ((getline line < gallery) > 0) print line; skip = 1; next }
    $0 == end { skip = 0 }
    !skip { print }
  ' "$out/README.md" >"$out/README.next"
  mv "$out/README.next" "$out/README.md"
  rm -f "$gallery"
  echo "tour-references: $(ls "$out/$idiom"/*.png | wc -l) $idiom pictures in $references"
done
cp "$out/README.md" README.md
echo "tour-references: README gallery updated"
