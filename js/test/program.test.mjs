// The package and the quillmark program draw the same SVG for the same
// words: every symbology's example as the program's --list gives it, with
// the defaults of both and with each option spelt each one's way. The
// WebAssembly build has no fonts and writes a text as a <text> element
// where the program writes its glyphs' outlines, titled with the text: with
// the text off the two are compared byte for byte, with it on the same
// but for the texts, whose words are compared. QUILLMARK_PROGRAM names
// the program (the web stage builds it); without it the tests are skipped,
// unless QUILLMARK_REQUIRE_PROGRAM is set.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { EncodeError, render } from '../index.js';
import { scratch } from './helpers.mjs';

const program = process.env.QUILLMARK_PROGRAM;
if (!program && process.env.QUILLMARK_REQUIRE_PROGRAM)
    throw new Error('QUILLMARK_REQUIRE_PROGRAM is set but QUILLMARK_PROGRAM is not');
const skip = program ? false : 'QUILLMARK_PROGRAM names no program';

// (alias, example) of every row of --list, read by the header's columns.
function listed() {
    const [header, ...rows] = execFileSync(program, ['--list'], { encoding: 'latin1' }).split('\n').filter(Boolean);
    const at = header.indexOf('EXAMPLE');
    return rows.map((row) => [row.split(/\s+/)[0], row.slice(at)]);
}

// The SVG without its texts, and the texts in their order: the program's
// glyphs (the group of them that ends the picture, each text in it named
// by its title, and the namespace of their uses' references) or the
// package's text elements.
function apart(svg) {
    const texts = [];
    const rest = svg
        .replace(' xmlns:xlink="http://www.w3.org/1999/xlink"', '')
        .replace(/<g fill="[^"]*"[^>]*>\n([\s\S]*?)<\/g>\n(?=<\/svg>\n$)/, (_, group) => {
            for (const m of group.matchAll(/<title>([^<]*)<\/title>/g)) texts.push(m[1]);
            return '';
        })
        .replace(/<g font-family[^>]*>\n?((?:<text [^>]*>[^<]*<\/text>\n?)*)<\/g>\n?/g, (_, group) => {
            for (const m of group.matchAll(/>([^<]*)<\/text>/g)) texts.push(m[1]);
            return '';
        });
    return { rest, texts };
}

// The program's SVG for the words, or null when it refuses the text.
function drawn(dir, words, text) {
    const out = join(dir, 'program.svg');
    try {
        execFileSync(program, [...words, '-o', out, '--', text], { stdio: ['ignore', 'ignore', 'pipe'] });
    } catch (e) {
        assert.equal(e.status, 1, `${words.join(' ')} ${text}: ${e.stderr}`);
        return null;
    }
    return readFileSync(out, 'utf8');
}

function rendered(text, options) {
    try {
        return render(text, options);
    } catch (e) {
        if (e instanceof EncodeError && e.code === 'refused') return null;
        throw e;
    }
}

// Both refuse, or both draw the same SVG (its texts compared as words).
function same(dir, words, options, text) {
    const svg = drawn(dir, words, text);
    const js = rendered(text, options);
    const what = `${words.join(' ')} ${JSON.stringify(text)}`;
    assert.equal(svg === null, js === null, `${what}: refused by ${svg === null ? 'the program' : 'the package'} only`);
    if (svg === null) return;
    const a = apart(svg), b = apart(js);
    assert.deepEqual(b.texts, a.texts, `${what}: texts`);
    assert.equal(b.rest, a.rest, `${what}: the SVG but for its texts`);
    if (a.texts.length === 0) assert.equal(js, svg, `${what}: bytes`);
}

test('every symbology: the same SVG from the program and the package, defaults included', { skip }, (t) => {
    const dir = scratch(t);
    const rows = listed();
    assert.equal(rows.length, 34);
    for (const [alias, example] of rows) {
        for (const [words, options] of [
            [[], {}],
            [['--text', 'none'], { text: 'none' }],
            [['--check'], { check: true }],
            [['--no-check', '--text', 'none'], { check: false, text: 'none' }],
        ])
            same(dir, ['-t', alias, ...words], { symbology: alias, ...options }, example);
        // The symbology each one picks for the text itself.
        same(dir, ['--text', 'none'], { text: 'none' }, example);
        // The defaults draw: a refusal on both sides proves nothing.
        assert.notEqual(drawn(dir, ['-t', alias], example), null, alias);
    }
});

// Each option in the program's words and the package's.
const options = [
    [['--xdim', '0.25mm'], { xdim: 0.25 }],
    [['--height', '15mm'], { height: 15 }],
    [['--quiet-zone', '5'], { quietZone: 5 }],
    [['--rotate', '90'], { rotate: 90 }],
    [['--text', 'above'], { text: 'above' }],
    [['--font-height', '3mm'], { textHeight: 3 }],
    [['--color', '#003366', '--background', '#ffffcc'], { color: '#003366', background: '#ffffcc' }],
    [['--background', 'none'], { background: 'transparent' }],
    [['--bwr', '0.05mm'], { barReduction: 0.05 }],
    [['--quiet-marks'], { quietMarks: true }],
    [['--spread-text'], { spreadText: true }],
];
const texts = [['ean13+2', '4006381333931+12'], ['itf', '12345670'], ['code39', 'CODE-39'], ['telepen', 'Telepen'], ['rm4scc', 'SN34RD1A']];

test('each option: the same SVG from the program and the package', { skip }, (t) => {
    const dir = scratch(t);
    for (const [words, given] of options) {
        for (const [alias, text] of texts) same(dir, ['-t', alias, ...words], { symbology: alias, ...given }, text);
    }
});
