// Builds the package's WebAssembly and the preview page's scripts:
//   dist/quillmark-wasm.mjs  the library's core built with emscripten, its
//                            WebAssembly embedded, as an ES module
//   ../web/lib/quillmark.js  the same and src/api.js as one classic script,
//                            which a page opened from a file can load
//   ../web/lib/ocr-b.js      the OCR-B face, for the page to embed
// Needs Debian's emscripten (emcmake, emcc) and fonts-ocr-b.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..');
const build = join(here, 'build');
const dist = join(here, 'dist');
const webLib = join(root, 'web', 'lib');
const ocrb = '/usr/share/fonts/opentype/ocr-b/OCRB.otf';
const ocrbLicence = '/usr/share/doc/fonts-ocr-b/copyright';
// The WebAssembly's size limit, gzipped. 100 KB held the linear symbols;
// QR Code, Data Matrix and GS1's whole syntax dictionary with Digital Link
// came to about 116 KB at this speed (built all for size they fit 100 KB,
// but drew an SVG three times slower).
const wasmBudget = 128 * 1024;

// Debian's emcc finds its own JavaScript modules only through NODE_PATH.
const env = { ...process.env, NODE_PATH: process.env.NODE_PATH ?? '/usr/share/nodejs' };
const run = (command, args) => execFileSync(command, args, { stdio: 'inherit', env });

const exported = [
    'BarCodeAlias', 'BarCodeEnglishName', 'BarCodeTypeFromName', 'BarDetect', 'BarWhyRefused',
    'BarToSymbol', 'BarSymbolFree', 'BarPictureDefaults', 'BarToPictureMemory', 'BarFreeMemory',
    'BarPictureWhyRefused', 'BarPictureSet', 'BarPictureStandardHeight', 'BarParamsWhyRefused',
    'QuillmarkLayout', 'BarGs1Check', 'BarGs1ToDigitalLink', 'BarGs1FromDigitalLink',
    'malloc', 'free',
].map((name) => `_${name}`);

// Link-time optimisation across the library and the C and C++ runtimes
// takes a third off the SVG's time. WebAssembly's own exceptions let the
// library catch a failed allocation and report it, where emscripten's
// default would abort the instance.
run('emcmake', ['cmake', '-S', root, '-B', build, '-DQUILLMARK_CORE_ONLY=ON', '-DQUILLMARK_WERROR=ON',
    '-DCMAKE_BUILD_TYPE=Release', '-DCMAKE_CXX_FLAGS=-flto -fwasm-exceptions']);
run('cmake', ['--build', build, '-j', '8']);

// No file system, no ports, and only the web's runtime: in Node the
// module needs nothing of it, as the WebAssembly comes embedded.
const link = (output, moduleFlags) => run('emcc', [
    '-O3', '-flto', '-fwasm-exceptions', `-I${join(root, 'include')}`, join(here, 'native', 'layout.c'),
    join(build, 'libquillmark_core.a'), '-o', output,
    `-sEXPORTED_FUNCTIONS=${JSON.stringify(exported)}`,
    '-sMODULARIZE', '-sEXPORT_NAME=createQuillmark', ...moduleFlags,
    '-sALLOW_MEMORY_GROWTH', '-sFILESYSTEM=0', '-sENVIRONMENT=web',
]);

mkdirSync(dist, { recursive: true });
mkdirSync(webLib, { recursive: true });
// The bare WebAssembly, only to hold it to its size limit.
link(join(build, 'quillmark.js'), []);
const wasmSize = gzipSync(readFileSync(join(build, 'quillmark.wasm')), { level: 9 }).length;
console.log(`quillmark.wasm: ${statSync(join(build, 'quillmark.wasm')).size} bytes, ${wasmSize} gzipped`);
if (wasmSize > wasmBudget) throw new Error(`the WebAssembly is ${wasmSize} bytes gzipped, over ${wasmBudget}`);

link(join(dist, 'quillmark-wasm.mjs'), ['-sSINGLE_FILE', '-sEXPORT_ES6']);
link(join(build, 'quillmark-classic.js'), ['-sSINGLE_FILE']);

// The page's script: the classic glue and the calls, which give the page
// a promise of the package's interface.
const api = readFileSync(join(here, 'src', 'api.js'), 'utf8');
const exports = api.match(/^export /gm)?.length ?? 0;
if (exports !== 2) throw new Error(`src/api.js exports ${exports} names, not bind and EncodeError`);
writeFileSync(join(webLib, 'quillmark.js'), [
    '// Built by js/build.mjs from the library and js/src/api.js; not to be edited.',
    '(function () {',
    readFileSync(join(build, 'quillmark-classic.js'), 'utf8'),
    api.replace(/^export /gm, ''),
    'globalThis.quillmark = createQuillmark().then((wasm) => ({ ...bind(wasm), EncodeError }));',
    '})();',
    '',
].join('\n'));

const licence = readFileSync(ocrbLicence, 'utf8');
if (!/License: public-domain/.test(licence)) throw new Error(`${ocrbLicence} no longer says the face is in the public domain`);
const face = readFileSync(ocrb).toString('base64');
writeFileSync(join(webLib, 'ocr-b.js'), [
    '// OCR-B by Matthew Skala, in the public domain (Debian package fonts-ocr-b; see',
    '// ocr-b-copyright.txt): the face as a URL a page and its pictures can load.',
    `globalThis.quillmarkOcrB = 'data:font/otf;base64,${face}';`,
    '',
].join('\n'));
copyFileSync(ocrbLicence, join(webLib, 'ocr-b-copyright.txt'));
