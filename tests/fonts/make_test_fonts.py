#!/usr/bin/python3
"""Draws the tests' own small fonts, so that no test depends on the fonts a machine has.

Two families, every printable Latin-1 character drawn as one plain block:
  Quillory Test Slant   Regular and Italic (the block leans)
  Quillory Test Heavy   Regular and Bold (the block is wider)

Run from this folder (needs python3-fonttools); the .ttf files are committed.
"""
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen


def block(lean, stem):
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0))
    pen.lineTo((100 + lean, 700))
    pen.lineTo((100 + lean + stem, 700))
    pen.lineTo((100 + stem, 0))
    pen.closePath()
    return pen.glyph()


def empty():
    pen = TTGlyphPen(None)
    return pen.glyph()


def build(family, style, file_name, lean=0, stem=300, weight=400):
    italic = style == "Italic"
    bold = style == "Bold"
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder([".notdef", "space", "block"])
    cmap = {0x20: "space"}
    cmap.update({code: "block" for code in [*range(0x21, 0x7F), *range(0xA1, 0x100)]})
    fb.setupCharacterMap(cmap)
    fb.setupGlyf({".notdef": block(0, 400), "space": empty(), "block": block(lean, stem)})
    advance = 200 + stem + lean
    fb.setupHorizontalMetrics({".notdef": (600, 100), "space": (300, 0), "block": (advance, 100)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    full = family if style == "Regular" else f"{family} {style}"
    fb.setupNameTable({
        "copyright": "Made for Quillory's tests; free to use without restriction",
        "familyName": family,
        "styleName": style,
        "uniqueFontIdentifier": full,
        "fullName": full,
        "psName": full.replace(" ", "") if style == "Regular" else f"{family.replace(' ', '')}-{style}",
        "version": "Version 1.0",
    })
    fs_selection = (1 << 0 if italic else 0) | (1 << 5 if bold else 0)
    fb.setupOS2(usWeightClass=weight, fsSelection=fs_selection or (1 << 6),
                sTypoAscender=800, sTypoDescender=-200, sTypoLineGap=0,
                usWinAscent=800, usWinDescent=200, achVendID="QLRY",
                # Basic Latin and code page 1252: without them the font counts as a symbol font.
                ulUnicodeRange1=1 << 0, ulCodePageRange1=1 << 0)
    fb.updateHead(macStyle=(1 if bold else 0) | (2 if italic else 0))
    fb.setupPost(italicAngle=-12 if italic else 0)
    fb.save(file_name)


build("Quillory Test Slant", "Regular", "QuilloryTestSlant-Regular.ttf")
build("Quillory Test Slant", "Italic", "QuilloryTestSlant-Italic.ttf", lean=150)
build("Quillory Test Heavy", "Regular", "QuilloryTestHeavy-Regular.ttf")
build("Quillory Test Heavy", "Bold", "QuilloryTestHeavy-Bold.ttf", stem=500, weight=700)
