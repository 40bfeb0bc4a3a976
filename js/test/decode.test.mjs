// The package's SVG drawn to pixels by librsvg and read back by zbar, which
// is told the one symbology it should find.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { render } from '../index.js';
import { scratch, svgToPng, zbar } from './helpers.mjs';

// symbology, text, options, zbar's symbology (and any it needs beside it), what zbar reads.
const rows = [
    ['ean13', '4006381333931', {}, ['ean13'], '4006381333931'],
    ['ean8', '96385074', {}, ['ean8'], '96385074'],
    // zbar finds UPC-A and ISBN only through its EAN-13 reader.
    ['upca', '036000291452', {}, ['upca', 'ean13'], '036000291452'],
    ['upce', '01234565', {}, ['upce'], '01234565'],
    ['isbn', '3-16-148410-X', {}, ['isbn10', 'ean13'], '316148410X'],
    // zbar gives the add-on as a symbol of its own.
    ['ean13+5', '4006381333931 52495', {}, ['ean13', 'ean5'], '52495\n4006381333931'],
    ['ean13+2', '4006381333931 12', {}, ['ean13', 'ean2'], '12\n4006381333931'],
    ['itf', '12345670', {}, ['i25'], '12345670'],
    ['code39', 'CODE-39', {}, ['code39'], 'CODE-39'],
    ['code93', 'CODE-93', {}, ['code93'], 'CODE-93'],
    ['code128', 'Code 128', {}, ['code128'], 'Code 128'],
    ['codabar', 'A40156B', {}, ['codabar'], 'A40156B'],
    // The check digit appended: the bars carry it.
    ['ean13', '400638133393', { check: true }, ['ean13'], '4006381333931'],
    // Left to the library: an ISBN-13 written with hyphens is ISBN, read as
    // its 13 digits; a valid EAN-8 is EAN-8, not interleaved 2 of 5.
    [undefined, '978-3-16-148410-0', {}, ['isbn13', 'ean13'], '9783161484100'],
    [undefined, '979-10-90636-07-1', {}, ['isbn13', 'ean13'], '9791090636071'],
    [undefined, '12345670', {}, ['ean8', 'i25'], '12345670'],
    [undefined, 'Hello', {}, ['code128', 'code39'], 'Hello'],
    // Detected, turned, narrow, coloured, on a transparent ground, no text.
    [undefined, '4006381333931', { rotate: 90 }, ['ean13'], '4006381333931'],
    [undefined, 'Quillmark 0123456789', { rotate: 180, xdim: 0.25 }, ['code128'], 'Quillmark 0123456789'],
    ['itf', '0123456789', { rotate: 270, text: 'none', height: 10 }, ['i25'], '0123456789'],
    ['code128', 'ink', { color: '#1a237e', background: 'transparent', text: 'above' }, ['code128'], 'ink'],
    // Bars narrowed for ink spread, in CMYK black on an ink-free ground.
    ['ean13', '4006381333931', { barReduction: 0.05, color: 'cmyk(0,0,0,100)', background: 'cmyk(0,0,0,0)' }, ['ean13'], '4006381333931'],
];

test('the SVG read back by zbar is the text', (t) => {
    const dir = scratch(t);
    rows.forEach(([symbology, text, options, [reader, ...beside], expected], i) => {
        const svg = render(text, { symbology, font: 'Liberation Sans', ...options });
        const png = svgToPng(dir, `row${i}`, svg);
        assert.equal(zbar(png, reader, beside), expected, `row ${i}: ${symbology ?? 'detected'} ${JSON.stringify(text)} ${JSON.stringify(options)}`);
    });
});

test('a wrong x-dimension conversion shows: the SVG at 0.1 mm read at 254 dpi has one pixel a module', (t) => {
    // Drawn at exactly one pixel a module, the symbol reads only when each
    // module lands on its own pixel.
    const dir = scratch(t);
    const svg = render('4006381333931', { xdim: 0.1, text: 'none' });
    assert.equal(zbar(svgToPng(dir, 'fine', svg, 254), 'ean13'), '4006381333931');
});
