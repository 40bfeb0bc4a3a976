// The preview page: the form's values as options of the package's render,
// the symbol redrawn on every change, and the SVG or a PNG drawn from it
// by the browser's canvas to download.
'use strict';

const face = 'OCR B';
const $ = (id) => document.getElementById(id);

// The retail symbologies print their digits in OCR-B; the others in the
// same face, as the page has no other to be sure of.
function options() {
    const quiet = $('quiet').value;
    return {
        symbology: $('symbology').value || undefined,
        xdim: Number($('xdim').value),
        height: Number($('height').value),
        quietZone: quiet === '' ? undefined : Number(quiet),
        rotate: Number($('rotate').value),
        text: $('textpos').value,
        color: $('color').value,
        background: $('transparent').checked ? 'transparent' : $('background').value,
        // Unticked, the check characters the symbology's standard requires.
        check: $('check').checked || undefined,
        font: face,
        // The two-dimensional symbols' own; the linear ones ignore them.
        ecc: $('ecc').value,
        symbolSize: $('symbolsize').value === '' ? undefined : Number($('symbolsize').value),
        eci: $('utf8').checked ? 'utf8' : undefined,
    };
}

// The SVG with the face inside it: a picture drawn as an image sees none
// of the page's fonts.
function withFace(svg) {
    const style = `<style>@font-face { font-family: "${face}"; src: url(${globalThis.quillmarkOcrB}); }</style>`;
    return svg.replace(/(<svg[^>]*>)/, `$1\n${style}`);
}

function save(name, blob) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}

function fileName(extension) {
    const stem = $('text').value.replace(/[^A-Za-z0-9._-]+/g, '_').slice(0, 40) || 'symbol';
    return `${stem}.${extension}`;
}

// The picture at the resolution asked, from its size in millimetres.
function toPng(svg, dpi) {
    const size = /width="([\d.]+)mm" height="([\d.]+)mm"/.exec(svg);
    const width = Math.round((Number(size[1]) / 25.4) * dpi);
    const height = Math.round((Number(size[2]) / 25.4) * dpi);
    return new Promise((resolve, reject) => {
        const image = new Image();
        image.onload = () => {
            const canvas = document.createElement('canvas');
            canvas.width = width;
            canvas.height = height;
            const context = canvas.getContext('2d');
            context.imageSmoothingEnabled = false;
            context.drawImage(image, 0, 0, width, height);
            canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('the canvas made no PNG'))), 'image/png');
        };
        image.onerror = () => reject(new Error('the browser could not draw the SVG'));
        // A data URL: a page opened from a file may draw it and still read the canvas.
        image.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(withFace(svg))}`;
    });
}

async function start() {
    const quillmark = await globalThis.quillmark;
    document.fonts.add(await new FontFace(face, `url(${globalThis.quillmarkOcrB})`).load());
    for (const { name, title } of quillmark.symbologies()) {
        $('symbology').add(new Option(`${name} (${title})`, name));
    }
    // The two-dimensional ones, which detection never picks, after them.
    for (const { name, title } of quillmark.symbologies({ twoDimensional: true })) {
        $('symbology').add(new Option(`${name} (${title}, two-dimensional)`, name));
    }
    let current = null;
    // Every answer of the package's, a symbol or a refusal, replaces all
    // the last one showed: its symbol, its detected name and its downloads.
    function update() {
        const text = $('text').value;
        let detected = null;
        try {
            if ($('symbology').value === '') detected = quillmark.detect(text, { check: $('check').checked || undefined });
            current = quillmark.render(text, options());
            $('preview').innerHTML = current;
            $('reason').textContent = '';
        } catch (e) {
            current = null;
            $('preview').replaceChildren();
            $('reason').textContent = e.message;
        }
        $('detected').textContent = detected ? `detected: ${detected}` : '';
        $('download-svg').disabled = $('download-png').disabled = current === null;
        // The symbol on screen at its millimetres, times the zoom.
        $('preview').style.zoom = $('zoom').value;
    }
    $('controls').addEventListener('input', update);
    $('controls').addEventListener('submit', (e) => e.preventDefault());
    $('download-svg').addEventListener('click', () => {
        if (current) save(fileName('svg'), new Blob([current], { type: 'image/svg+xml' }));
    });
    $('download-png').addEventListener('click', async () => {
        if (!current) return;
        try {
            save(fileName('png'), await toPng(current, Number($('dpi').value) || 300));
        } catch (e) {
            $('reason').textContent = e.message;
        }
    });
    update();
    document.body.classList.remove('loading');
    document.body.dataset.ready = 'true';
}

start().catch((e) => {
    $('reason').textContent = `The page could not start: ${e.message}`;
});
