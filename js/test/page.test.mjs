// The preview page in Debian's Chromium, headless, driven by puppeteer-core:
// texts typed and options picked, the symbol on screen and the files it
// downloads read back by zbar, and a refusal's reason shown. Opened from a
// file and from a static server.
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

import { scratch, svgToPng, zbar } from './helpers.mjs';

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
    browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args, userDataDir: profile });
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
