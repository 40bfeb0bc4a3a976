// Shared by the tests: the package's symbols read back by real readers.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { DOMParser } from '@xmldom/xmldom';

// An SVG's root element, the SVG required to parse without an error.
export function parse(svg) {
    const errors = [];
    const doc = new DOMParser({ onError: (level, message) => errors.push(`${level}: ${message}`) })
        .parseFromString(svg, 'image/svg+xml');
    assert.deepEqual(errors, []);
    return doc.documentElement;
}

// A folder for one test's files, removed when it ends.
export function scratch(t) {
    const dir = mkdtempSync(join(tmpdir(), 'quillmark-js-'));
    t.after(() => rmSync(dir, { recursive: true, force: true }));
    return dir;
}

// What zbarimg reads in a picture, looking only for the symbology named
// (zbar's name: ean13, i25, code128, ...); the empty string when nothing.
export function zbar(file, symbology, extra = []) {
    try {
        return execFileSync('zbarimg', ['-q', '--raw', '-Sdisable', `-S${symbology}.enable`, ...extra.map((s) => `-S${s}.enable`), file],
            { encoding: 'latin1', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
    } catch (e) {
        if (e.status === 4) return ''; // zbarimg: no symbol found
        throw e;
    }
}

// An SVG drawn to a PNG by librsvg at the resolution given, with the
// sans-serif face named so that no text depends on the machine's default.
export function svgToPng(dir, name, svg, dpi = 300) {
    const svgFile = join(dir, `${name}.svg`);
    const pngFile = join(dir, `${name}.png`);
    writeFileSync(svgFile, svg);
    execFileSync('rsvg-convert', ['-d', String(dpi), '-p', String(dpi), '-b', 'white', svgFile, '-o', pngFile]);
    return pngFile;
}

// A WMF drawn to a PNG by libwmf, as large as the program's tests draw it.
export function wmfToPng(dir, name, wmf) {
    const wmfFile = join(dir, `${name}.wmf`);
    const pngFile = join(dir, `${name}.png`);
    writeFileSync(wmfFile, wmf);
    execFileSync('wmf2gd', ['--maxwidth=2400', '--maxheight=2400', '--maxpect', '-t', 'png', '-o', pngFile, wmfFile],
        { stdio: ['ignore', 'ignore', 'ignore'] });
    return pngFile;
}

// The face given, and the attribute's value: the name as a quoted CSS
// string, its quote and backslash escaped as CSS escapes them, controls as
// blanks; after it the generic family.
export const faces = [
    ['日本語', "'日本語', monospace"],
    ['😀 Emoji', "'😀 Emoji', monospace"],
    ['\u0100gypt', "'\u0100gypt', monospace"],
    ['€uro Sans', "'€uro Sans', monospace"],
    // Latin-1 names, which the library writes itself.
    ['Café Grotesk', "'Café Grotesk', monospace"],
    ['OCR B', "'OCR B', monospace"],
    // Markup and CSS's own characters, with and without characters beyond Latin-1.
    ['a&b<c>"d', "'a&b<c>\"d', monospace"],
    ['a&b<c>"d 日', "'a&b<c>\"d 日', monospace"],
    ["O'Neil\\", "'O\\27 Neil\\5c ', monospace"],
    ["O'Neil\\ 日", "'O\\27 Neil\\5c  日', monospace"],
    ['tab\there\u0000日', "'tab here 日', monospace"],
    // A lone surrogate is no character XML carries.
    ['\ud800日', "' 日', monospace"],
];
