// bwip-js's side of the side-by-side: the labels of
// tests/gallery/side_by_side.txt drawn by bwip-js's toBuffer at four pixels
// a module (bwip-js's scale 4, as quillmark's 0.33 mm at 300 dpi and zint's
// --scale 2), with their text, on white. Run as a program it writes them:
//   node tools/side_by_side.mjs DIRECTORY      (DIRECTORY/NAME-bwip-js.png)
import bwipjs from 'bwip-js';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';

const table = fileURLToPath(new URL('../../tests/gallery/side_by_side.txt', import.meta.url));

// The labels, each with bwip-js's symbology and text and what zbarimg must
// read in its picture (zbar's names of the symbologies to enable).
export function labels() {
    return readFileSync(table, 'utf8').split('\n')
        .filter((line) => line !== '' && !line.startsWith('#'))
        .map((line) => {
            const [name, , , , bcid, text, , , zbar, reading] = line.split('\t');
            return { name, bcid, text, zbar: zbar.split(','), reading };
        });
}

export function drawBwip(label) {
    return bwipjs.toBuffer({ bcid: label.bcid, text: label.text, scale: 4, includetext: true,
                             backgroundcolor: 'FFFFFF' });
}

// A non-interlaced 8-bit grey, RGB or RGBA PNG (what toBuffer writes) as
// rows of booleans, true for a dark pixel.
export function darkPixels(png) {
    const width = png.readUInt32BE(16), height = png.readUInt32BE(20);
    const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[png[25]];
    if (png[24] !== 8 || !channels || png[28] !== 0) throw new Error('not an 8-bit PNG of toBuffer\'s kind');
    const parts = [];
    for (let at = 8; at < png.length;) {
        const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
        if (type === 'IDAT') parts.push(png.subarray(at + 8, at + 8 + length));
        at += 12 + length;
    }
    const data = inflateSync(Buffer.concat(parts));
    const stride = width * channels;
    const rows = [];
    let previous = new Uint8Array(stride);
    for (let y = 0; y < height; ++y) {
        const filter = data[y * (stride + 1)];
        const line = Uint8Array.from(data.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? line[i - channels] : 0, b = previous[i];
            const c = i >= channels ? previous[i - channels] : 0;
            const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
            const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
            line[i] = (line[i] + predicted) & 0xff;
        }
        const row = [];
        for (let x = 0; x < width; ++x) row.push(line[x * channels] < 128);
        rows.push(row);
        previous = line;
    }
    return rows;
}

// The module (the narrowest bar) and the bars' height, where every bar runs:
// the longest run of identical rows with dark pixels in them, as
// tests/gallery/read_picture.cpp measures the other tools' pictures.
export function measure(png) {
    const rows = darkPixels(png);
    const same = (a, b) => a.every((dark, x) => dark === b[x]);
    let top = 0, height = 0;
    for (let y = 0; y < rows.length;) {
        let end = y + 1;
        while (end < rows.length && same(rows[y], rows[end])) ++end;
        if (rows[y].includes(true) && end - y > height) [top, height] = [y, end - y];
        y = end;
    }
    const runs = rows[top].map(Number).join('').match(/1+/g) ?? [];
    return { width: rows[0].length, height: rows.length, module: Math.min(...runs.map((r) => r.length)),
             bars: runs.length, barHeight: height };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const directory = process.argv[2];
    if (!directory) {
        console.error('usage: node tools/side_by_side.mjs DIRECTORY');
        process.exit(64);
    }
    for (const label of labels())
        writeFileSync(join(directory, `${label.name}-bwip-js.png`), await drawBwip(label));
}
