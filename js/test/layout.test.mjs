// The package writes and reads the library's records at offsets of its own
// (src/api.js); bind() checks each against the one the WebAssembly build
// reports (QuillmarkLayout) and refuses a library laid out otherwise,
// naming the field, before any call could write a field out of place.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import createQuillmark from '../dist/quillmark-wasm.mjs';
import { bind } from '../src/api.js';

const wasm = await createQuillmark();

// The instance with one entry of its reported layout moved.
function drifted(index, by) {
    return new Proxy(wasm, {
        get(target, key) {
            if (key !== '_QuillmarkLayout') return Reflect.get(target, key);
            return (i) => target._QuillmarkLayout(i) + (i === index ? by : 0);
        },
    });
}

test('the build as it is binds', () => {
    assert.equal(typeof bind(wasm).render, 'function');
});

test('a field, a record size or a count moved refuses to bind, naming it', () => {
    const rows = [
        [0, 4, /^quillmark: the size of BarParams is 308 in the library, this package knows 304$/],
        [2, 4, /^quillmark: BarParams\.lpszText is 8 in the library, this package knows 4$/],
        [9, -4, /^quillmark: the size of BarPictureOptions is 80 in the library, this package knows 84$/],
        [13, 4, /^quillmark: BarPictureOptions\.nTextHeight is 40/],
        [26, 4, /^quillmark: BarSymbol\.lpBars is 52/],
    ];
    for (const [index, by, message] of rows)
        assert.throws(() => bind(drifted(index, by)), (e) => message.test(e.message), `entry ${index}`);
    // One entry more than the package knows.
    const longer = new Proxy(wasm, {
        get: (target, key) => (key === '_QuillmarkLayout' ? (i) => (i < 100 ? Math.max(target._QuillmarkLayout(i), 0) : -1) : Reflect.get(target, key)),
    });
    assert.throws(() => bind(longer), /reports more of its layout than this package knows/);
    const none = new Proxy(wasm, { get: (target, key) => (key === '_QuillmarkLayout' ? undefined : Reflect.get(target, key)) });
    assert.throws(() => bind(none), /does not report its layout/);
});

// GS1's figures in the SVG's own geometry, micrometres exactly, with every
// default: the data bars' length, the long bars and their descent of 5
// modules, the quiet zones in modules, the digits' place a module off the
// bars (their ink 0.773 of the em above the baseline in OCR B), and UPC's
// outer digits at most four modules wide (OCR B's advance is 0.723 em),
// outside the bars. The same figures the plain stage measures from the
// pixels of every front end's pictures (tests/gallery/gs1_figures.sh).
test('the default SVG measures to GS1\'s figures', async () => {
    const { render } = await import('../index.js');
    const { parse } = await import('./helpers.mjs');
    const X = 330;
    const rows = [
        // name, text, quiet zones, long bars, data bars' length (µm), outer digits
        ['ean13', '4006381333931', [11, 7], 6, 22850, false],
        ['upca', '036000291452', [9, 9], 10, 22850, true],
        ['ean8', '96385074', [7, 7], 6, 18230, false],
        ['upce', '01234565', [9, 7], 5, 22850, true],
        ['gs1-128', '(01)09501101530003(17)261231(10)ABC123', [10, 10], 0, 31750, false],
    ];
    for (const [name, text, [left, right], long, length, outer] of rows) {
        const root = parse(render(text, { symbology: name }));
        const width = Number(root.getAttribute('viewBox').split(' ')[2]);
        const d = root.getElementsByTagName('path')[0].getAttribute('d');
        const bars = [...d.matchAll(/M(\d+) (\d+)h(\d+)v(\d+)/g)].map(([, x, y, w, h]) =>
            ({ left: +x, top: +y, right: +x + +w, bottom: +y + +h }));
        const dataBottom = Math.min(...bars.map((b) => b.bottom));
        const top = Math.min(...bars.map((b) => b.top));
        assert.equal(dataBottom - top, length, `${name}: the data bars' length`);
        const longBars = bars.filter((b) => b.bottom > dataBottom);
        assert.equal(longBars.length, long, `${name}: long bars`);
        for (const b of longBars) assert.equal(b.bottom - dataBottom, 5 * X, `${name}: the descent`);
        const first = Math.min(...bars.map((b) => b.left)), last = Math.max(...bars.map((b) => b.right));
        assert.deepEqual([first / X, (width - last) / X], [left, right], `${name}: quiet zones`);
        const group = root.getElementsByTagName('g')[0];
        const em = Number(group.getAttribute('font-size'));
        const texts = [...root.getElementsByTagName('text')].map((t) => {
            const [x, y] = t.getAttribute('transform').match(/translate\((\d+) (\d+)\)/).slice(1).map(Number);
            return { x, y: y + Number(t.getAttribute('y')), em: Number(t.getAttribute('font-size') ?? em) };
        });
        if (name === 'gs1-128') {
            // One line, its em's top a module below the bars (its baseline
            // 0.8 of the em further).
            assert.equal(texts.length, 1);
            assert.ok(Math.abs(texts[0].y - 0.8 * em - dataBottom - X) < 1.5, `${name}: the gap`);
            continue;
        }
        // The digits' ink a module off the bars, a unit's rounding allowed.
        for (const t of texts.filter((t) => t.em === em))
            assert.ok(Math.abs(t.y - Math.round(0.773 * em) - dataBottom - X) <= 2, `${name}: the gap ${t.y}`);
        const small = texts.filter((t) => t.em !== em);
        assert.equal(small.length, outer ? 2 : 0, `${name}: outer digits`);
        for (const t of small) {
            assert.ok(t.em * 0.723 <= 4 * X, `${name}: an outer digit ${t.em} wide`);
            assert.ok(t.x < first || t.x > last, `${name}: an outer digit inside the bars`);
        }
    }
});

// With no height given, the bars' data has the SVG's standard height: its
// data bars GS1's length.
test('the bars\' data has the standard height by default', async () => {
    const { render } = await import('../index.js');
    for (const [name, text, length] of [['ean13', '4006381333931', 22.85], ['gs1-128', '(01)09501101530003', 31.75],
        ['itf', '09501101530003', 31.75]]) {
        const record = render(text, { symbology: name, format: 'bars' });
        const svg = render(text, { symbology: name });
        const shortest = Math.min(...record.bars.map((b) => b.bottom - b.top));
        assert.ok(Math.abs(shortest - length) < 1e-9, `${name}: data bars ${shortest} mm`);
        // The SVG's height is the record's, in micrometres.
        assert.equal(Number(svg.match(/viewBox="0 0 \d+ (\d+)"/)[1]), Math.round(record.height * 1000), name);
    }
});
