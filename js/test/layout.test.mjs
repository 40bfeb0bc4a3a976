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
