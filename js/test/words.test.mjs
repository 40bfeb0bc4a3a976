// The shared table of option words (tests/picture_words.tsv, which the
// library's, the program's and Python's tests read too) through render's
// options: each case taken and drawn, or refused with the library's
// sentence naming the option as the package spells it. The package draws
// SVG at its exact sizes with no resolution of its own, so only the cases
// of that picture are tried; a number is millimetres, so the words are
// given as the strings they are.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { EncodeError, render } from '../index.js';

const NAMES = {
    xdim: 'xdim', height: 'height', 'font-height': 'textHeight', bwr: 'barReduction',
    'quiet-zone': 'quietZone', color: 'color', background: 'background',
    'quiet-marks': 'quietMarks', 'spread-text': 'spreadText',
};
const SWITCHES = { '': true, on: true, off: false };

const cases = readFileSync(new URL('../../tests/picture_words.tsv', import.meta.url), 'latin1')
    .split('\n')
    .map((line, index) => [index + 1, line.split('\t')])
    .filter(([, columns]) => columns.length === 4 && !columns[0].startsWith('#'))
    .filter(([, [setup, name]]) => setup === 'format=svg' && name in NAMES);

test('the shared table has SVG cases for the package', () => {
    assert.ok(cases.length >= 12, `${cases.length} cases`);
});

test('the shared words: taken and drawn, or refused with the library\'s sentence', () => {
    for (const [line, [, name, value, expected]] of cases) {
        const option = NAMES[name];
        const given = option in { quietMarks: 1, spreadText: 1 } ? SWITCHES[value] : value;
        if (given === undefined) continue;
        const label = `picture_words.tsv line ${line}: ${option} ${JSON.stringify(given)}`;
        const call = () => render('4006381333931', { [option]: given, text: 'none' });
        if (expected.startsWith('refused ')) {
            const sentence = expected.slice('refused '.length).replace('{name}', option);
            assert.throws(call, (e) => e instanceof RangeError && !(e instanceof EncodeError) && e.message === sentence, label);
        } else {
            assert.equal(typeof call(), 'string', label);
        }
    }
});
