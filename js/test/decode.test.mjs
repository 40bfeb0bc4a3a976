// The package's SVG drawn to pixels by librsvg and read back by zbar, which
// is told the one symbology it should find.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { render } from '../index.js';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { scratch, svgToPng, wmfToPng, zbar } from './helpers.mjs';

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

test('the WMF drawn by libwmf and the BMP without text read back by zbar are the text', (t) => {
    const dir = scratch(t);
    rows.forEach(([symbology, text, options, [reader, ...beside], expected], i) => {
        const shown = `row ${i}: ${symbology ?? 'detected'} ${JSON.stringify(text)} ${JSON.stringify(options)}`;
        const wmf = render(text, { symbology, font: 'Liberation Sans', ...options, format: 'wmf' });
        assert.ok(wmf instanceof Uint8Array, shown);
        assert.equal(zbar(wmfToPng(dir, `wmf${i}`, wmf), reader, beside), expected, `${shown} as WMF`);
        // An ISBN's line and an add-on's digits stay without the text,
        // which this build cannot draw on a raster.
        const keepsText = /^isbn|\+/.test(symbology ?? '') || /^97[89]-/.test(text);
        if (keepsText) {
            assert.throws(() => render(text, { symbology, ...options, text: 'none', format: 'bmp' }),
                { name: 'EncodeError', code: 'resource', message: /has no fonts for its text/ }, shown);
            return;
        }
        const bmp = render(text, { symbology, ...options, text: 'none', format: 'bmp' });
        const file = join(dir, `bmp${i}.bmp`);
        writeFileSync(file, bmp);
        assert.equal(zbar(file, reader, beside), expected, `${shown} as BMP`);
    });
});

test('a WMF names its face and states its units; a BMP with text is refused here, not drawn without it', () => {
    const wmf = render('Hello', { font: 'No Such Face', format: 'wmf' });
    const view = new DataView(wmf.buffer, wmf.byteOffset, wmf.byteLength);
    assert.equal(view.getUint32(0, true), 0x9ac6cdd7);
    assert.equal(view.getUint16(14, true), 2540);
    assert.ok(Buffer.from(wmf).includes('No Such Face\0'));
    assert.throws(() => render('Hello', { format: 'bmp' }), { name: 'EncodeError', code: 'resource', message: /give text: "none"/ });
    assert.throws(() => render('Hello', { font: '日本語', format: 'wmf' }), RangeError);
    const bmp = render('Hello', { text: 'none', format: 'bmp' });
    assert.equal(String.fromCharCode(bmp[0], bmp[1]), 'BM');
    // 300 dpi, in pixels per metre.
    assert.equal(new DataView(bmp.buffer, bmp.byteOffset).getUint32(38, true), 11811);
});
