// SVG of the same symbols from quillmark, bwip-js and JsBarcode (over
// @xmldom/xmldom, as JsBarcode documents for Node), each with its
// human-readable text, in one Node process: microseconds a symbol and how
// many times faster quillmark is than the faster of the other two.
import { DOMImplementation, XMLSerializer } from '@xmldom/xmldom';
import bwipjs from 'bwip-js';
import JsBarcode from 'jsbarcode';

import { render } from '../index.js';

const cases = [
    { name: 'EAN-13', text: '4006381333931', ours: 'ean13', bwip: 'ean13', jsbarcode: 'EAN13' },
    { name: 'Code 128, 16 characters', text: 'Quillmark-012345', ours: 'code128', bwip: 'code128', jsbarcode: 'CODE128' },
    { name: 'Code 128, 60 characters', text: 'The quick brown fox jumps over the lazy dog, 0123456789 ABCD', ours: 'code128', bwip: 'code128', jsbarcode: 'CODE128' },
    { name: 'Interleaved 2 of 5', text: '01234567890123', ours: 'itf', bwip: 'interleaved2of5', jsbarcode: 'ITF' },
];

const serializer = new XMLSerializer();
const document = new DOMImplementation().createDocument('http://www.w3.org/1999/xhtml', 'html', null);

const makers = {
    quillmark: (c) => render(c.text, { symbology: c.ours }),
    'bwip-js': (c) => bwipjs.toSVG({ bcid: c.bwip, text: c.text, scale: 3, height: 20, includetext: true }),
    JsBarcode: (c) => {
        const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
        JsBarcode(svg, c.text, { format: c.jsbarcode, xmlDocument: document });
        return serializer.serializeToString(svg);
    },
};

// Microseconds a call, the best of five runs of at least 200 ms each.
function time(make, c) {
    let sink = 0;
    for (let i = 0; i < 200; ++i) sink += make(c).length;
    let best = Infinity;
    for (let run = 0; run < 5; ++run) {
        let calls = 0;
        const start = performance.now();
        let now = start;
        while (now - start < 200) {
            for (let i = 0; i < 50; ++i) sink += make(c).length;
            calls += 50;
            now = performance.now();
        }
        best = Math.min(best, ((now - start) * 1000) / calls);
    }
    if (sink === 0) throw new Error('no SVG was made');
    return best;
}

console.log(`Node ${process.version}; microseconds a symbol, SVG with its text`);
console.log(['symbol'.padEnd(26), ...Object.keys(makers).map((m) => m.padStart(10)), '  ×faster'].join(''));
for (const c of cases) {
    const us = Object.fromEntries(Object.entries(makers).map(([m, make]) => [m, time(make, c)]));
    const peer = Math.min(us['bwip-js'], us.JsBarcode);
    console.log([c.name.padEnd(26), ...Object.values(us).map((v) => v.toFixed(1).padStart(10)), `${(peer / us.quillmark).toFixed(1).padStart(9)}`].join(''));
}
