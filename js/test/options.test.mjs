// The options as the package checks their types before the library sees
// them: every option against the values callers get wrong, the same answer
// from render and from detect, null as an option left out, and the edges
// each option takes. Whether a symbol can be drawn so is the library's to
// say: an edge value may be refused, but only by an EncodeError.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { detect, EncodeError, render } from '../index.js';

const ean13 = '4006381333931';

// Each option, its kind, values at the edges of what it takes, and values
// just beyond them.
const options = [
    ['symbology', 'name', ['ean13', 'EAN-13', ''], ['aztec']],
    ['format', 'word', ['svg', 'bars'], ['png', 'SVG']],
    // Lengths as the program takes them: millimetres, or a string with its unit.
    ['xdim', 'length', [0.01, 10, '0.33mm', '3px', '2'], [0, -0.33, '1km', '0.33 mm']],
    ['height', 'length', [0.01, 300, '1in'], [0, '0mm']],
    ['quietZone', 'whole', [0, 1000, '5'], [-1, 1001, 2.5, 0.5, 'five']],
    ['rotate', 'angle', [0, 90, 180, 270], [45, -90, 360, 90.5]],
    ['text', 'word', ['default', 'none', 'below', 'above'], ['left', '']],
    ['color', 'colour', ['#000', '#0d47a180', 'cmyk(0,0,0,100)', 'red', 'navy'], ['cmyk(0,0,0,101)', 'none', 'transparent', '#12']],
    ['background', 'colour', ['transparent', 'none', '#ffffff', 'cmyk(0,0,0,0)'], ['#12345']],
    ['check', 'boolean', [false, true], [1, 0, 'yes', 'false']],
    ['font', 'face', ['', 'OCR B', '1'], []],
    ['textHeight', 'length', [0.01, 300, '2.75mm'], [0, '-1mm']],
    ['barReduction', 'length', [0, 0.05, '0.05mm'], [-0.001, '0mm']],
    ['quietMarks', 'boolean', [false, true], [1, 'yes']],
    ['spreadText', 'boolean', [false, true], [0, 'no']],
];

// Values of the wrong type or no finite number, and how a message names each.
const wrong = [
    [NaN, 'NaN'], [Infinity, 'Infinity'], [-Infinity, '-Infinity'], [2n, 'the BigInt 2n'],
    ['2', '"2"'], [{}, 'an object'], [[2], 'an array'], [() => 2, 'a function'],
];

// The error a kind of option gives for a value, and what its message says.
function expected(name, kind, value, named) {
    const numeric = ['length', 'whole', 'angle'].includes(kind);
    if (numeric && typeof value === 'number' && !Number.isFinite(value))
        return [RangeError, `${name} must be a finite number, not ${named}`];
    // A length or quiet zone of the right type is the library's to refuse.
    if ((kind === 'length' || kind === 'whole') && (typeof value === 'number' || typeof value === 'string')) return [RangeError, null];
    if (kind === 'length') return [TypeError, `${name} must be a number of millimetres or a length such as "0.33mm", not ${named}`];
    if (kind === 'whole') return [TypeError, `${name} must be a number, not ${named}`];
    if (numeric && typeof value !== 'number') return [TypeError, `${name} must be a number, not ${named}`];
    if (numeric) return [RangeError, null];
    if (kind === 'boolean') return [TypeError, `${name} must be true or false, not ${named}`];
    if (kind === 'name' && typeof value === 'string') return [TypeError, `no symbology is called ${named}; see symbologies()`];
    if (kind === 'name') return [TypeError, `symbology must be a name such as "ean13", not ${named}`];
    if (kind === 'colour' && typeof value === 'string') return [RangeError, null];
    if (kind === 'colour') return [TypeError, `${name} must be a string, not ${named}`];
    if (kind === 'word' && name === 'format') return [TypeError, `format must be "svg", "bars", "wmf" or "bmp", not ${named}`];
    if (kind === 'word') return [TypeError, `text must be "default", "none", "below" or "above", not ${named}`];
    if (kind === 'face') return [TypeError, `font must be a face name, not ${named}`];
    return [TypeError, null];
}

const calls = [['render', (options) => render(ean13, options)], ['detect', (options) => detect(ean13, options)]];

test('every option refuses NaN, Infinity, BigInts, strings, objects and values beyond its edges, naming itself', () => {
    for (const [name, kind, , beyond] of options) {
        // A string is a face, a length or a quiet zone's word: not wrong there.
        const cases = [...wrong.filter(([value]) => !['face', 'length', 'whole'].includes(kind) || typeof value !== 'string'),
            ...beyond.map((value) => [value, JSON.stringify(value)])];
        for (const [value, named] of cases) {
            const [type, message] = expected(name, kind, value, named);
            for (const [call, entry] of calls) {
                const label = `${call}: ${name}: ${named}`;
                assert.throws(() => entry({ [name]: value }), (e) => {
                    assert.equal(e.constructor, type, `${label}: ${e}`);
                    assert.ok(!(e instanceof EncodeError), label);
                    if (message !== null) assert.equal(e.message, message, label);
                    assert.ok(e.message.includes(name === 'symbology' ? 'symbology' : name), `${label}: ${e.message}`);
                    return true;
                }, label);
            }
        }
    }
});

test('every option takes the values at its edges: drawn, or refused by the library alone', () => {
    for (const [name, , edges] of options) {
        for (const value of edges) {
            const label = `${name}: ${JSON.stringify(value)}`;
            for (const [call, entry] of calls) {
                try {
                    const answer = entry({ [name]: value });
                    assert.ok(typeof answer === 'string' || typeof answer === 'object', `${call}: ${label}`);
                } catch (e) {
                    assert.ok(e instanceof EncodeError, `${call}: ${label}: ${e}`);
                }
            }
        }
    }
    // Measured where the library draws them: 1000 modules of 0.01 mm
    // blank before the first bar and after the last, 10000 micrometres.
    const picture = render(ean13, { xdim: 0.01, quietZone: 1000, text: 'none' });
    const width = Number(/viewBox="0 0 (\d+) /.exec(picture)[1]);
    const edges = [...picture.matchAll(/M(\d+) 0h(\d+)/g)].map(([, x, w]) => [Number(x), Number(x) + Number(w)]);
    assert.deepEqual([edges[0][0], width - edges.at(-1)[1]], [10000, 10000]);
});

test('an option given as null or undefined is the option left out', () => {
    for (const [name] of options) {
        for (const value of [null, undefined]) {
            const label = `${name}: ${value}`;
            assert.equal(render(ean13, { [name]: value }), render(ean13), label);
            assert.deepEqual(render(ean13, { [name]: value, format: 'bars' }), render(ean13, { format: 'bars' }), label);
            assert.equal(detect(ean13, { [name]: value }), 'ean13', label);
        }
    }
});

test('the options themselves: undefined and null are none, anything but an object a TypeError', () => {
    // 400638133393 is EAN-13 only with its check digit appended: the
    // options given are the ones used.
    for (const none of [undefined, null]) {
        assert.equal(detect(ean13, none), 'ean13');
        assert.equal(render(ean13, none), render(ean13));
        assert.equal(detect('400638133393', none), null);
    }
    assert.equal(detect('400638133393', { check: true }), 'ean13');
    for (const [options, named] of [['ean13', '"ean13"'], [13, '13'], [true, 'true'], [[], 'an array'], [2n, 'the BigInt 2n'], [() => ({}), 'a function']]) {
        for (const [call, entry] of calls) {
            assert.throws(() => entry(options), (e) => e.constructor === TypeError && e.message === `the options must be an object, not ${named}`,
                `${call}: ${named}`);
        }
    }
    for (const [call, entry] of calls) {
        assert.throws(() => entry({ xdimm: 1 }), (e) => e.constructor === TypeError && e.message === 'no option is called "xdimm"', call);
    }
});
