// QR Code from the package: the SVG read back by zbar, the options' effect
// on what it reads, the matrix of "bars" beside zint's dump, the refusals.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';

import { render, symbologies, EncodeError } from '../index.js';
import { scratch, svgToPng, zbar } from './helpers.mjs';

const URL = 'https://id.gs1.org/01/09506000134352/10/ABC123?17=261231';

test('QR Code as SVG reads back, UTF-8 too', (t) => {
    const dir = scratch(t);
    assert.equal(zbar(svgToPng(dir, 'url', render(URL, { symbology: 'qr', ecc: 'Q' })), 'qrcode'), URL);
    const text = 'Grüße 日本';
    // zbar writes UTF-8, which zbar() reads byte for byte.
    const read = Buffer.from(text, 'utf8').toString('latin1');
    assert.equal(zbar(svgToPng(dir, 'utf8', render(text, { symbology: 'qr', eci: 'utf8', rotate: 90 })), 'qrcode'), read);
});

test('"bars" gives the matrix zint draws', () => {
    const record = render('HELLO WORLD', { symbology: 'qr', ecc: 'Q', format: 'bars' });
    assert.equal(record.symbology, 'qr');
    assert.equal(record.quietLeft, 4);
    // zint dumps each row as hex bytes, the first module the highest bit.
    const dump = execFileSync('zint', ['-b', '58', '--secure=3', '--dump', '-d', 'HELLO WORLD'], { encoding: 'utf8' })
        .split('\n').filter((l) => l).map((l) => l.split(' ').map((h) => parseInt(h, 16).toString(2).padStart(8, '0')).join('').slice(0, 21));
    assert.deepEqual(record.matrix, dump);
    assert.deepEqual(render('12345670', { symbology: 'itf', format: 'bars' }).matrix, []);
    assert.equal(render('HELLO', { symbology: 'qr', symbolSize: 10, format: 'bars' }).matrix.length, 57);
});

test('refusals and the list', () => {
    assert.throws(() => render('123456789012345678901234567890', { symbology: 'qr', ecc: 'H', symbolSize: 1 }),
        (e) => e instanceof EncodeError && /version 1 at error correction level H/.test(e.reason));
    assert.throws(() => render('HELLO', { symbology: 'qr', ecc: 'X' }), TypeError);
    assert.ok(!symbologies().some(({ name }) => name === 'qr'));
    assert.deepEqual(symbologies({ twoDimensional: true }).map(({ name }) => name),
        ['qr', 'datamatrix', 'gs1-qr', 'gs1-datamatrix']);
});
