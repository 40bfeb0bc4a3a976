// Calls as a TypeScript user writes them, checked against index.d.ts by
// types.test.mjs; the lines marked @ts-expect-error must not compile.
import { detect, EncodeError, render, symbologies, type SymbolRecord } from '../index.js';

const svg: string = render('4006381333931');
const styled: string = render('Code 128', { symbology: 'code128', xdim: 0.25, rotate: 90, text: 'above', color: '#000', background: 'transparent', check: true, font: 'OCR B' });
const printed: string = render('4006381333931', { barReduction: 0.05, color: 'cmyk(0,0,0,100)' });
const record: SymbolRecord = render('4006381333931', { format: 'bars' });
const metafile: Uint8Array = render('4006381333931', { format: 'wmf' });
const bitmap: Uint8Array = render('4006381333931', { format: 'bmp', text: 'none' });
const along: number = record.bars[0].right - record.bars[0].left + record.quietLeft;
const side: 'above' | 'below' = record.texts[0].side;
const name: string | null = detect('4006381333931', { check: false });
const plain: string = render('4006381333931', null) + detect('4006381333931', null);
const names: string[] = symbologies().map((s) => s.name + s.title);
try {
    render('4006381333932', { symbology: 'ean13' });
} catch (e) {
    if (e instanceof EncodeError) {
        const reason: string = e.reason;
        const code: 'refused' | 'options' | 'resource' | 'draw' | 'file' = e.code;
        console.log(reason, code);
    }
}
// @ts-expect-error: an SVG is a string, not a record
const wrong: SymbolRecord = render('4006381333931');
// @ts-expect-error: 45 is not a rotation
render('1', { rotate: 45 });
// @ts-expect-error: no such format
render('1', { format: 'png' });
// @ts-expect-error: no such option
render('1', { xdimm: 1 });
// @ts-expect-error: check is true or false
render('1', { check: 'yes' });
// @ts-expect-error: a length is a number or a string, not a pair
render('1', { barReduction: [0.05, 'mm'] });
// Lengths as the program writes them.
const worded: string = render('1', { xdim: '0.5mm', height: '1in', textHeight: '8pt', barReduction: '0.02mm', quietZone: '10', color: 'navy' });
// @ts-expect-error: a WMF is bytes, not a string
const notText: string = render('1', { format: 'wmf' });
console.log(svg, styled, printed, along, side, name, plain, names, wrong, worded, metafile, bitmap, notText);
