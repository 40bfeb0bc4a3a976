// The package's calls: every symbology, the options as they show in the
// SVG and the symbol's data, and every error.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import createQuillmark from '../dist/quillmark-wasm.mjs';
import { detect, EncodeError, render, symbologies } from '../index.js';
import { bind } from '../src/api.js';
import { parse } from './helpers.mjs';

// A text each symbology takes.
const samples = {
    ean13: '4006381333931', ean8: '96385074', ean5: '52495', ean2: '12', upca: '036000291452',
    upce: '01234565', isbn: '3-16-148410-X', 'ean13+5': '4006381333931 52495',
    'ean13+2': '4006381333931 12', 'upca+5': '036000291452 52495', 'upca+2': '036000291452 12',
    'ean8+5': '96385074 52495', 'ean8+2': '96385074 12', 'upce+5': '01234565 52495',
    'upce+2': '01234565 12', 'isbn+5': '3-16-148410-X 52495', itf: '12345670',
    '2of5-industrial': '12345670', '2of5-matrix': '12345670', leitcode: '21348075016401',
    identcode: '563102430313', code39: 'CODE-39', 'code39-ext': 'Code 39 ext',
    pzn: 'PZN-1234562', code93: 'CODE-93', 'code93-ext': 'Code 93 ext', code128: 'Code 128',
    'gs1-128': '(01)09501101530003', codabar: 'A40156B', code11: '123-45', msi: '1234567',
    telepen: 'Telepen', postnet: '12345', rm4scc: 'SN34RD1A',
};

const mm = (length) => {
    assert.match(length, /^\d+(\.\d+)?mm$/);
    return parseFloat(length);
};

test('symbologies: the short names and the library\'s English titles', () => {
    const titles = Object.fromEntries(symbologies().map(({ name, title }) => [name, title]));
    assert.equal(titles.ean13, 'EAN-13');
    assert.equal(titles.itf, 'Interleaved 2 of 5');
    assert.equal(titles['ean13+5'], 'EAN-13 with a 5-digit add-on');
    assert.equal(titles['code39-ext'], 'Code 39 extended');
    assert.equal(symbologies()[0].name, 'ean13');
});

test('every symbology renders as SVG and as data', () => {
    const list = symbologies();
    assert.equal(list.length, 34);
    assert.equal(new Set(list.map((s) => s.name)).size, 34);
    for (const { name, title } of list) {
        assert.ok(title.length > 0, name);
        const text = samples[name];
        assert.ok(text, `no sample for ${name}`);
        const root = parse(render(text, { symbology: name }));
        assert.equal(root.tagName, 'svg', name);
        assert.ok(root.getElementsByTagName('path')[0].getAttribute('d').length > 0, name);
        const record = render(text, { symbology: name, format: 'bars' });
        assert.equal(record.symbology, name);
        assert.ok(record.bars.length > 0 && record.modules > 0, name);
        for (const b of record.bars) {
            assert.ok(b.left < b.right && b.right <= record.modules, `${name}: bar ${JSON.stringify(b)}`);
            assert.ok(b.top >= 0 && b.top < b.bottom && b.bottom <= record.height, `${name}: bar ${JSON.stringify(b)}`);
        }
    }
});

// Without a symbology, the library's choice (BarDetect). The expected
// values are the standards' check digits: 4006381333931 and 036000291452
// are right, so their neighbours are wrong, and 400638133393 as a UPC-A
// sums to 80 before its check digit, which is therefore 0.
test('detect names what render draws: the library\'s choice', () => {
    const rows = [
        ['4006381333931', {}, 'ean13'],
        ['4006381333931 52495', {}, 'ean13+5'],
        ['036000291452', {}, 'upca'],
        ['400638133393', { check: true }, 'ean13'],
        // A valid EAN-8 is EAN-8 before it is interleaved 2 of 5.
        ['12345670', {}, 'ean8'],
        // An ISBN-13 written as one is ISBN; its digits alone are EAN-13.
        ['978-3-16-148410-0', {}, 'isbn'],
        ['9783161484100', {}, 'ean13'],
        ['3-16-148410-X', {}, 'isbn'],
        ['123456', {}, 'itf'],
        // The add-ons alone only by name.
        ['52495', {}, 'code39'],
        ['CODE-39', {}, 'code39'],
        ['Hello', {}, 'code128'],
        ['Hello!', {}, 'code128'],
    ];
    for (const [text, options, expected] of rows) {
        assert.equal(detect(text, options), expected, JSON.stringify(text));
        assert.equal(render(text, { ...options, format: 'bars' }).symbology, expected, JSON.stringify(text));
    }
});

test('a retail number with a wrong check digit is refused with the library\'s sentence', () => {
    const rows = [
        ['4006381333932', "EAN-13: the check digit '2' is wrong, the right one is '1'"],
        ['036000291453', "UPC-A: the check digit '3' is wrong, the right one is '2'"],
        ['400638133393', "UPC-A: the check digit '3' is wrong, the right one is '0'"],
        ['12345678', "EAN-8: the check digit '8' is wrong, the right one is '0'"],
        ['4006381333932 12', "EAN-13: the check digit '2' is wrong, the right one is '1'"],
        ['\u00ff\u00fe', /^none of EAN\/UPC, .* accepts the text: Code 128 cannot encode byte 0xFF \(character 1\)$/],
    ];
    for (const [text, reason] of rows) {
        assert.equal(detect(text), null, JSON.stringify(text));
        for (const format of ['svg', 'bars']) {
            assert.throws(() => render(text, { format }), (e) => {
                assert.ok(e instanceof EncodeError, JSON.stringify(text));
                assert.equal(e.code, 'refused');
                if (typeof reason === 'string') assert.equal(e.reason, reason);
                else assert.match(e.reason, reason);
                assert.equal(e.message, e.reason);
                return true;
            }, JSON.stringify(text));
        }
    }
    // Named, the same digits are drawn by the symbology asked for.
    assert.equal(render('4006381333932', { symbology: 'code128', format: 'bars' }).symbology, 'code128');
});

test('an empty text is refused with the library\'s sentence, not drawn as an empty symbol', () => {
    const reason = 'the text is empty: a symbol encodes at least one character';
    assert.equal(detect(''), null);
    for (const symbology of [undefined, 'itf', 'code39']) {
        for (const format of ['svg', 'bars']) {
            assert.throws(() => render('', { symbology, format }), (e) => e instanceof EncodeError &&
                e.code === 'refused' && e.reason === reason, `${symbology} ${format}`);
        }
    }
});

test('size: x-dimension, height, quiet zones and rotation in millimetres', () => {
    const record = render('4006381333931', { format: 'bars' });
    // EAN-13: 95 modules and the 11 blank modules the row leaves before its
    // bars for the first digit (ISO/IEC 15420 quiet zones 11 and 7).
    assert.deepEqual([record.modules, record.leadingBlank, record.trailingBlank, record.quietLeft, record.quietRight], [106, 11, 0, 11, 7]);
    const rows = [
        // options, modules along, millimetres across
        [{ height: 20 }, 106 + 7, 20],
        [{ xdim: 0.5, height: 20 }, 106 + 7, 20],
        [{ xdim: 0.25, height: 12.5 }, 106 + 7, 12.5],
        // Left out, the height is GS1's: bars of 22.85 mm at 0.33 mm, in
        // proportion at other modules.
        [{ text: 'none' }, 106 + 7, 22.85],
        [{ text: 'none', xdim: 0.66 }, 106 + 7, 45.7],
        // The row's own blank stays; a quiet zone goes beyond it.
        [{ quietZone: 0, height: 20 }, 106, 20],
        [{ quietZone: 20, height: 20 }, 106 + 9 + 20, 20],
        [{ rotate: 90, xdim: 0.4, height: 20 }, 106 + 7, 20],
        [{ rotate: 270, quietZone: 0, text: 'none' }, 106, 22.85],
        [{ rotate: 180, height: 20 }, 106 + 7, 20],
    ];
    for (const [options, along, across] of rows) {
        const root = parse(render('4006381333931', options));
        const xdim = options.xdim ?? 0.33;
        const turned = options.rotate === 90 || options.rotate === 270;
        const [w, h] = [mm(root.getAttribute('width')), mm(root.getAttribute('height'))];
        const label = JSON.stringify(options);
        assert.ok(Math.abs((turned ? h : w) - along * xdim) < 1e-3, `${label}: ${w} x ${h} mm`);
        assert.ok(Math.abs((turned ? w : h) - across) < 1e-3, `${label}: ${w} x ${h} mm`);
    }
});

test('exact sizes, bar reduction and CMYK colours in the SVG', () => {
    // The bars' widths in the path, micrometres: whole numbers of 0.33 mm,
    // and each 50 less with barReduction 0.05.
    const widths = (svg) => [...svg.matchAll(/h(\d+)v/g)].map((m) => Number(m[1]));
    const svg = render('4006381333931', { xdim: 0.33, text: 'none' });
    // GS1's height of the bars at 0.33 mm, the text left out.
    assert.match(svg, /width="37\.2900mm" height="22\.8500mm" viewBox="0 0 37290 22850"/);
    assert.equal(widths(svg).length, 30);
    assert.ok(widths(svg).every((w) => w % 330 === 0), widths(svg).join(' '));
    assert.deepEqual(widths(render('4006381333931', { text: 'none', barReduction: 0.05 })), widths(svg).map((w) => w - 50));
    // 0.333 mm is 333 micrometres, not rounded to a grid.
    assert.ok(widths(render('4006381333931', { xdim: 0.333 })).every((w) => w % 333 === 0));
    // A CMYK colour as its likeness: 100 % cyan at 50 % black is #008080.
    const cmyk = render('4006381333931', { color: 'cmyk(100,0,0,50)', background: 'CMYK(0, 0, 20, 0)' });
    assert.match(cmyk, /<path fill="#008080"/);
    assert.match(cmyk, /<rect [^>]*fill="#ffffcc"/);
});

test('text, colours, face and the check characters show in the SVG and the data', () => {
    // The texts of a picture, one character each, joined.
    const texts = (svg) => [...parse(svg).getElementsByTagName('text')].map((e) => e.textContent).join('');
    assert.equal(texts(render('4006381333931')), '4006381333931');
    assert.equal(texts(render('4006381333931', { text: 'none' })), '');
    assert.equal(texts(render('400638133393', { symbology: 'ean13', check: true })), '4006381333931');
    // Code 39's check character goes in the bars only.
    const code39 = render('ABC', { symbology: 'code39', check: true, format: 'bars' });
    assert.equal(code39.texts.map((x) => x.text).join(''), 'ABC');
    assert.ok(code39.modules > render('ABC', { symbology: 'code39', format: 'bars' }).modules);

    const sides = (options) => render('Code 128', { format: 'bars', ...options }).texts.map((x) => [x.side, x.anchor]);
    assert.deepEqual(new Set(sides({}).map(String)), new Set(['below,bottom']));
    assert.deepEqual(new Set(sides({ text: 'above' }).map(String)), new Set(['above,top']));
    const parts = render('4006381333931 12', { format: 'bars' }).texts.map((x) => x.part);
    assert.deepEqual(parts, [...Array(13).fill('main'), 'addon', 'addon']);
    const below = render('Code 128', { format: 'bars', height: 10, textHeight: 2 });
    assert.equal(below.textHeight, 2);
    assert.ok(Math.max(...below.bars.map((b) => b.bottom)) <= 8);

    const root = parse(render('Code 128', { color: '#c00', background: '#00ff0080', font: 'OCR B' }));
    assert.equal(root.getElementsByTagName('path')[0].getAttribute('fill'), '#cc0000');
    const ground = root.getElementsByTagName('rect')[0];
    assert.equal(ground.getAttribute('fill'), '#00ff00');
    assert.equal(ground.getAttribute('fill-opacity'), '0.5020');
    assert.equal(root.getElementsByTagName('g')[0].getAttribute('font-family'), "'OCR B', monospace");
    assert.equal(parse(render('Code 128', { background: 'transparent' })).getElementsByTagName('rect').length, 0);
    assert.equal(parse(render('Code 128')).getElementsByTagName('g')[0].getAttribute('font-family'), 'monospace');
    // Markup in the text arrives as text.
    assert.equal(texts(render('<a&b>', { symbology: 'code128' })), '<a&b>');
});

test('quiet-zone marks, the centred line and the spread text in the SVG', () => {
    const texts = (svg) => [...parse(svg).getElementsByTagName('text')].map((e) => e.textContent);
    assert.deepEqual(texts(render('4006381333931', { quietMarks: true })).slice(-1), ['>']);
    assert.ok(!texts(render('4006381333931')).includes('>'));
    const ean8 = texts(render('96385074', { quietMarks: true }));
    assert.ok(ean8.includes('<') && ean8.includes('>'), ean8.join(' '));
    assert.equal(parse(render('4006381333931')).getElementsByTagName('g')[0].getAttribute('font-family'), "'OCR B', monospace");
    assert.deepEqual(texts(render('CODE', { symbology: 'code128' })), ['CODE']);
    assert.deepEqual(texts(render('CODE', { symbology: 'code128', spreadText: true })), ['C', 'O', 'D', 'E']);
    assert.throws(() => render('CODE', { quietMarks: 1 }), (e) => e instanceof TypeError && /quietMarks/.test(e.message));
    assert.throws(() => render('CODE', { spreadText: 'yes' }), (e) => e instanceof TypeError && /spreadText/.test(e.message));
});

test('refusals are EncodeErrors carrying the library\'s reason', () => {
    const rows = [
        ['4006381333932', { symbology: 'ean13' }, /EAN-13: the check digit '2' is wrong, the right one is '1'/],
        ['40063813339', { symbology: 'ean13' }, /EAN-13 takes/],
        ['code39', { symbology: 'code39' }, /cannot encode 'c' \(character 1\)/],
        ['1234567', { symbology: 'itf' }, /.+/],
        ['X'.repeat(255), {}, /255/],
        // Latin-1 arrives as its byte.
        ['caf\u00e9', { symbology: 'code128' }, /cannot encode byte 0xE9 \(character 4\)/],
        ['\u00ff\u00fe', {}, /^none of EAN\/UPC, .* accepts the text: Code 128 cannot encode byte 0xFF \(character 1\)$/],
        // The text's own characters the library never sees.
        ['caf\u00e9 \u20ac', { symbology: 'code128' }, /character 6 \(U\+20AC\)/],
        ['a\u0000b', {}, /character 2 \(U\+0000\)/],
        // Taken, but no room left for the text.
        ['Code 128', { height: 1, textHeight: 2 }, /height leaves no room for the text/],
    ];
    for (const [text, options, reason] of rows) {
        for (const format of ['svg', 'bars']) {
            const label = `${JSON.stringify(text)} ${JSON.stringify(options)} ${format}`;
            assert.throws(() => render(text, { ...options, format }), (e) => {
                assert.ok(e instanceof EncodeError, `${JSON.stringify(text)}: ${e}`);
                assert.equal(e.code, 'refused');
                assert.equal(e.reason, e.message);
                assert.match(e.reason, reason);
                return true;
            }, label);
        }
    }
    // Beyond the picture's limits: a bar reduction that leaves the
    // narrowest bar nothing. (At 268 m a side no length of the options
    // reaches the SVG's own limits.)
    assert.throws(() => render('4006381333931', { barReduction: 0.33 }), (e) => e instanceof EncodeError && e.code === 'options');
    assert.equal(typeof render('x'.repeat(60), { xdim: 5 }), 'string');
});

test('pictures no scanner could read throw the library\'s sentence, as the program and Python give it', () => {
    const rows = [
        [{ color: '#ffffff' }, 'the bars and the ground are too alike for a scanner: their reflectances, 100% and 100%, differ by 0%, and a symbol needs 20% or more'],
        [{ color: '#fff', background: '#fff' }, 'the bars and the ground are too alike for a scanner: their reflectances, 100% and 100%, differ by 0%, and a symbol needs 20% or more'],
        [{ color: '#e8e8e8' }, 'the bars and the ground are too alike for a scanner: their reflectances, 80% and 100%, differ by 19%, and a symbol needs 20% or more'],
        [{ color: '#ffffff', background: 'transparent' }, 'the bars and the ground are too alike for a scanner: their reflectances, 100% and 100%, differ by 0% (laid over white where translucent), and a symbol needs 20% or more'],
        // Black at 20 of 255 over white is 235 grey; at 30 it is drawn.
        [{ color: '#00000014' }, 'the bars and the ground are too alike for a scanner: their reflectances, 83% and 100%, differ by 16% (laid over white where translucent), and a symbol needs 20% or more'],
        [{ color: 'cmyk(0,0,0,0)' }, 'the bars and the ground are too alike for a scanner: their reflectances, 100% and 100%, differ by 0%, and a symbol needs 20% or more'],
        [{ textHeight: 0.1 }, 'a text 0.10 mm high is too small to read: it needs 0.50 mm or more, or none at all'],
        [{ textHeight: 0.49 }, 'a text 0.49 mm high is too small to read: it needs 0.50 mm or more, or none at all'],
    ];
    for (const [options, sentence] of rows) {
        assert.throws(() => render('4006381333931', options), (e) => {
            assert.ok(e instanceof EncodeError, `${JSON.stringify(options)}: ${e}`);
            assert.equal(e.code, 'options');
            assert.equal(e.message, sentence);
            return true;
        }, JSON.stringify(options));
    }
    // Just inside the rules: 231 grey on white (20.1%), light bars on a
    // dark ground, half a millimetre of text, no text at all.
    for (const options of [{ color: '#e7e7e7' }, { color: '#0000001e' }, { color: '#ffffff', background: '#000000' }, { textHeight: 0.5 }, { textHeight: 0.01, text: 'none' }])
        assert.match(render('4006381333931', options), /^<\?xml/, JSON.stringify(options));
    // The bars as data are no picture: nothing to judge.
    assert.equal(typeof render('4006381333931', { color: '#ffffff', format: 'bars' }), 'object');
});

test('a length that rounds to no unit of the library is refused, naming the unit', () => {
    const rows = [
        [{ barReduction: 0.0004 }, 'barReduction 0.0004mm rounds to 0 micrometres, the unit SVG, EPS and PDF take it in; give at least 0.0005mm'],
        [{ height: '0.004mm' }, 'height 0.004mm rounds to 0 hundredths of a millimetre, the unit SVG, EPS and PDF take it in; give at least 0.005mm'],
    ];
    for (const [options, message] of rows)
        assert.throws(() => render('4006381333931', options), (e) => e instanceof RangeError && e.message === message, JSON.stringify(options));
    // One micrometre narrows every bar by one.
    const widths = (svg) => [...svg.matchAll(/h(\d+)v/g)].map((m) => Number(m[1]));
    assert.deepEqual(widths(render('4006381333931', { text: 'none', barReduction: 0.001 })), widths(render('4006381333931', { text: 'none' })).map((w) => w - 1));
});

test('malformed arguments are TypeErrors and RangeErrors before the library is called', () => {
    const rows = [
        [42, {}, TypeError, /text must be a string/],
        ['1', { symbology: 'aztec' }, TypeError, /no symbology is called "aztec"/],
        ['1', { symbology: 13 }, TypeError, /symbology must be a name/],
        ['1', { format: 'png' }, TypeError, /format must be/],
        ['1', { rotate: 45 }, RangeError, /rotate must be/],
        ['1', { xdim: 0 }, RangeError, /xdim must be greater than 0/],
        ['1', { xdim: {} }, TypeError, /xdim must be a number of millimetres or a length such as "0.33mm", not an object/],
        ['1', { xdim: '1km' }, RangeError, /xdim: unknown unit "km"/],
        ['1', { height: NaN }, RangeError, /height/],
        ['1', { quietZone: -1 }, RangeError, /quietZone/],
        ['1', { textHeight: 0 }, RangeError, /textHeight/],
        ['1', { text: 'left' }, TypeError, /text must be/],
        ['1', { color: 'bluish' }, RangeError, /color takes #RGB, #RRGGBB, #RRGGBBAA/],
        ['1', { color: 'none' }, RangeError, /color takes #RGB/],
        ['1', { color: 0 }, TypeError, /color must be a string/],
        ['1', { background: '#12345' }, RangeError, /background takes .* or none, not "#12345"/],
        ['1', { font: 7 }, TypeError, /font must be/],
        ['1', { color: 'cmyk(0,0,0)' }, RangeError, /color takes cmyk\(C,M,Y,K\)/],
        ['1', { background: 'cmyk(0,0,0,101)' }, RangeError, /background takes cmyk/],
        ['1', { barReduction: -0.01 }, RangeError, /barReduction must be greater than 0/],
        ['1', { xdimm: 1 }, TypeError, /no option is called "xdimm"/],
        ['1', 'ean13', TypeError, /options must be an object/],
    ];
    for (const [text, options, type, message] of rows) {
        assert.throws(() => render(text, options), (e) => e instanceof type && !(e instanceof EncodeError) && message.test(e.message), JSON.stringify(options));
    }
    // Names as the library knows them, in any case.
    assert.equal(render('4006381333931', { symbology: 'EAN-13', format: 'bars' }).symbology, 'ean13');
});

test('nothing is left behind in the library\'s memory, drawn or refused', async () => {
    // An instance of its own, whose memory starts at 16 MiB: 20 000 calls
    // leaving even a few hundred bytes each would make it grow.
    const wasm = await createQuillmark();
    const own = bind(wasm);
    const start = wasm.HEAPU8.length;
    const long = 'Quillmark 0123456789 '.repeat(3);
    for (let i = 0; i < 5000; ++i) {
        own.render(long);
        own.render(long, { format: 'bars', font: 'OCR B' });
        assert.throws(() => own.render('4006381333932', { symbology: 'ean13' }), EncodeError);
        assert.throws(() => own.render('\u00ff'), EncodeError);
    }
    assert.equal(wasm.HEAPU8.length, start);
});

test('GS1 element strings are GS1-128: the line under the bars, the data without brackets', () => {
    const texts = (svg) => [...parse(svg).getElementsByTagName('text')].map((e) => e.textContent);
    const elements = '(01)09501101530003(17)261231(10)ABC123';
    assert.deepEqual(texts(render(elements, { symbology: 'gs1-128' })), ['(01) 09501101530003 (17) 261231 (10) ABC123']);
    assert.equal(render(elements), render(elements, { symbology: 'gs1-128' }));
    // The symbol of the data: as many modules as the data drawn as EAN 128.
    const bars = render(elements, { symbology: 'gs1-128', format: 'bars' });
    assert.deepEqual(bars.texts.map((t) => t.text), ['(01) 09501101530003 (17) 261231 (10) ABC123']);
    assert.ok(bars.modules < render(elements, { symbology: 'code128', format: 'bars' }).modules);
    assert.throws(() => render('(01)09501101530004', { symbology: 'gs1-128' }),
        (e) => e instanceof EncodeError && /\(01\)/.test(e.reason));
});
