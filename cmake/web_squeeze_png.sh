#!/bin/sh
# Squeezes painted PNGs in place to a palette of at most 256 colours (pngquant, dithered), keeping
# a file as it is where that would not make it smaller or would lose too much.
#   sh cmake/web_squeeze_png.sh FILE...
set -eu
for png in "$@"; do
  status=0
  pngquant --force --skip-if-larger --strip --speed 1 --quality 75-98 --output "$png" -- "$png" || status=$?
  # 98: it would not be smaller; 99: the colours would suffer. Both keep the painted file.
  case "$status" in
    0 | 98 | 99) ;;
    *) echo "web_squeeze_png: pngquant failed on $png ($status)" >&2; exit 1 ;;
  esac
done
