// The package's calls over an instance of the library's WebAssembly: each
// turns its caller's arguments into a parameter block in the instance's
// memory, calls the library, and turns its answer into a string, an
// object or an EncodeError. Kept free of imports, so that the preview page
// can take it into a classic script of its own.

// The C structures as they lie in 32-bit WebAssembly memory (include/quillmark.h).
const PARAMS_SIZE = 304; // BarParams
const PARAMS = {
    structSize: 0, text: 4, typeMask: 8, logFont: 12, narrow: 16, wide: 20,
    orientation: 24, align: 28, addCheck: 32, textPos: 36, fillBackground: 40,
    color: 44, addonTextPos: 48,
};
// BarPictureOptions in its third version, which BarPictureDefaults fills
// whole: bind() refuses a library whose options are of another size.
const OPTIONS_SIZE = 84;
const OPTIONS = {
    structSize: 0, format: 4, resolution: 8, moduleWidth: 12, height: 16, cxSize: 20,
    cySize: 24, quietLeft: 28, quietRight: 32, textHeight: 36, foreground: 40,
    background: 44, monochrome: 48, flags: 52, face: 56, humanReadable: 60, bearer: 64,
    bearerStyle: 68, barReduction: 72, foregroundCmyk: 76, backgroundCmyk: 80,
};
const SYMBOL = {
    type: 4, width: 8, height: 12, textHeight: 16, leadingBlank: 20, trailingBlank: 24,
    quietLeft: 28, quietRight: 32, barCount: 36, textCount: 40, bars: 48, texts: 52,
};
const BAR_SIZE = 16; // BarSymbolBar
const TEXT_SIZE = 28; // BarSymbolText: along, across, align, side, part, length, text
const BAR_PICTURE_SVG = 2;
const BAR_PICTURE_BMP = 5;
const BAR_PICTURE_WMF = 6;
const BAR_PICTURE_EXACT = 4;
const BAR_PICTURE_QUIET_MARKS = 8;
const BAR_PICTURE_SPREAD_TEXT = 16;
const BAR_QUIET_STANDARD = -1;
const BAR_ALIGN_TOP_CENTER = 6;
const BAR_TEXT_ABOVE = 3;
const BAR_PART_ADDON = 1;
const RESULTS = ['ok', 'draw', 'file', 'resource', 'options'];
// The pictures render makes: each format's code and units per inch. The
// SVG is laid out exactly (BAR_PICTURE_EXACT), in micrometres; the WMF is on a grid of
// hundredths of a millimetre, which every length given to the hundredth
// falls on, and the BMP at the library's 300 dpi, its module whole pixels.
const PICTURES = {
    svg: { code: BAR_PICTURE_SVG, resolution: 2540 },
    wmf: { code: BAR_PICTURE_WMF, resolution: 2540 },
    bmp: { code: BAR_PICTURE_BMP, resolution: 300 },
};
const TEXT_POSITIONS = { default: 0, none: 1, below: 2, above: 3 };
// The add-ons the retail symbologies may carry, each alone a type bit too.
const ADDONS = [0x4, 0x8];
// Across the symbol in the records "bars" gives: one unit is a micrometre.
const UNITS_PER_MM = 1000;
const DEFAULTS = {
    symbology: undefined, format: 'svg', xdim: 0.33, height: 20, quietZone: undefined,
    rotate: 0, text: 'default', color: '#000000', background: '#ffffff', check: false,
    font: '', textHeight: undefined, barReduction: 0, quietMarks: false, spreadText: false,
};

/** A text the library refuses, or a symbol it cannot draw as asked. */
export class EncodeError extends Error {
    constructor(reason, code) {
        super(reason);
        this.name = 'EncodeError';
        this.reason = reason;
        this.code = code;
    }
}

// "cmyk(C,M,Y,K)", four inks in per cent, as their likeness on screen.
const CMYK = /^cmyk\(\s*([\d.]+)\s*,\s*([\d.]+)\s*,\s*([\d.]+)\s*,\s*([\d.]+)\s*\)$/i;
function inksOf(name, value) {
    const m = CMYK.exec(value);
    const inks = m ? m.slice(1).map(Number) : [];
    if (inks.length !== 4 || !inks.every((ink) => Number.isFinite(ink) && ink >= 0 && ink <= 100))
        throw new RangeError(`${name} takes cmyk(C,M,Y,K) with four inks from 0 to 100 per cent, not ${shown(value)}`);
    const [c, m2, y, k] = inks.map((ink) => ink / 100);
    const [r, g, b] = [c, m2, y].map((ink) => Math.round(255 * (1 - ink) * (1 - k)));
    return ((0xff << 24) | (b << 16) | (g << 8) | r) >>> 0;
}

// "#rgb", "#rrggbb" or "#rrggbbaa", "cmyk(C,M,Y,K)", or "transparent", as 0xAABBGGRR.
function colourOf(name, value) {
    if (value === 'transparent' || value === 'none') return 0;
    if (typeof value === 'string' && /^cmyk/i.test(value)) return inksOf(name, value);
    const m = typeof value === 'string' && /^#([0-9a-f]{3}|[0-9a-f]{6}|[0-9a-f]{8})$/i.exec(value);
    if (!m) throw new TypeError(`${name} must be "#rrggbb", "#rrggbbaa", "cmyk(C,M,Y,K)" or "transparent", not ${shown(value)}`);
    let hex = m[1];
    if (hex.length === 3) hex = [...hex].map((c) => c + c).join('');
    if (hex.length === 6) hex += 'ff';
    const [r, g, b, a] = [0, 2, 4, 6].map((i) => parseInt(hex.slice(i, i + 2), 16));
    return ((a << 24) | (b << 16) | (g << 8) | r) >>> 0;
}

// A length in millimetres in the library's units (perMm of them a
// millimetre): one that is not 0 and rounds to none is refused, not drawn
// as nothing.
function units(name, mm, perMm) {
    const n = Math.round(mm * perMm);
    if (n === 0 && mm !== 0)
        throw new RangeError(`${name} ${mm} rounds to 0 ${perMm === 1000 ? 'micrometres' : 'hundredths of a millimetre'}, the unit the library takes it in; give at least ${1 / perMm}`);
    return n;
}

function numberIn(name, value, low, high) {
    number(name, value);
    if (value < low || value > high) throw new RangeError(`${name} must be a number from ${low} to ${high}, not ${shown(value)}`);
    return value;
}

// A value as a message names it: NaN, Infinity and BigInts as JavaScript
// writes them, where JSON has null for the first two and throws for the last.
function shown(value) {
    switch (typeof value) {
        case 'number': return Object.is(value, -0) ? '-0' : String(value);
        case 'bigint': return `the BigInt ${value}n`;
        case 'string': return JSON.stringify(value);
        case 'object': break;
        default: return typeof value === 'function' ? 'a function' : String(value);
    }
    if (value === null) return 'null';
    if (Array.isArray(value)) return 'an array';
    return 'an object';
}

function number(name, value) {
    if (typeof value !== 'number') throw new TypeError(`${name} must be a number, not ${shown(value)}`);
    if (!Number.isFinite(value)) throw new RangeError(`${name} must be a finite number, not ${shown(value)}`);
    return value;
}

function wholeIn(name, value, low, high) {
    numberIn(name, value, low, high);
    if (!Number.isInteger(value)) throw new RangeError(`${name} must be a whole number from ${low} to ${high}, not ${shown(value)}`);
    return value;
}

function boolean(name, value) {
    if (typeof value !== 'boolean') throw new TypeError(`${name} must be true or false, not ${shown(value)}`);
    return value;
}

function oneOf(name, value, choices, error) {
    if (!choices.includes(value)) throw new error(`${name} must be ${choices.map(shown).join(', ').replace(/, ([^,]*)$/, ' or $1')}, not ${shown(value)}`);
    return value;
}

// The text as the library's single bytes: Latin-1, without NUL.
function bytesOf(text) {
    if (typeof text !== 'string') throw new TypeError(`the text must be a string, not ${typeof text}`);
    const bytes = new Uint8Array(text.length + 1);
    for (let i = 0; i < text.length; ++i) {
        const c = text.charCodeAt(i);
        if (c === 0 || c > 0xff)
            throw new EncodeError(`character ${i + 1} (U+${c.toString(16).toUpperCase().padStart(4, '0')}) is not a character barcodes encode`, 'refused');
        bytes[i] = c;
    }
    return bytes;
}

// The face as the library takes it: single bytes, which its SVG writes as
// Windows-1252 in UTF-8, so that a printable Latin-1 character is its own
// code. A name with any other character (日本語, €, a control) goes to the
// library as a stand-in, and the SVG names the face in its place, written
// as the library writes a face: a CSS string, its quote and backslash
// escaped, controls and what XML cannot carry blanked, then XML's markup
// characters as references.
const FACE_STAND_IN = 'QuillmarkFaceStandIn';
const STAND_IN_FAMILY = `font-family="&apos;${FACE_STAND_IN}&apos;, monospace"`;
const XML_MARKUP = { '<': '&lt;', '>': '&gt;', '&': '&amp;', '"': '&quot;', "'": '&apos;' };
function faceOf(font) {
    if (/^[\u0020-\u007e\u00a0-\u00ff]*$/.test(font))
        return { bytes: Uint8Array.from(font, (c) => c.charCodeAt(0)), family: null };
    const css = font
        .replace(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]|[\u0000-\u001f\u007f\ufffe\uffff]/g, ' ')
        .replace(/['\\]/g, (c) => (c === "'" ? '\\27 ' : '\\5c '));
    const family = `font-family="${`'${css}', monospace`.replace(/[<>&"']/g, (c) => XML_MARKUP[c])}"`;
    return { bytes: Uint8Array.from(FACE_STAND_IN, (c) => c.charCodeAt(0)), family };
}

export function bind(wasm) {
    const lib = {
        alloc: wasm._malloc, free: wasm._free,
        codeAlias: wasm._BarCodeAlias, englishName: wasm._BarCodeEnglishName,
        typeFromName: wasm._BarCodeTypeFromName, detect: wasm._BarDetect, whyRefused: wasm._BarWhyRefused,
        toSymbol: wasm._BarToSymbol, symbolFree: wasm._BarSymbolFree,
        pictureDefaults: wasm._BarPictureDefaults, toPictureMemory: wasm._BarToPictureMemory,
        freeMemory: wasm._BarFreeMemory, pictureWhyRefused: wasm._BarPictureWhyRefused,
    };
    // The views are made anew when memory has grown.
    const u8 = () => wasm.HEAPU8;
    const i32 = () => wasm.HEAP32;
    {
        // The options as this library fills them, in room to spare.
        const probe = lib.alloc(4 * OPTIONS_SIZE);
        if (probe === 0) throw new Error('quillmark: the library ran out of memory');
        lib.pictureDefaults(probe);
        const size = i32()[probe >> 2] >>> 0;
        lib.free(probe);
        if (size !== OPTIONS_SIZE)
            throw new Error(`quillmark: the library's picture options are ${size} bytes, this package knows ${OPTIONS_SIZE}`);
    }
    const cString = (ptr) => {
        if (ptr === 0) return null;
        const heap = u8();
        let end = ptr;
        while (heap[end] !== 0) ++end;
        return String.fromCharCode.apply(null, heap.subarray(ptr, end));
    };
    const utf8 = new TextDecoder();

    // One block for a call's structures and strings, freed when it returns.
    function withBlock(size, body) {
        const block = lib.alloc(size);
        if (block === 0) throw new EncodeError('the library ran out of memory', 'resource');
        try {
            u8().fill(0, block, block + size);
            return body(block);
        } finally {
            lib.free(block);
        }
    }

    function withText(text, body) {
        const bytes = bytesOf(text);
        return withBlock(bytes.length, (ptr) => {
            u8().set(bytes, ptr);
            return body(ptr);
        });
    }

    const list = [];
    for (let bit = 0; bit < 32; ++bit) {
        const type = (1 << bit) >>> 0;
        const candidates = [type, ...ADDONS.filter((a) => a !== type).map((a) => (type | a) >>> 0)];
        for (const t of candidates) {
            const alias = cString(lib.codeAlias(t));
            if (alias !== null) list.push({ name: alias, title: cString(lib.englishName(t)), type: t });
        }
    }
    list.sort((a, b) => a.type - b.type);

    const namedTypes = new Map();
    function typeOf(symbology) {
        if (symbology === undefined || symbology === null || symbology === '') return 0;
        if (typeof symbology !== 'string') throw new TypeError(`symbology must be a name such as "ean13", not ${shown(symbology)}`);
        let type = namedTypes.get(symbology);
        if (type === undefined) {
            type = withText(symbology, (ptr) => lib.typeFromName(ptr)) >>> 0;
            if (type === 0) throw new TypeError(`no symbology is called ${JSON.stringify(symbology)}; see symbologies()`);
            if (namedTypes.size > 256) namedTypes.clear();
            namedTypes.set(symbology, type);
        }
        return type;
    }

    function whyRefused(textPtr, mask, check) {
        const length = lib.whyRefused(textPtr, mask, check, 0, 0);
        if (length <= 0) return length < 0 ? 'the library ran out of memory' : null;
        return withBlock(length + 1, (buffer) => {
            lib.whyRefused(textPtr, mask, check, buffer, length + 1);
            return cString(buffer);
        });
    }

    // The type a text is drawn in when no symbology is named, the library's
    // choice (BarDetect), and its sentence on why when it refuses the text.
    const REASON_SIZE = 512;
    function detectType(textPtr, check) {
        return withBlock(REASON_SIZE, (reason) => {
            const type = lib.detect(textPtr, check, reason, REASON_SIZE) >>> 0;
            return { type, reason: type === 0 ? cString(reason) : null };
        });
    }

    // Colours as the library takes them, the last few remembered: a page
    // or a batch asks for the same ones again and again.
    const colours = new Map();
    function colour(name, value) {
        let c = colours.get(value);
        if (c === undefined) {
            c = colourOf(name, value);
            if (colours.size > 64) colours.clear();
            colours.set(value, c);
        }
        return c;
    }

    // The options of every call, checked before the library sees them: an
    // option left out, undefined or null, is its default, and so are all of
    // them when the options themselves are undefined or null.
    function settings(options) {
        options ??= {};
        if (typeof options !== 'object' || Array.isArray(options))
            throw new TypeError(`the options must be an object, not ${shown(options)}`);
        for (const key in options) {
            if (!Object.hasOwn(DEFAULTS, key)) throw new TypeError(`no option is called ${JSON.stringify(key)}`);
        }
        const given = (key) => options[key] ?? DEFAULTS[key];
        const o = {
            type: typeOf(given('symbology')),
            format: oneOf('format', given('format'), ['svg', 'bars', 'wmf', 'bmp'], TypeError),
            xdim: numberIn('xdim', given('xdim'), 0.01, 10),
            height: numberIn('height', given('height'), 0.01, 300),
            // Quiet zones are whole modules, as the library takes them.
            quietZone: given('quietZone') === undefined ? undefined : wholeIn('quietZone', given('quietZone'), 0, 10000),
            rotate: oneOf('rotate', number('rotate', given('rotate')), [0, 90, 180, 270], RangeError),
            text: oneOf('text', given('text'), Object.keys(TEXT_POSITIONS), TypeError),
            check: boolean('check', given('check')) ? 1 : 0,
            font: given('font'),
            textHeight: given('textHeight') === undefined ? undefined : numberIn('textHeight', given('textHeight'), 0.01, 300),
            barReduction: numberIn('barReduction', given('barReduction'), 0, 10),
            quietMarks: boolean('quietMarks', given('quietMarks')),
            spreadText: boolean('spreadText', given('spreadText')),
            foreground: colour('color', given('color')),
            backgroundColour: colour('background', given('background')),
        };
        if (typeof o.font !== 'string') throw new TypeError(`font must be a face name, not ${shown(o.font)}`);
        return o;
    }

    function fillParams(ptr, textPtr, type, o) {
        const p = ptr >> 2, heap = i32();
        heap[p + PARAMS.structSize / 4] = PARAMS_SIZE;
        heap[p + PARAMS.text / 4] = textPtr;
        heap[p + PARAMS.typeMask / 4] = type;
        heap[p + PARAMS.orientation / 4] = o.rotate * 10;
        heap[p + PARAMS.align / 4] = 1;
        heap[p + PARAMS.addCheck / 4] = o.check;
        heap[p + PARAMS.textPos / 4] = TEXT_POSITIONS[o.text];
        heap[p + PARAMS.color / 4] = o.foreground & 0xffffff;
    }

    function refusal(textPtr, type, o) {
        const reason = whyRefused(textPtr, type, o.check);
        // Taken but not drawn: the height's fault, or, rarely, memory's,
        // which the library reports alike from its symbol record.
        return new EncodeError(reason ?? 'the height leaves no room for the text (give a larger height, a smaller textHeight or text: "none"), or memory ran out', 'refused');
    }

    // The library's sentence on why it refuses the picture's options.
    function pictureRefusal(options, params) {
        const length = lib.pictureWhyRefused(options, params, 0, 0);
        if (length <= 0) return length < 0 ? 'the library ran out of memory' : 'the picture is out of the library\'s limits';
        return withBlock(length + 1, (buffer) => {
            lib.pictureWhyRefused(options, params, buffer, length + 1);
            return cString(buffer);
        });
    }

    // The SVG as a string, a WMF or a BMP as its bytes.
    function picture(textPtr, type, o) {
        const faceName = faceOf(o.font);
        const faceBytes = faceName.bytes;
        const format = PICTURES[o.format];
        // A metafile names its face in single bytes.
        if (o.format !== 'svg' && faceName.family !== null)
            throw new RangeError(`a ${o.format.toUpperCase()}'s font is named in Latin-1 characters, not ${shown(o.font)}`);
        return withBlock(PARAMS_SIZE + OPTIONS_SIZE + 8 + faceBytes.length + 1, (block) => {
            const params = block, options = block + PARAMS_SIZE, out = options + OPTIONS_SIZE;
            const face = out + 8;
            fillParams(params, textPtr, type, o);
            u8().set(faceBytes, face);
            lib.pictureDefaults(options);
            const q = options >> 2, heap = i32();
            heap[q + OPTIONS.format / 4] = format.code;
            heap[q + OPTIONS.resolution / 4] = format.resolution;
            heap[q + OPTIONS.barReduction / 4] = units('barReduction', o.barReduction, 1000);
            heap[q + OPTIONS.moduleWidth / 4] = units('xdim', o.xdim, 1000);
            heap[q + OPTIONS.height / 4] = units('height', o.height, 100);
            const quiet = o.quietZone === undefined ? BAR_QUIET_STANDARD : Math.round(o.quietZone);
            heap[q + OPTIONS.quietLeft / 4] = quiet;
            heap[q + OPTIONS.quietRight / 4] = quiet;
            heap[q + OPTIONS.textHeight / 4] = o.textHeight === undefined ? 0 : units('textHeight', o.textHeight, 100);
            heap[q + OPTIONS.foreground / 4] = o.foreground;
            heap[q + OPTIONS.background / 4] = o.backgroundColour;
            heap[q + OPTIONS.face / 4] = face;
            heap[q + OPTIONS.flags / 4] = (o.format === 'svg' ? BAR_PICTURE_EXACT : 0) | (o.quietMarks ? BAR_PICTURE_QUIET_MARKS : 0) | (o.spreadText ? BAR_PICTURE_SPREAD_TEXT : 0);
            const result = lib.toPictureMemory(out, out + 4, options, params);
            // This build draws no text on a raster.
            if (result === 3 && o.format === 'bmp')
                throw new EncodeError('a BMP of this build has no fonts for its text; give text: "none" (an ISBN\'s line and an add-on\'s digits stay), or make a WMF or an SVG', 'resource');
            if (result === 1) throw refusal(textPtr, type, o);
            if (result === 4) throw new EncodeError(pictureRefusal(options, params), 'options');
            if (result !== 0) throw new EncodeError(`the library could not draw the picture (${RESULTS[result] ?? result})`, RESULTS[result] ?? 'resource');
            const data = i32()[out >> 2], size = i32()[(out >> 2) + 1];
            try {
                if (o.format !== 'svg') return u8().slice(data, data + size);
                const picture = utf8.decode(u8().subarray(data, data + size));
                return faceName.family === null ? picture : picture.replace(STAND_IN_FAMILY, () => faceName.family);
            } finally {
                lib.freeMemory(data);
            }
        });
    }

    function bars(textPtr, type, o) {
        return withBlock(PARAMS_SIZE, (params) => {
            fillParams(params, textPtr, type, o);
            const height = Math.round(o.height * UNITS_PER_MM);
            const textHeight = o.textHeight === undefined ? Math.round(height / 10) : Math.round(o.textHeight * UNITS_PER_MM);
            const symbol = lib.toSymbol(params, height, textHeight);
            if (symbol === 0) throw refusal(textPtr, type, o);
            try {
                const heap = i32(), s = symbol >> 2;
                const field = (offset) => heap[s + offset / 4];
                const record = {
                    symbology: cString(lib.codeAlias(field(SYMBOL.type))),
                    modules: field(SYMBOL.width),
                    height: field(SYMBOL.height) / UNITS_PER_MM,
                    textHeight: field(SYMBOL.textHeight) / UNITS_PER_MM,
                    leadingBlank: field(SYMBOL.leadingBlank),
                    trailingBlank: field(SYMBOL.trailingBlank),
                    quietLeft: field(SYMBOL.quietLeft),
                    quietRight: field(SYMBOL.quietRight),
                    bars: [],
                    texts: [],
                };
                const barBase = field(SYMBOL.bars) >> 2;
                for (let i = 0; i < field(SYMBOL.barCount); ++i) {
                    const b = barBase + i * (BAR_SIZE / 4);
                    record.bars.push({ left: heap[b], top: heap[b + 1] / UNITS_PER_MM, right: heap[b + 2], bottom: heap[b + 3] / UNITS_PER_MM });
                }
                const textBase = field(SYMBOL.texts) >> 2;
                for (let i = 0; i < field(SYMBOL.textCount); ++i) {
                    const t = textBase + i * (TEXT_SIZE / 4);
                    record.texts.push({
                        along: heap[t],
                        across: heap[t + 1] / UNITS_PER_MM,
                        anchor: heap[t + 2] >>> 0 === BAR_ALIGN_TOP_CENTER ? 'top' : 'bottom',
                        side: heap[t + 3] === BAR_TEXT_ABOVE ? 'above' : 'below',
                        part: heap[t + 4] === BAR_PART_ADDON ? 'addon' : 'main',
                        text: cString(heap[t + 6]),
                    });
                }
                return record;
            } finally {
                lib.symbolFree(symbol);
            }
        });
    }

    /** The symbol of a text as an SVG string, as data with format "bars",
     * or as the bytes of a WMF or BMP file. */
    function render(text, options) {
        const o = settings(options);
        const named = o.type;
        return withText(text, (textPtr) => {
            let type = named;
            if (type === 0) {
                const detected = detectType(textPtr, o.check);
                if (detected.type === 0) throw new EncodeError(detected.reason || 'no symbology takes this text', 'refused');
                type = detected.type;
            }
            return o.format === 'bars' ? bars(textPtr, type, o) : picture(textPtr, type, o);
        });
    }

    /** The name of the symbology a text would be drawn in, or null when
     * the library refuses it (render then throws its reason). */
    function detect(text, options) {
        const { check } = settings(options);
        return withText(text, (textPtr) => {
            const { type } = detectType(textPtr, check);
            return type === 0 ? null : cString(lib.codeAlias(type));
        });
    }

    /** Every symbology: its name for render's symbology option and its
     * English title ("Interleaved 2 of 5"). */
    function symbologies() {
        return list.map(({ name, title }) => ({ name, title }));
    }

    return { render, detect, symbologies };
}
