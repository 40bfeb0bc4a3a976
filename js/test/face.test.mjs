// The face the font option names, as the SVG's reader finds it: the
// document parsed by xmldom, its font-family attribute read, whatever
// characters the name has. (page.test.mjs has Chromium read the same
// attribute as CSS.)
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { render } from '../index.js';
import { faces, parse } from './helpers.mjs';

const family = (root) => root.getElementsByTagName('g')[0].getAttribute('font-family');
const texts = (root) => [...root.getElementsByTagName('text')].map((e) => e.textContent).join('');

test('the font option names its face in the SVG, read back as given', () => {
    for (const [font, expected] of faces) {
        const root = parse(render('Code 128', { symbology: 'code128', font }));
        assert.equal(family(root), expected, JSON.stringify(font));
        assert.equal(texts(root), 'Code 128', JSON.stringify(font));
    }
    // Left out, the library's own: OCR B for EAN's digits, else monospace.
    assert.equal(family(parse(render('4006381333931'))), "'OCR B', monospace");
    assert.equal(family(parse(render('Code 128', { symbology: 'code128' }))), 'monospace');
});

test('a face beyond Latin-1 changes only the face: the bars, the texts and no text alike', () => {
    for (const [text, symbology] of [['4006381333931', 'ean13'], ['QuillmarkFaceStandIn', 'code128']]) {
        const plain = render(text, { symbology, font: 'OCR B' });
        const named = render(text, { symbology, font: '日本語' });
        assert.equal(named, plain.replace("font-family=\"&apos;OCR B&apos;", "font-family=\"&apos;日本語&apos;"), text);
        assert.equal(texts(parse(named)), text);
    }
    const none = parse(render('Code', { symbology: 'code128', font: '日本語', text: 'none' }));
    assert.equal(none.getElementsByTagName('g').length, 0);
    assert.equal(render('Code', { symbology: 'code128', font: '日本語', text: 'none' }), render('Code', { symbology: 'code128', text: 'none' }));
});
