#!/usr/bin/env python3
"""Reads the game's text grid back from a terminal that shows its braille picture at full size.

Usage: screen_text.py FONT_SOURCE < CAPTURE

CAPTURE is a 160 x 50 cell capture of the terminal (each cell 2 x 4 dots, so 320 x 200 dots).
FONT_SOURCE is the console's font picture (src/console/font.cpp). Prints the 25 text rows of
40 cells, each cell read as the printable character whose glyph it shows (a cell inverted by the
line editor's mark reads as the character under it), '?' for anything else.
"""
import sys

COLUMNS, ROWS = 160, 50
BRAILLE_BITS = [[0x01, 0x08], [0x02, 0x10], [0x04, 0x20], [0x40, 0x80]]


def read_font(path):
    source = open(path, encoding="utf-8").read()
    picture = source[source.index('R"(') + 3:source.index(')"')]
    lines = [line for line in picture.split("\n") if line and line[0] in ".#"]
    if len(lines) != 256:
        sys.exit("font picture: expected 256 pixel lines, found %d" % len(lines))
    glyphs = [[0] * 8 for _ in range(256)]
    for number, line in enumerate(lines):
        block, row = divmod(number, 8)
        for glyph in range(8):
            bits = line[glyph * 9:glyph * 9 + 8].replace("#", "1").replace(".", "0")
            glyphs[block * 8 + glyph][row] = int(bits, 2)
    return {tuple(glyphs[code]): chr(code) for code in range(126, 31, -1)}


def read_dots(capture):
    lines = capture.split("\n")[:ROWS]
    lines += [""] * (ROWS - len(lines))
    dots = [[False] * (COLUMNS * 2) for _ in range(ROWS * 4)]
    for row, line in enumerate(lines):
        for column, char in enumerate(line[:COLUMNS]):
            bits = ord(char) - 0x2800 if 0x2800 <= ord(char) <= 0x28FF else 0
            for dot_row in range(4):
                for dot_column in range(2):
                    if bits & BRAILLE_BITS[dot_row][dot_column]:
                        dots[row * 4 + dot_row][column * 2 + dot_column] = True
    return dots


def main():
    characters = read_font(sys.argv[1])
    dots = read_dots(sys.stdin.read())
    for text_row in range(25):
        text = ""
        for text_column in range(40):
            cell = tuple(
                sum(dots[text_row * 8 + y][text_column * 8 + x] << (7 - x) for x in range(8))
                for y in range(8))
            inverted = tuple(row ^ 0xFF for row in cell)
            text += characters.get(cell, characters.get(inverted, "?"))
        print(text.rstrip())


main()
