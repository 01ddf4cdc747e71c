#!/usr/bin/python3
"""Cuts the game's fonts to the characters it can show, for the web build.

    web_fonts.py SOURCE_DIR FONT_DIR OUTPUT_DIR FONT...

The characters: Basic Latin, Latin-1 and Cyrillic, and every character of the shipped text files
(assets/**/*.json, the two language files among them) and of the game's sources (their literal
texts, with \\uXXXX escapes read). Each FONT (a path under FONT_DIR) is written under OUTPUT_DIR
with the same relative path. Fails when a cut font lacks a character the whole font has.
"""

import json
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def strings_of(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from strings_of(item)
    elif isinstance(value, list):
        for item in value:
            yield from strings_of(item)


def wanted_characters(source):
    chars = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | set(range(0x400, 0x460))
    for path in sorted((source / 'assets').rglob('*.json')):
        for text in strings_of(json.loads(path.read_text(encoding='utf-8'))):
            chars.update(ord(c) for c in text)
    escape = re.compile(r'\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})')
    for pattern in ('*.cpp', '*.h'):
        for path in sorted((source / 'src').rglob(pattern)):
            text = path.read_text(encoding='utf-8')
            chars.update(ord(c) for c in text if ord(c) >= 0x80)
            for short, long in escape.findall(text):
                chars.add(int(short or long, 16))
    return {c for c in chars if c >= 0x20}


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    source, font_dir, output = (pathlib.Path(a) for a in sys.argv[1:4])
    chars = wanted_characters(source)
    options = subset.Options()
    options.layout_features = ['kern']
    options.hinting = False
    options.desubroutinize = True
    options.notdef_outline = True
    options.name_IDs = ['*']
    problems = []
    for name in sys.argv[4:]:
        whole = TTFont(font_dir / name)
        cmap = whole.getBestCmap()
        font = TTFont(font_dir / name)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=sorted(chars))
        subsetter.subset(font)
        target = output / name
        target.parent.mkdir(parents=True, exist_ok=True)
        font.save(target)
        cut = TTFont(target).getBestCmap()
        lost = sorted(c for c in chars if c in cmap and c not in cut)
        absent = sorted(c for c in chars if c not in cmap)
        if lost:
            problems.append(f'{name} lost {" ".join(f"U+{c:04X}" for c in lost)}')
        print(f'{name}: {len(cut)} characters, {(font_dir / name).stat().st_size} -> {target.stat().st_size} bytes'
              + (f' ({len(absent)} wanted characters not in the font: '
                 f'{" ".join(f"U+{c:04X}" for c in absent[:12])})' if absent else ''))
    if problems:
        sys.exit('web_fonts: ' + '; '.join(problems))


if __name__ == '__main__':
    main()
