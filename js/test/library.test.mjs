// The package holds no rule of its own about texts: what detect and render
// answer is what the library answers when called directly, its exports
// given the text's bytes in an instance of their own (BarDetect without a
// symbology, BarWhyRefused with one), the empty text included.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import createQuillmark from '../dist/quillmark-wasm.mjs';
import { detect, EncodeError, render, symbologies } from '../index.js';

const wasm = await createQuillmark();

function cString(ptr) {
    let end = ptr;
    while (wasm.HEAPU8[end] !== 0) ++end;
    return String.fromCharCode(...wasm.HEAPU8.subarray(ptr, end));
}

// The library's own answer for a Latin-1 text: BarDetect's type and reason,
// or with a type BarWhyRefused's sentence (null when it takes the text).
function library(text, type) {
    const block = wasm._malloc(text.length + 1 + 1024);
    try {
        wasm.HEAPU8.set([...text].map((c) => c.charCodeAt(0)).concat(0), block);
        const buffer = block + text.length + 1;
        wasm.HEAPU8.fill(0, buffer, buffer + 1024);
        if (type === undefined) {
            const detected = wasm._BarDetect(block, 0, buffer, 1024) >>> 0;
            return { name: detected === 0 ? null : cString(wasm._BarCodeAlias(detected)), reason: detected === 0 ? cString(buffer) : null };
        }
        const length = wasm._BarWhyRefused(block, type, 0, buffer, 1024);
        return length > 0 ? cString(buffer) : null;
    } finally {
        wasm._free(block);
    }
}

const refusal = (reason) => (e) => {
    assert.ok(e instanceof EncodeError, String(e));
    assert.equal(e.code, 'refused');
    assert.equal(e.reason, reason);
    return true;
};

test('without a symbology, detect and render answer as BarDetect does, for the empty text too', () => {
    const texts = ['', ' ', '0', '00', '4006381333931', '4006381333932', 'Hello', '\u00ff\u00fe', '(01)09501101530003', '(01)1'];
    for (const text of texts) {
        const { name, reason } = library(text);
        const label = JSON.stringify(text);
        assert.equal(detect(text), name, label);
        if (name === null) {
            assert.ok(reason.length > 0, label);
            for (const format of ['svg', 'bars']) assert.throws(() => render(text, { format }), refusal(reason), label);
        } else {
            assert.equal(render(text, { format: 'bars' }).symbology, name, label);
        }
    }
});

test('with a symbology, the empty text is drawn or refused as BarWhyRefused says, in every symbology', () => {
    // The symbologies' types, each named as render takes it.
    const types = new Map();
    for (let bit = 0; bit < 32; ++bit) {
        for (const type of [1 << bit, (1 << bit) | 4, (1 << bit) | 8].map((t) => t >>> 0)) {
            const alias = wasm._BarCodeAlias(type);
            if (alias !== 0) types.set(cString(alias), type);
        }
    }
    const listed = [...symbologies(), ...symbologies({ twoDimensional: true })];
    assert.equal(types.size, listed.length);
    for (const { name } of listed) {
        const reason = library('', types.get(name));
        for (const format of ['svg', 'bars']) {
            if (reason === null) assert.doesNotThrow(() => render('', { symbology: name, format }), name);
            else assert.throws(() => render('', { symbology: name, format }), refusal(reason), `${name} ${format}`);
        }
    }
});
