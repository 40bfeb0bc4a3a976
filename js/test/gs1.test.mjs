// GS1's pair rules and GS1 Digital Link from JavaScript: the library's
// sentences word for word, as the program says them, a missing requisite a
// warning or, strict, an EncodeError.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { test } from 'node:test';

import { EncodeError, fromDigitalLink, gs1Check, render, toDigitalLink } from '../index.js';

const SSCC_LABEL = ['(00)095011010000000018', '(02)09501101530003(37)12', '(10)ABC(15)261231'];
// One label a row: its strings and the requisite they lack ('' none).
const LABELS = [
    [SSCC_LABEL, ''],
    [['(02)09501101530003'], 'GS1 (02): needs (37) beside it on the item'],
    [SSCC_LABEL.slice(1), 'GS1 (37): needs (00) beside it on the item'],
];

// The warnings a call emits, by Node's process warnings.
function warningsOf(call) {
    const seen = [];
    const emit = process.emitWarning;
    process.emitWarning = (message, name) => seen.push(`${name}: ${message}`);
    try {
        call();
    } finally {
        process.emitWarning = emit;
    }
    return seen;
}

const refused = (reason) => (e) => {
    assert.ok(e instanceof EncodeError, String(e));
    assert.equal(e.code, 'refused');
    assert.equal(e.reason, reason);
    return true;
};

test('requisites warn, or with strict refuse', () => {
    for (const [strings, missing] of LABELS) {
        assert.deepEqual(warningsOf(() => gs1Check(...strings)), missing ? [`Gs1Warning: ${missing}`] : []);
        if (missing) assert.throws(() => gs1Check(...strings, { strict: true }), refused(missing));
        else assert.equal(gs1Check(...strings, { strict: true }), undefined);
    }
    assert.throws(() => gs1Check('(00)095011010000000018(420)12345', '(421)2761234'), refused('GS1 (420): may not be used with (421)'));
    assert.throws(() => gs1Check('(01)09501101530003', { strict: 'yes' }), TypeError);
    assert.throws(() => gs1Check('(01)09501101530003', { strictly: true }), TypeError);
});

test('render warns of a missing requisite, and with gs1Strict refuses it', () => {
    assert.deepEqual(warningsOf(() => render('(02)09501101530003')), ['Gs1Warning: GS1 (02): needs (37) beside it on the item']);
    for (const format of ['svg', 'bars'])
        assert.throws(() => render('(02)09501101530003', { gs1Strict: true, format }), refused('GS1 (02): needs (37) beside it on the item'));
    assert.deepEqual(warningsOf(() => render('(01)09501101530003(10)ABC', { gs1Strict: true })), []);
    assert.throws(() => render('(420)12345(421)2761234', { symbology: 'gs1-128' }), refused('GS1 (420): may not be used with (421)'));
    assert.throws(() => render('(01)09501101530003', { gs1Strict: 1 }), TypeError);
});

const LINKS = [
    ['(01)09506000134352(10)ABC123(17)261231', undefined, 'https://id.gs1.org/01/09506000134352/10/ABC123?17=261231'],
    ['(01)09506000134352(21)A/B', 'https://example.com/p/', 'https://example.com/p/01/09506000134352/21/A%2FB'],
];

test('Digital Link both ways, and its refusals', () => {
    for (const [elements, domain, uri] of LINKS) {
        assert.equal(toDigitalLink(elements, { domain }), uri);
        assert.equal(fromDigitalLink(uri), elements);
    }
    assert.throws(() => fromDigitalLink('https://id.gs1.org/01/09506000134352?17=261331'), refused('GS1 (17): 261331 is not a date (YYMMDD)'));
    assert.throws(() => toDigitalLink('(10)ABC'), refused('GS1 Digital Link: the element string holds no primary key, such as (01), (00) or (414)'));
    assert.throws(() => toDigitalLink(7), TypeError);
});

test('the program says the same', { skip: !process.env.QUILLMARK_PROGRAM && 'the program is not built' }, () => {
    const program = process.env.QUILLMARK_PROGRAM;
    for (const [strings, missing] of LABELS) {
        const run = spawnSync(program, ['--gs1-check', ...strings], { encoding: 'utf8' });
        assert.equal(run.status, 0);
        assert.equal(run.stderr, missing ? `quillmark: warning: ${missing}\n` : '');
    }
    for (const [elements, domain, uri] of LINKS) {
        const args = ['--to-digital-link', elements, ...(domain ? ['--domain', domain] : [])];
        assert.equal(execFileSync(program, args, { encoding: 'utf8' }), `${uri}\n`);
    }
});
