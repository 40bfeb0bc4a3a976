// bwip-js's labels of the README's side-by-side (tools/side_by_side.mjs),
// read back by zbar told each one's symbology, and measured: the same
// module as quillmark's and zint's (four pixels), and the figures printed
// beside the plain stage's measures of those (tests/gallery/side_by_side.sh).
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { drawBwip, labels, measure } from '../tools/side_by_side.mjs';
import { scratch, zbar } from './helpers.mjs';

test('bwip-js draws the side-by-side labels that zbar reads, four pixels a module', async (t) => {
    const dir = scratch(t);
    const all = labels();
    assert.equal(all.length, 5);
    for (const label of all) {
        const png = await drawBwip(label);
        const file = join(dir, `${label.name}-bwip-js.png`);
        writeFileSync(file, png);
        const [first, ...others] = label.zbar;
        assert.equal(zbar(file, first, others).split('\n').join(' '), label.reading, label.name);
        const m = measure(png);
        t.diagnostic(`${label.name}: ${m.width}x${m.height} pixels, module ${m.module}, ` +
                     `${m.bars} bars ${m.barHeight} high`);
        assert.equal(m.module, 4, label.name);
    }
});

// The measure itself, on a picture of known sizes: a Code 128 of one
// character without its text, 8 mm high in bwip-js's units.
test('the measure finds the module and the bars\' height', async () => {
    const bwipjs = (await import('bwip-js')).default;
    const png = await bwipjs.toBuffer({ bcid: 'code128', text: 'A', scale: 4, height: 8,
                                        backgroundcolor: 'FFFFFF' });
    const m = measure(png);
    assert.equal(m.module, 4);
    // bwip-js's height is in millimetres at 72 dpi times the scale.
    assert.ok(Math.abs(m.barHeight - Math.round(8 / 25.4 * 72 * 4)) <= 1, `${m.barHeight}`);
});
