// The preview page in Debian's Chromium, headless, driven by puppeteer-core:
// texts typed and options picked, the symbol on screen and the files it
// downloads read back by zbar and measured, and a refusal's reason shown.
// Opened from a file and from a static server.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

import { render } from '../index.js';
import { darkPixels } from '../tools/side_by_side.mjs';
import { faces, scratch, svgToPng, zbar } from './helpers.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));
const web = join(root, 'web');
let browser, server, profile;

before(async () => {
    profile = mkdtempSync(join(tmpdir(), 'quillmark-chromium-'));
    // The machine's network is closed: none of Chromium's own connections.
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        `--user-data-dir=${profile}`];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    // Chromium sees the Liberation faces alone (fonts-liberation): no OCR B
    // of the machine's can stand in for the one the page embeds.
    const fontsConf = join(profile, 'fonts.conf');
    writeFileSync(fontsConf, ['<?xml version="1.0"?>', '<!DOCTYPE fontconfig SYSTEM "fonts.dtd">', '<fontconfig>',
        '<dir>/usr/share/fonts/truetype/liberation</dir>', `<cachedir>${join(profile, 'fontconfig')}</cachedir>`,
        '</fontconfig>', ''].join('\n'));
    browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args, userDataDir: profile,
        env: { ...process.env, FONTCONFIG_FILE: fontsConf } });
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.txt': 'text/plain' };
    server = createServer((request, response) => {
        // The tree's root, for the page and the package beside it.
        const path = join(root, decodeURIComponent(new URL(request.url, 'http://x').pathname));
        try {
            const body = readFileSync(path.endsWith('/') ? join(path, 'index.html') : path);
            response.writeHead(200, { 'content-type': types[extname(path) || '.html'] ?? 'application/octet-stream' });
            response.end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
});

after(async () => {
    await browser?.close();
    server?.close();
    rmSync(profile, { recursive: true, force: true });
});

async function open(url) {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('requestfailed', (r) => errors.push(`${r.url().slice(0, 80)}: ${r.failure()?.errorText}`));
    // Three pixels a CSS pixel: a 0.33 mm module is 3.7 pixels on screen.
    await page.setViewport({ width: 1100, height: 900, deviceScaleFactor: 3 });
    await page.goto(url);
    await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
    return { page, errors };
}

async function type(page, text) {
    await page.click('#text', { clickCount: 3 });
    await page.keyboard.press('Backspace');
    await page.type('#text', text);
}

// A form value set as a user's pick is: the value, then an input event.
async function pick(page, selector, value) {
    await page.$eval(selector, (element, v) => {
        if (element.type === 'checkbox') element.checked = v;
        else element.value = v;
        element.dispatchEvent(new Event('input', { bubbles: true }));
    }, value);
}

async function onScreen(page, dir, name, symbology) {
    const file = join(dir, `${name}.png`);
    await (await page.$('#preview')).screenshot({ path: file });
    return zbar(file, symbology);
}

const reason = (page) => page.$eval('#reason', (e) => e.textContent);

test('opened from a file: typed texts and picked options on screen read back by zbar', async (t) => {
    const dir = scratch(t);
    const { page, errors } = await open(pathToFileURL(join(web, 'index.html')).href);
    assert.equal(await onScreen(page, dir, 'first', 'ean13'), '4006381333931');

    // symbology picked or left to detection, then options, then zbar's name and what it reads.
    const rows = [
        ['Quillmark 2026', {}, 'code128', 'Quillmark 2026'],
        ['036000291452', { '#symbology': 'upca' }, 'upca', '036000291452'],
        ['0123456789', { '#symbology': 'itf', '#rotate': '90' }, 'i25', '0123456789'],
        ['CODE-39', { '#symbology': 'code39', '#rotate': '180', '#xdim': '0.5', '#height': '12' }, 'code39', 'CODE-39'],
        ['400638133393', { '#check': true, '#textpos': 'none', '#quiet': '15' }, 'ean13', '4006381333931'],
        ['Ink', { '#color': '#0d47a1', '#transparent': true, '#rotate': '270' }, 'code128', 'Ink'],
    ];
    for (const [i, [text, picks, symbology, expected]] of rows.entries()) {
        await page.reload();
        await page.waitForSelector('body[data-ready="true"]');
        for (const [selector, value] of Object.entries(picks)) await pick(page, selector, value);
        await type(page, text);
        const label = `${JSON.stringify(text)} ${JSON.stringify(picks)}`;
        assert.equal(await reason(page), '', label);
        // zbar's UPC-A is found by its EAN-13 reader.
        const read = symbology === 'upca' ? zbar(await shot(page, dir, i), 'upca', ['ean13']) : await onScreen(page, dir, `row${i}`, symbology);
        assert.equal(read, expected, label);
    }
    // What the picks do to the SVG itself.
    const fill = await page.$eval('#preview path', (e) => e.getAttribute('fill'));
    assert.equal(fill, '#0d47a1');
    assert.equal(await page.$$eval('#preview rect', (e) => e.length), 0);

    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    await type(page, 'Hello');
    assert.equal(await page.$eval('#detected', (e) => e.textContent), 'detected: code128');
    assert.deepEqual(errors, []);
});

async function shot(page, dir, i) {
    const file = join(dir, `shot${i}.png`);
    await (await page.$('#preview')).screenshot({ path: file });
    return file;
}

test('a refused text shows the library\'s reason and nothing to download', async () => {
    const { page } = await open(pathToFileURL(join(web, 'index.html')).href);
    await pick(page, '#symbology', 'ean13');
    await type(page, '4006381333932');
    assert.equal(await reason(page), "EAN-13: the check digit '2' is wrong, the right one is '1'");
    assert.equal(await page.$$eval('#preview svg', (e) => e.length), 0);
    assert.deepEqual(await page.$$eval('button', (b) => b.map((x) => x.disabled)), [true, true]);
    // Mended, the symbol is back.
    await page.keyboard.press('Backspace');
    await page.type('#text', '1');
    assert.equal(await reason(page), '');
    assert.equal(await page.$$eval('#preview svg', (e) => e.length), 1);
});

async function download(page, dir, button) {
    const before = new Set(readdirSync(dir));
    await page.click(button);
    for (let waited = 0; waited < 10000; waited += 100) {
        const fresh = readdirSync(dir).filter((f) => !before.has(f) && !f.endsWith('.crdownload'));
        if (fresh.length === 1) return join(dir, fresh[0]);
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
    throw new Error(`${button} downloaded nothing`);
}

test('from a static server: the SVG and the PNG downloaded read back by zbar', async (t) => {
    const dir = scratch(t);
    const { page, errors } = await open(`http://127.0.0.1:${server.address().port}/web/`);
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir, eventsEnabled: true });
    await type(page, '4006381333931 52495');
    assert.equal(await page.$eval('#detected', (e) => e.textContent), 'detected: ean13+5');

    const svgFile = await download(page, dir, '#download-svg');
    assert.match(svgFile, /4006381333931_52495\.svg$/);
    const svg = readFileSync(svgFile, 'utf8');
    assert.equal(zbar(svgToPng(dir, 'from-svg', svg), 'ean13', ['ean5']), '52495\n4006381333931');

    await pick(page, '#dpi', '600');
    const pngFile = await download(page, dir, '#download-png');
    assert.match(pngFile, /\.png$/);
    const png = readFileSync(pngFile);
    // The PNG's size: the SVG's millimetres at 600 dpi.
    const [, w, h] = /width="([\d.]+)mm" height="([\d.]+)mm"/.exec(svg).map(Number);
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [Math.round((w / 25.4) * 600), Math.round((h / 25.4) * 600)]);
    assert.equal(zbar(pngFile, 'ean13', ['ean5']), '52495\n4006381333931');
    writeFileSync(join(dir, 'done'), '');
    assert.deepEqual(errors, []);
});

test('the package as an ES module in the browser, from a static server', async () => {
    const { page, errors } = await open(`http://127.0.0.1:${server.address().port}/web/index.html`);
    const answer = await page.evaluate(async () => {
        const q = await import('/js/index.js');
        let reason = null;
        try {
            q.render('4006381333932', { symbology: 'ean13' });
        } catch (e) {
            reason = e instanceof q.EncodeError && e.reason;
        }
        return { detected: q.detect('Hello'), svg: q.render('0123456789', { symbology: 'itf' }).slice(0, 40), reason };
    });
    assert.deepEqual(answer, {
        detected: 'code128', svg: '<?xml version="1.0" encoding="UTF-8"?>\n<', reason: "EAN-13: the check digit '2' is wrong, the right one is '1'",
    });
    assert.deepEqual(errors, []);
});

// What the user sees of a text the library cannot be given: the package's
// own refusal, as render gives it in Node.
function refusalOf(text) {
    try {
        render(text);
    } catch (e) {
        return e.message;
    }
    throw new Error(`${JSON.stringify(text)} is drawn`);
}

const shown = async (page) => ({
    symbols: await page.$$eval('#preview svg', (e) => e.length),
    detected: await page.$eval('#detected', (e) => e.textContent),
    reason: await reason(page),
    disabled: await page.$$eval('button', (b) => b.map((x) => x.disabled)),
});

test('a character beyond Latin-1 or NUL: the refusal shown, the last symbol, its name and its downloads gone', async () => {
    const { page, errors } = await open(pathToFileURL(join(web, 'index.html')).href);
    const drawable = { symbols: 1, detected: 'detected: ean13', reason: '', disabled: [false, false] };
    for (const bad of ['\u0100', '\u{1F600}', '\u0000']) {
        const label = JSON.stringify(bad);
        await type(page, '4006381333931');
        assert.deepEqual(await shown(page), drawable, label);
        // NUL is no key to type.
        if (bad === '\u0000') await pick(page, '#text', `4006381333931${bad}`);
        else await page.type('#text', bad);
        assert.equal(await page.$eval('#text', (e) => e.value), `4006381333931${bad}`, label);
        assert.deepEqual(await shown(page), { symbols: 0, detected: '', reason: refusalOf(`4006381333931${bad}`), disabled: [true, true] }, label);
        // The text drawable again, all is back.
        if (bad === '\u0000') await pick(page, '#text', '4006381333931');
        else await page.keyboard.press('Backspace');
        assert.deepEqual(await shown(page), drawable, label);
    }
    assert.deepEqual(errors, []);
});

// The symbol as the page's SVG draws it: the millimetres of one of its
// units, its width in units and each bar's left and right edges.
function drawn(page) {
    return page.$eval('#preview svg', (svg) => {
        const units = Number(svg.getAttribute('viewBox').split(' ')[2]);
        const bars = [...svg.querySelector('path').getAttribute('d').matchAll(/M(\d+) \d+h(\d+)v/g)]
            .map(([, x, w]) => [Number(x), Number(x) + Number(w)]);
        return { mm: parseFloat(svg.getAttribute('width')) / units, units, bars };
    });
}

// The bars' extent on screen in device pixels, from the first dark pixel
// to the last of a row a third of the way down, through the bars.
async function onScreenExtent(page) {
    const rows = darkPixels(Buffer.from(await (await page.$('#preview')).screenshot()));
    const row = rows[Math.floor(rows.length / 3)];
    return row.lastIndexOf(true) + 1 - row.indexOf(true);
}

// The page at three device pixels a CSS pixel, 96 CSS pixels an inch.
const devicePixels = (mm, zoom) => (mm / 25.4) * 96 * zoom * 3;

test('the page\'s defaults as drawn: 0.33 mm modules, the standard\'s quiet zones, twice the size on screen', async () => {
    const { page, errors } = await open(pathToFileURL(join(web, 'index.html')).href);
    // The form as a user finds it.
    assert.deepEqual(await page.evaluate(() => ['xdim', 'quiet', 'zoom'].map((id) => document.getElementById(id).value)), ['0.33', '', '2']);
    // text, quiet zones in modules by its standard: EAN-13 11 and 7
    // (ISO/IEC 15420), Code 128 10 each (ISO/IEC 15417). Both have bars of
    // one module.
    for (const [text, left, right] of [['4006381333931', 11, 7], ['Quillmark', 10, 10]]) {
        await type(page, text);
        const { mm, units, bars } = await drawn(page);
        const module = Math.min(...bars.map(([a, b]) => b - a)) * mm;
        assert.ok(Math.abs(module - 0.33) < 1e-6, `${text}: a module of ${module} mm`);
        assert.deepEqual([bars[0][0], units - bars.at(-1)[1]].map((u) => Math.round((u * mm) / 0.33 * 1000) / 1000), [left, right], text);
        const extent = (bars.at(-1)[1] - bars[0][0]) * mm;
        const screen = await onScreenExtent(page);
        assert.ok(Math.abs(screen - devicePixels(extent, 2)) <= 3, `${text}: ${screen} device pixels for ${extent} mm`);
    }
    // The zoom picked, the same symbol on screen in proportion.
    for (const zoom of [1, 4, 2]) {
        await pick(page, '#zoom', String(zoom));
        const { mm, bars } = await drawn(page);
        const extent = (bars.at(-1)[1] - bars[0][0]) * mm;
        const screen = await onScreenExtent(page);
        assert.ok(Math.abs(screen - devicePixels(extent, zoom)) <= 3, `zoom ${zoom}: ${screen} device pixels for ${extent} mm`);
    }
    assert.deepEqual(errors, []);
});

const ocrbFile = '/usr/share/fonts/opentype/ocr-b/OCRB.otf';
const ocrbUrl = `data:font/otf;base64,${readFileSync(ocrbFile).toString('base64')}`;

// A text's face on screen: the preview's symbol shot as it is and again
// with its texts in the face given, dark pixels for dark pixels.
async function textsIn(page, family) {
    const before = await page.$eval('#preview g', (g) => g.getAttribute('font-family'));
    await page.$eval('#preview g', (g, f) => g.setAttribute('font-family', f), family);
    await page.evaluate(() => document.fonts.ready);
    const shot = darkPixels(Buffer.from(await (await page.$('#preview')).screenshot()));
    await page.$eval('#preview g', (g, f) => g.setAttribute('font-family', f), before);
    return shot;
}

// Pixels dark in one picture and light in the other, of two the same size.
function differing(a, b) {
    assert.deepEqual([a.length, a[0].length], [b.length, b[0].length]);
    let count = 0;
    a.forEach((row, y) => row.forEach((dark, x) => { count += dark !== b[y][x]; }));
    return count;
}

test('the face: OCR B named in the SVG, and its glyphs embedded, on screen and in the PNG downloaded', async (t) => {
    const dir = scratch(t);
    // The face's own name, as fontconfig reads it from Debian's file.
    const family = execFileSync('fc-query', ['--format', '%{family}', ocrbFile], { encoding: 'utf8' });
    assert.equal(family, 'OCR B');
    // No OCR B but the page's: on a page of none, text in it is drawn as
    // in the fallback.
    const blank = await browser.newPage();
    const ground = await blank.evaluate((name) => ['serif', `"${name}", serif`].map((font) => {
        const canvas = Object.assign(document.createElement('canvas'), { width: 400, height: 60 });
        const context = canvas.getContext('2d');
        context.font = `40px ${font}`;
        context.fillText('4006381333931', 0, 45);
        return canvas.toDataURL();
    }), family);
    await blank.close();
    assert.equal(ground[0], ground[1], 'the machine\'s own OCR B is in sight');
    const { page, errors } = await open(`http://127.0.0.1:${server.address().port}/web/`);
    // The reference: Debian's file, loaded under a name of its own.
    await page.evaluate(async (url) => document.fonts.add(await new FontFace('Reference', `url(${url})`).load()), ocrbUrl);

    for (const text of ['4006381333931', 'Quillmark']) {
        await type(page, text);
        assert.equal(await page.$eval('#preview g', (g) => g.getAttribute('font-family')), `'${family}', monospace`, text);
        const screen = darkPixels(Buffer.from(await (await page.$('#preview')).screenshot()));
        assert.equal(differing(screen, await textsIn(page, 'Reference')), 0, `${text}: not OCR B's glyphs on screen`);
        assert.ok(differing(screen, await textsIn(page, 'monospace')) > 100, `${text}: OCR B and monospace alike`);
    }

    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir, eventsEnabled: true });
    const svg = readFileSync(await download(page, dir, '#download-svg'), 'utf8');
    const png = darkPixels(readFileSync(await download(page, dir, '#download-png')));
    // The same SVG drawn to a canvas at 300 dpi by the page's browser, the
    // reference face embedded, or no face.
    const drawnWith = (face) => page.evaluate(async (picture, url, name) => {
        const styled = picture.replace(/font-family="[^"]*"/, `font-family="${name}"`)
            .replace(/(<svg[^>]*>)/, url ? `$1<style>@font-face { font-family: "${name}"; src: url(${url}); }</style>` : '$1');
        const [, w, h] = /width="([\d.]+)mm" height="([\d.]+)mm"/.exec(picture).map(Number);
        const image = new Image();
        await new Promise((resolve, reject) => {
            image.onload = resolve;
            image.onerror = reject;
            image.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(styled)}`;
        });
        const canvas = Object.assign(document.createElement('canvas'), { width: Math.round((w / 25.4) * 300), height: Math.round((h / 25.4) * 300) });
        const context = canvas.getContext('2d');
        context.imageSmoothingEnabled = false;
        context.drawImage(image, 0, 0, canvas.width, canvas.height);
        return canvas.toDataURL('image/png');
    }, svg, face === 'monospace' ? null : ocrbUrl, face);
    const pixels = async (face) => darkPixels(Buffer.from((await drawnWith(face)).split(',')[1], 'base64'));
    assert.equal(differing(png, await pixels('Reference')), 0, 'not OCR B\'s glyphs in the PNG');
    assert.ok(differing(png, await pixels('monospace')) > 100, 'OCR B and monospace alike in the PNG');
    assert.deepEqual(errors, []);
});

test('the package in the browser: a face of any characters is the family Chromium reads from the SVG', async () => {
    const { page, errors } = await open(`http://127.0.0.1:${server.address().port}/web/index.html`);
    const read = await page.evaluate(async (list) => {
        const q = await import('/js/index.js');
        return list.map((font) => {
            const holder = document.createElement('div');
            holder.innerHTML = q.render('Code 128', { symbology: 'code128', font });
            document.body.append(holder);
            // The name as the browser's own escaper writes it, blanked where XML has no character.
            const reference = document.createElement('span');
            reference.style.fontFamily = `${CSS.escape(font.replace(/[\u0000-\u001f]|[\ud800-\udbff](?![\udc00-\udfff])/g, ' '))}, monospace`;
            document.body.append(reference);
            const answer = [getComputedStyle(holder.querySelector('text')).fontFamily, getComputedStyle(reference).fontFamily];
            holder.remove();
            reference.remove();
            return answer;
        });
    }, faces.map(([font]) => font));
    for (const [i, [text, expected]] of read.entries()) assert.equal(text, expected, JSON.stringify(faces[i][0]));
    assert.deepEqual(errors, []);
});
