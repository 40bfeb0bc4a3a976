// Shared by the tests: the package's symbols read back by real readers.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// A folder for one test's files, removed when it ends.
export function scratch(t) {
    const dir = mkdtempSync(join(tmpdir(), 'quillmark-js-'));
    t.after(() => rmSync(dir, { recursive: true, force: true }));
    return dir;
}

// What zbarimg reads in a picture, looking only for the symbology named
// (zbar's name: ean13, i25, code128, ...); the empty string when nothing.
export function zbar(file, symbology, extra = []) {
    try {
        return execFileSync('zbarimg', ['-q', '--raw', '-Sdisable', `-S${symbology}.enable`, ...extra.map((s) => `-S${s}.enable`), file],
            { encoding: 'latin1', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
    } catch (e) {
        if (e.status === 4) return ''; // zbarimg: no symbol found
        throw e;
    }
}

// An SVG drawn to a PNG by librsvg at the resolution given, with the
// sans-serif face named so that no text depends on the machine's default.
export function svgToPng(dir, name, svg, dpi = 300) {
    const svgFile = join(dir, `${name}.svg`);
    const pngFile = join(dir, `${name}.png`);
    writeFileSync(svgFile, svg);
    execFileSync('rsvg-convert', ['-d', String(dpi), '-p', String(dpi), '-b', 'white', svgFile, '-o', pngFile]);
    return pngFile;
}
