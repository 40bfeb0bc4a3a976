// The package's calls over an instance of the library's WebAssembly: each
// turns its caller's arguments into a parameter block in the instance's
// memory, calls the library, and turns its answer into a string, an
// object or an EncodeError. Kept free of imports, so that the preview page
// can take it into a classic script of its own.

// The C structures as they lie in 32-bit WebAssembly memory (include/quillmark.h),
// the fields the package reads or writes itself: every other option is set
// by the library from its words (BarPictureSet).
const PARAMS_SIZE = 304; // BarParams
const PARAMS = {
    structSize: 0, text: 4, typeMask: 8, orientation: 24, align: 28, addCheck: 32, textPos: 36,
    color: 44, ecc: 52, symbolSize: 56, eci: 60,
};
// BarPictureOptions in its third version, which BarPictureDefaults fills whole.
const OPTIONS_SIZE = 84;
const OPTIONS = { structSize: 0, resolution: 8, height: 16, textHeight: 36, foreground: 40, face: 56 };
const SYMBOL = {
    type: 4, width: 8, height: 12, textHeight: 16, leadingBlank: 20, trailingBlank: 24,
    quietLeft: 28, quietRight: 32, barCount: 36, textCount: 40, bars: 48, texts: 52,
    rows: 56, columns: 60, modules: 64,
};
const BAR_SIZE = 16; // BarSymbolBar
const BAR = { left: 0, top: 4, right: 8, bottom: 12 };
const TEXT_SIZE = 28; // BarSymbolText
const TEXT = { along: 0, across: 4, align: 8, side: 12, part: 16, text: 24 };
// Each of the offsets above beside the one the library's build reports
// (QuillmarkLayout, js/native/layout.c, in this order): bind() refuses a
// library laid out otherwise.
const LAYOUT = [
    ['the size of BarParams', PARAMS_SIZE], ['BarParams.dwStructSize', PARAMS.structSize],
    ['BarParams.lpszText', PARAMS.text], ['BarParams.dwTypeMask', PARAMS.typeMask],
    ['BarParams.nOrientation', PARAMS.orientation], ['BarParams.nAlign', PARAMS.align],
    ['BarParams.bAddCheck', PARAMS.addCheck], ['BarParams.nTextPos', PARAMS.textPos],
    ['BarParams.crColor', PARAMS.color],
    ['the size of BarPictureOptions', OPTIONS_SIZE], ['BarPictureOptions.dwStructSize', OPTIONS.structSize],
    ['BarPictureOptions.nResolution', OPTIONS.resolution], ['BarPictureOptions.nHeight', OPTIONS.height],
    ['BarPictureOptions.nTextHeight', OPTIONS.textHeight], ['BarPictureOptions.dwForeground', OPTIONS.foreground],
    ['BarPictureOptions.lpszFace', OPTIONS.face],
    ['BarSymbol.dwType', SYMBOL.type], ['BarSymbol.nWidth', SYMBOL.width], ['BarSymbol.nHeight', SYMBOL.height],
    ['BarSymbol.nTextHeight', SYMBOL.textHeight], ['BarSymbol.nLeadingBlank', SYMBOL.leadingBlank],
    ['BarSymbol.nTrailingBlank', SYMBOL.trailingBlank], ['BarSymbol.nQuietLeft', SYMBOL.quietLeft],
    ['BarSymbol.nQuietRight', SYMBOL.quietRight], ['BarSymbol.nBarCount', SYMBOL.barCount],
    ['BarSymbol.nTextCount', SYMBOL.textCount], ['BarSymbol.lpBars', SYMBOL.bars],
    ['BarSymbol.lpTexts', SYMBOL.texts],
    ['the size of BarSymbolBar', BAR_SIZE], ['BarSymbolBar.nTop', BAR.top], ['BarSymbolBar.nRight', BAR.right],
    ['BarSymbolBar.nBottom', BAR.bottom],
    ['the size of BarSymbolText', TEXT_SIZE], ['BarSymbolText.nAcross', TEXT.across],
    ['BarSymbolText.dwAlign', TEXT.align], ['BarSymbolText.nSide', TEXT.side],
    ['BarSymbolText.nPart', TEXT.part], ['BarSymbolText.lpszText', TEXT.text],
    ['BarParams.nEcc', PARAMS.ecc], ['BarParams.nSymbolSize', PARAMS.symbolSize],
    ['BarParams.nEci', PARAMS.eci], ['BarSymbol.nRows', SYMBOL.rows],
    ['BarSymbol.nColumns', SYMBOL.columns], ['BarSymbol.lpModules', SYMBOL.modules],
];
// The two-dimensional symbologies' type bits, which symbologies() leaves
// out and render takes by name; their options' values.
const TWO_DIMENSIONAL = 0xf0000000;
const ECC_LEVELS = { L: 1, M: 2, Q: 3, H: 4 };
const ECIS = { utf8: 26, sjis: 20 };
const BAR_ALIGN_TOP_CENTER = 6;
const BAR_TEXT_ABOVE = 3;
const BAR_PART_ADDON = 1;
// Each symbology's check characters as its standard requires them.
const BAR_CHECK_STANDARD = 2;
const RESULTS = ['ok', 'draw', 'file', 'resource', 'options'];
// The units per inch of the pictures render makes: the SVG is laid out
// exactly (its format's word sets BAR_PICTURE_EXACT), in micrometres; the
// WMF is on a grid of hundredths of a millimetre, which every length given
// to the hundredth falls on, and the BMP at the library's 300 dpi, its
// module whole pixels.
const RESOLUTIONS = { svg: 2540, wmf: 2540, bmp: 300 };
const TEXT_POSITIONS = { default: 0, none: 1, below: 2, above: 3 };
// The add-ons the retail symbologies may carry, each alone a type bit too.
const ADDONS = [0x4, 0x8];
// Across the symbol in the records "bars" gives: one unit is a micrometre,
// as in the exact SVG whose options the record is made with.
const UNITS_PER_MM = 1000;
const DEFAULTS = {
    symbology: undefined, format: 'svg', xdim: undefined, height: undefined, quietZone: undefined,
    rotate: 0, text: 'default', color: '#000000', background: '#ffffff', check: undefined,
    font: '', textHeight: undefined, barReduction: 0, quietMarks: false, spreadText: false,
    gs1Strict: false,
    ecc: undefined, symbolSize: undefined, eci: undefined,
};
// BAR_EAN128, whose text opening with a bracket is a GS1 element string,
// and BarGs1Check's flag.
const BAR_EAN128 = 0x2000;
const BAR_GS1_STRICT = 1;

/** A text the library refuses, or a symbol it cannot draw as asked. */
export class EncodeError extends Error {
    constructor(reason, code) {
        super(reason);
        this.name = 'EncodeError';
        this.reason = reason;
        this.code = code;
    }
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

function boolean(name, value) {
    if (typeof value !== 'boolean') throw new TypeError(`${name} must be true or false, not ${shown(value)}`);
    return value;
}

function oneOf(name, value, choices, error) {
    if (!choices.includes(value)) throw new error(`${name} must be ${choices.map(shown).join(', ').replace(/, ([^,]*)$/, ' or $1')}, not ${shown(value)}`);
    return value;
}

// The text as UTF-8, without NUL, for a QR Code under ECI 26.
function utf8Of(text) {
    if (typeof text !== 'string') throw new TypeError(`the text must be a string, not ${typeof text}`);
    if (text.includes('\0')) throw new EncodeError('character U+0000 is not a character barcodes encode', 'refused');
    const encoded = new TextEncoder().encode(text);
    const bytes = new Uint8Array(encoded.length + 1);
    bytes.set(encoded);
    return bytes;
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
        paramsWhyRefused: wasm._BarParamsWhyRefused,
        toSymbol: wasm._BarToSymbol, symbolFree: wasm._BarSymbolFree,
        pictureDefaults: wasm._BarPictureDefaults, toPictureMemory: wasm._BarToPictureMemory,
        freeMemory: wasm._BarFreeMemory, pictureWhyRefused: wasm._BarPictureWhyRefused,
        pictureSet: wasm._BarPictureSet, standardHeight: wasm._BarPictureStandardHeight,
        layout: wasm._QuillmarkLayout,
        gs1Check: wasm._BarGs1Check, gs1ToDigitalLink: wasm._BarGs1ToDigitalLink,
        gs1FromDigitalLink: wasm._BarGs1FromDigitalLink,
    };
    // The views are made anew when memory has grown.
    const u8 = () => wasm.HEAPU8;
    const i32 = () => wasm.HEAP32;
    if (typeof lib.layout !== 'function') throw new Error('quillmark: the library does not report its layout (QuillmarkLayout)');
    LAYOUT.forEach(([name, known], index) => {
        const built = lib.layout(index);
        if (built !== known) throw new Error(`quillmark: ${name} is ${built} in the library, this package knows ${known}`);
    });
    if (lib.layout(LAYOUT.length) !== -1) throw new Error('quillmark: the library reports more of its layout than this package knows');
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

    function withText(text, body, utf8 = false) {
        const bytes = utf8 ? utf8Of(text) : bytesOf(text);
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

    function blockWhyRefused(params) {
        const length = lib.paramsWhyRefused(params, 0, 0);
        if (length <= 0) return length < 0 ? 'the library ran out of memory' : null;
        return withBlock(length + 1, (buffer) => {
            lib.paramsWhyRefused(params, buffer, length + 1);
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

    // The picture's options from their words, as the library reads them
    // (BarPictureSet): the format first, the words, then the format's units
    // per inch. A word the library refuses is a RangeError with its
    // sentence.
    function pictureOptions(format, words) {
        return withBlock(OPTIONS_SIZE + REASON_SIZE, (options) => {
            const reason = options + OPTIONS_SIZE;
            lib.pictureDefaults(options);
            for (const [name, value] of [['format', format], ...words]) {
                if (/[^\u0001-\u00ff]/.test(value)) throw new RangeError(`${name} takes none of the characters of ${shown(value)}`);
                const given = withText(name, (namePtr) => withText(value, (valuePtr) => lib.pictureSet(options, namePtr, valuePtr, reason, REASON_SIZE)));
                if (given !== 0) throw new RangeError(cString(reason));
            }
            i32()[(options + OPTIONS.resolution) >> 2] = RESOLUTIONS[format];
            return u8().slice(options, options + OPTIONS_SIZE);
        });
    }

    // A length as the library's words take it: a number of millimetres, or
    // a string such as "0.33mm", "2in" or "12pt".
    function length(name, value) {
        if (typeof value === 'string') return value;
        if (typeof value !== 'number') throw new TypeError(`${name} must be a number of millimetres or a length such as "0.33mm", not ${shown(value)}`);
        return `${number(name, value)}mm`;
    }

    function word(name, value) {
        if (typeof value !== 'string') throw new TypeError(`${name} must be a string, not ${shown(value)}`);
        return value;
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
        const words = [];
        if (given('xdim') !== undefined) words.push(['xdim', length('xdim', given('xdim'))]);
        // Left out, the SVG has the symbology's standard height, the
        // library's, and the bars' data BARS_HEIGHT.
        if (given('height') !== undefined) words.push(['height', length('height', given('height'))]);
        const quietZone = given('quietZone');
        if (quietZone !== undefined) {
            if (typeof quietZone !== 'number' && typeof quietZone !== 'string') throw new TypeError(`quietZone must be a number, not ${shown(quietZone)}`);
            words.push(['quietZone', typeof quietZone === 'number' ? String(number('quietZone', quietZone)) : quietZone]);
        }
        if (given('textHeight') !== undefined) words.push(['textHeight', length('textHeight', given('textHeight'))]);
        // 0, the default, is no reduction.
        if (given('barReduction') !== 0) words.push(['barReduction', length('barReduction', given('barReduction'))]);
        words.push(['color', word('color', given('color'))], ['background', word('background', given('background'))]);
        words.push(['quietMarks', boolean('quietMarks', given('quietMarks')) ? 'on' : 'off']);
        words.push(['spreadText', boolean('spreadText', given('spreadText')) ? 'on' : 'off']);
        const o = {
            type: typeOf(given('symbology')),
            format: oneOf('format', given('format'), ['svg', 'bars', 'wmf', 'bmp'], TypeError),
            rotate: oneOf('rotate', number('rotate', given('rotate')), [0, 90, 180, 270], RangeError),
            text: oneOf('text', given('text'), Object.keys(TEXT_POSITIONS), TypeError),
            check: given('check') === undefined ? BAR_CHECK_STANDARD : boolean('check', given('check')) ? 1 : 0,
            font: given('font'),
            gs1Strict: boolean('gs1Strict', given('gs1Strict')),
            ecc: given('ecc') === undefined ? 0 : ECC_LEVELS[oneOf('ecc', given('ecc'), Object.keys(ECC_LEVELS), TypeError)],
            symbolSize: given('symbolSize') === undefined ? 0 : number('symbolSize', given('symbolSize')),
            eci: given('eci') === undefined ? 0
                : typeof given('eci') === 'string' ? ECIS[oneOf('eci', given('eci'), Object.keys(ECIS), TypeError)]
                : number('eci', given('eci')),
        };
        if (typeof o.font !== 'string') throw new TypeError(`font must be a face name, not ${shown(o.font)}`);
        o.options = pictureOptions(o.format === 'bars' ? 'svg' : o.format, words);
        const fields = new DataView(o.options.buffer);
        o.foreground = fields.getUint32(OPTIONS.foreground, true);
        // Hundredths of a millimetre, 0 for a height or text height left out.
        o.height = fields.getInt32(OPTIONS.height, true);
        o.textHeight = fields.getInt32(OPTIONS.textHeight, true);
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
        heap[p + PARAMS.ecc / 4] = o.ecc;
        heap[p + PARAMS.symbolSize / 4] = o.symbolSize;
        heap[p + PARAMS.eci / 4] = o.eci;
    }

    function refusal(textPtr, type, o, params) {
        // A two-dimensional symbol's reason needs the block's own options.
        const reason = (type & TWO_DIMENSIONAL) !== 0 ? blockWhyRefused(params) : whyRefused(textPtr, type, o.check);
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
        // A metafile names its face in single bytes.
        if (o.format !== 'svg' && faceName.family !== null)
            throw new RangeError(`a ${o.format.toUpperCase()}'s font is named in Latin-1 characters, not ${shown(o.font)}`);
        return withBlock(PARAMS_SIZE + OPTIONS_SIZE + 8 + faceBytes.length + 1, (block) => {
            const params = block, options = block + PARAMS_SIZE, out = options + OPTIONS_SIZE;
            const face = out + 8;
            fillParams(params, textPtr, type, o);
            u8().set(faceBytes, face);
            u8().set(o.options, options);
            i32()[(options + OPTIONS.face) >> 2] = face;
            const result = lib.toPictureMemory(out, out + 4, options, params);
            // This build draws no text on a raster.
            if (result === 3 && o.format === 'bmp')
                throw new EncodeError('a BMP of this build has no fonts for its text; give text: "none" (an ISBN\'s line and an add-on\'s digits stay), or make a WMF or an SVG', 'resource');
            if (result === 1) throw refusal(textPtr, type, o, params);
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

    // The SVG's height and text band, in micrometres, when its height is
    // left out: the symbology's standard one, the library's.
    function standardHeight(params, o) {
        return withBlock(OPTIONS_SIZE + 8, (block) => {
            const out = block + OPTIONS_SIZE;
            u8().set(o.options, block);
            const result = lib.standardHeight(block, params, out, out + 4);
            if (result === 4) throw new EncodeError(pictureRefusal(block, params), 'options');
            if (result !== 0) return null;
            return { height: i32()[out >> 2], textHeight: i32()[(out >> 2) + 1] };
        });
    }

    function bars(textPtr, type, o) {
        return withBlock(PARAMS_SIZE, (params) => {
            fillParams(params, textPtr, type, o);
            // Micrometres across, from the options' hundredths of a millimetre.
            const standard = o.height === 0 ? standardHeight(params, o) : null;
            if (o.height === 0 && standard === null) throw refusal(textPtr, type, o, params);
            const height = standard ? standard.height : o.height * 10;
            const textHeight = standard ? standard.textHeight
                : o.textHeight === 0 ? Math.round(height / 10) : o.textHeight * 10;
            const symbol = lib.toSymbol(params, height, textHeight);
            if (symbol === 0) throw refusal(textPtr, type, o, params);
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
                    // A two-dimensional symbol's rows of modules, '1' dark.
                    matrix: [],
                };
                const rows = field(SYMBOL.rows), columns = field(SYMBOL.columns);
                const modules = field(SYMBOL.modules), bytes = u8();
                for (let r = 0; r < rows && modules !== 0; ++r) {
                    let row = '';
                    for (let c = 0; c < columns; ++c) row += bytes[modules + r * columns + c] ? '1' : '0';
                    record.matrix.push(row);
                }
                const barBase = field(SYMBOL.bars) >> 2;
                for (let i = 0; i < field(SYMBOL.barCount); ++i) {
                    const b = barBase + i * (BAR_SIZE / 4);
                    record.bars.push({
                        left: heap[b + BAR.left / 4], top: heap[b + BAR.top / 4] / UNITS_PER_MM,
                        right: heap[b + BAR.right / 4], bottom: heap[b + BAR.bottom / 4] / UNITS_PER_MM,
                    });
                }
                const textBase = field(SYMBOL.texts) >> 2;
                for (let i = 0; i < field(SYMBOL.textCount); ++i) {
                    const t = textBase + i * (TEXT_SIZE / 4);
                    record.texts.push({
                        along: heap[t + TEXT.along / 4],
                        across: heap[t + TEXT.across / 4] / UNITS_PER_MM,
                        anchor: heap[t + TEXT.align / 4] >>> 0 === BAR_ALIGN_TOP_CENTER ? 'top' : 'bottom',
                        side: heap[t + TEXT.side / 4] === BAR_TEXT_ABOVE ? 'above' : 'below',
                        part: heap[t + TEXT.part / 4] === BAR_PART_ADDON ? 'addon' : 'main',
                        text: cString(heap[t + TEXT.text / 4]),
                    });
                }
                return record;
            } finally {
                lib.symbolFree(symbol);
            }
        });
    }

    // BarGs1Check over the element strings: { result: 1, 2 with the
    // warning, or 0 with the refusal; reason }.
    function checkLabel(strings, strict) {
        const texts = strings.map(bytesOf);
        const size = 4 * texts.length + texts.reduce((n, t) => n + t.length + 1, 0);
        return withBlock(size + REASON_SIZE, (block) => {
            const reason = block + size;
            let at = block + 4 * texts.length;
            texts.forEach((t, i) => {
                i32()[(block >> 2) + i] = at;
                u8().set(t, at);
                at += t.length + 1;
            });
            const result = lib.gs1Check(block, texts.length, strict ? BAR_GS1_STRICT : 0, reason, REASON_SIZE);
            return { result, reason: cString(reason) };
        });
    }

    // A warning of a requisite the element string lacks: Node's warning,
    // else the console's.
    function warn(reason) {
        if (typeof globalThis.process?.emitWarning === 'function') globalThis.process.emitWarning(reason, 'Gs1Warning');
        else console.warn(`quillmark: ${reason}`);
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
            // A GS1 element string: its requisites, which another symbol
            // of the label may hold, warned of or, strict, refused.
            if (type === BAR_EAN128 && (text.startsWith('(') || text.startsWith('['))) {
                const { result, reason } = checkLabel([text], o.gs1Strict);
                if (result === 0) throw new EncodeError(reason, 'refused');
                if (result < 0) throw new EncodeError('the library ran out of memory', 'resource');
                if (result === 2) warn(reason);
            }
            return o.format === 'bars' ? bars(textPtr, type, o) : picture(textPtr, type, o);
        }, o.eci === ECIS.utf8);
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

    /** Every linear symbology, or with { twoDimensional: true } the
     * two-dimensional ones: its name for render's symbology option and its
     * English title ("Interleaved 2 of 5"). */
    function symbologies(options) {
        const twoDimensional = options?.twoDimensional === true;
        return list.filter(({ type }) => ((type & TWO_DIMENSIONAL) !== 0) === twoDimensional)
            .map(({ name, title }) => ({ name, title }));
    }

    /** GS1 element strings checked as one label's: undefined when they hold
     * together, a warning of a missing requisite (an EncodeError with
     * strict: true), an EncodeError with the rule they break. */
    function gs1Check(...args) {
        const last = args.at(-1);
        const options = last !== null && typeof last === 'object' ? args.pop() : {};
        for (const key in options) {
            if (key !== 'strict') throw new TypeError(`no option is called ${JSON.stringify(key)}`);
        }
        const strict = options.strict === undefined ? false : boolean('strict', options.strict);
        for (const s of args) {
            if (typeof s !== 'string') throw new TypeError(`an element string must be a string, not ${shown(s)}`);
        }
        const { result, reason } = checkLabel(args, strict);
        if (result === 0) throw new EncodeError(reason, 'refused');
        if (result < 0) throw new EncodeError('the library ran out of memory', 'resource');
        if (result === 2) warn(reason);
        return undefined;
    }

    // BarGs1ToDigitalLink or BarGs1FromDigitalLink: the answer, or an
    // EncodeError with the library's sentence.
    function converted(text, domain, toLink) {
        if (typeof text !== 'string') throw new TypeError(`${toLink ? 'the element string' : 'the link'} must be a string, not ${shown(text)}`);
        const size = 3 * text.length + domain.length + 64;
        return withText(text, (textPtr) => withText(domain, (domainPtr) => withBlock(size + REASON_SIZE, (out) => {
            const reason = out + size;
            const result = toLink ? lib.gs1ToDigitalLink(textPtr, domainPtr, out, size, reason, REASON_SIZE)
                : lib.gs1FromDigitalLink(textPtr, out, size, reason, REASON_SIZE);
            if (result === 0) throw new EncodeError(cString(reason), 'refused');
            if (result < 0) throw new EncodeError(cString(reason) || 'the library ran out of memory', 'resource');
            return cString(out);
        })));
    }

    /** The GS1 Digital Link URI of an element string, under options.domain
     * (default https://id.gs1.org). */
    function toDigitalLink(elements, options) {
        const domain = options?.domain ?? '';
        if (typeof domain !== 'string') throw new TypeError(`domain must be a string, not ${shown(domain)}`);
        return converted(elements, domain, true);
    }

    /** The element string of a GS1 Digital Link URI, checked by GS1's rules. */
    function fromDigitalLink(uri) {
        return converted(uri, '', false);
    }

    return { render, detect, symbologies, gs1Check, toDigitalLink, fromDigitalLink };
}
