// quillmark: barcodes as SVG, WMF, BMP or data, from the library built to WebAssembly.

/**
 * How render draws a symbol; every field may be left out, and one that is
 * null is taken as left out. The package checks each field's type
 * (TypeError); lengths, colours and quiet zones are read by the library
 * with the quillmark program's rules (BarPictureSet), a value it refuses a
 * RangeError with its sentence ("xdim: unknown unit \"km\" in \"1km\" (mm,
 * cm, in, pt or px)"), NaN and Infinity too; what can be drawn so is the
 * library's to say (EncodeError).
 *
 * A length is a number of millimetres or a string as the program takes
 * it: a number greater than 0 and a unit, mm (also none), cm, in, pt or px
 * (a pixel at 300 dpi, the program's default resolution), such as "0.33mm"
 * or "2in"; one that rounds to no micrometre (the module and the bar
 * reduction) or hundredth of a millimetre (the others) is refused.
 */
export type Length = number | string;

/**
 * A colour as the program takes it: "#rgb", "#rrggbb", "#rrggbbaa" (aa the
 * opacity), one of CSS's 148 colour names ("navy", "rebeccapurple") or
 * "cmyk(C,M,Y,K)", inks in per cent (0 to 100, decimals allowed) drawn as
 * their likeness: red 255 (1 - C) (1 - K) and so on.
 */
export type Colour = string;

/** How render draws a symbol (see Length and Colour). */
export interface RenderOptions {
    /** A name from symbologies(), "EAN-13" or the like; left out, the library picks it for the text (see detect). */
    symbology?: string;
    /**
     * "svg" (the default) for an SVG document, "bars" for the symbol as data:
     * unturned, along in modules, so that xdim, quietZone, rotate, color,
     * background and font are the caller's to apply; "wmf" and "bmp" for the
     * bytes of Windows' own files, laid out as the library lays out a PNG.
     * A WMF is a placeable metafile of 2540 units per inch (its lengths on
     * hundredths of a millimetre), the bars as rectangles, the text as text
     * naming its font for the reader to find (a Latin-1 name, else
     * RangeError). A BMP is a bitmap at 300 dpi, the module whole pixels,
     * one bit a pixel (32 with a colour that is not opaque); this
     * WebAssembly build has no fonts to draw a BMP's text with, so a BMP
     * needs text: "none" (else EncodeError with code "resource"), and an
     * ISBN or a symbol with an add-on, whose line and digits stay, is no BMP.
     */
    format?: 'svg' | 'bars' | 'wmf' | 'bmp';
    /** The narrow module's width; 0.33 (millimetres). */
    xdim?: Length;
    /**
     * Across the symbol, its text included; left out, the SVG and the
     * bars' data have the symbology's standard height (EAN-13 bars 22.85 mm
     * at 0.33 mm, ITF-14 and GS1-128 31.75 mm, postal codes 5 mm, most
     * others 15% of the length, at least 6.35 mm).
     */
    height?: Length;
    /** Whole modules of blank before and after the symbol, 0 to 1000 (a number or its digits); left out, its standard's own. */
    quietZone?: number | string;
    /** Degrees counter-clockwise: 0, 90, 180 or 270; 0. */
    rotate?: 0 | 90 | 180 | 270;
    /** Where the human-readable text goes; "default" is the symbology's own place. */
    text?: 'default' | 'none' | 'below' | 'above';
    /**
     * The text's height; left out, for EAN, UPC and ISBN the
     * height GS1 gives their digits at the x-dimension (2.75 mm at 0.33 mm),
     * for the others as high, at most a quarter of the bars (in the bars'
     * data of a height given, a tenth of it).
     */
    textHeight?: Length;
    /** Bars and text; "#000000". */
    color?: Colour;
    /** The ground, likewise, or "none" or "transparent"; "#ffffff". */
    background?: Colour;
    /**
     * Left out, each symbology has the check characters its standard requires
     * (Telepen, RM4SCC, POSTNET, Code 93 and Code 128 their own;
     * EAN, UPC, ISBN, PZN, Leitcode and Identcode texts carry theirs, which
     * are verified); true appends them to every symbology that has them
     * instead of checking the text's own, false leaves them out.
     */
    check?: boolean;
    /**
     * The two-dimensional symbologies ("qr", "gs1-qr", "datamatrix",
     * "gs1-datamatrix", named as symbology; symbologies({ twoDimensional:
     * true }) lists them): QR Code's error correction, "M" when left out.
     */
    ecc?: 'L' | 'M' | 'Q' | 'H';
    /** QR Code's version 1 to 40, or the Data Matrix size's number; left out, the smallest that holds the text (a text too long for the one given is refused). */
    symbolSize?: number;
    /** "utf8": the text goes as UTF-8 under ECI 26; "sjis" (ECI 20) or an ECI number with Latin-1 text; left out, Latin-1. */
    eci?: 'utf8' | 'sjis' | number;
    /** The text's face in the SVG, such as "OCR-B" or "Noto Sans JP", any characters; left out, "OCR B" for EAN, UPC and ISBN, else monospace. */
    font?: string;
    /**
     * Bar width reduction for ink spread: every bar narrower by this, half at
     * each edge, its centre kept; 0, none. The SVG is at the exact
     * sizes asked, to the micrometre; a reduction that leaves a bar no width
     * throws EncodeError with code "options".
     */
    barReduction?: Length;
    /** EAN-13, UPC-A, ISBN: ">" in the quiet zone after the symbol; EAN-8: "<" before and ">" after it; false. */
    quietMarks?: boolean;
    /** The text of Code 39, Code 128 and the others a character under each symbol character, not one centred line; false. */
    spreadText?: boolean;
    /**
     * A GS1 element string ("(02)09501101530003") lacking a requisite of its identifiers, which
     * another symbol of the label may hold, throws EncodeError; false: drawn, with a warning
     * (Node's process warning "Gs1Warning", else the console's).
     */
    gs1Strict?: boolean;
}

/** One bar: modules along the symbol from its start, millimetres across from its top edge. */
export interface SymbolBar {
    left: number;
    right: number;
    top: number;
    bottom: number;
}

/** One human-readable text, one line centred on its point. */
export interface SymbolText {
    /** Modules along from the symbol's start. */
    along: number;
    /** Millimetres across from the top edge, to the text's top or bottom as anchor says. */
    across: number;
    anchor: 'top' | 'bottom';
    side: 'above' | 'below';
    part: 'main' | 'addon';
    text: string;
}

/** The symbol as data, unturned, for callers who draw it themselves. */
export interface SymbolRecord {
    /** The name of the symbology drawn. */
    symbology: string;
    /** The symbol's length in modules. */
    modules: number;
    /** Millimetres across, as given, and the text's height. */
    height: number;
    textHeight: number;
    /** Modules the symbol's own row leaves blank before its first bar and after its last. */
    leadingBlank: number;
    trailingBlank: number;
    /** The quiet zones its standard asks for, in modules. */
    quietLeft: number;
    quietRight: number;
    bars: SymbolBar[];
    texts: SymbolText[];
    /** A two-dimensional symbol's modules, its rows from the top, each a string of "1" (dark) and "0"; empty for a linear one. */
    matrix: string[];
}

/** A text the library refuses, with its reason, or a symbol it cannot draw as asked. */
export class EncodeError extends Error {
    /** The library's sentence, such as "EAN-13: the check digit '2' is wrong, the right one is '1'". */
    readonly reason: string;
    /** "refused" for the text, "options" for a picture out of limits or one no scanner could
     * read (bars too like their ground, text too small), "resource" for memory. */
    readonly code: 'refused' | 'options' | 'resource' | 'draw' | 'file';
}

/**
 * The symbol of a text. Throws EncodeError when no symbology (or not the one
 * named) takes the text, TypeError or RangeError for a malformed option.
 */
export function render(text: string, options?: (RenderOptions & { format?: 'svg' }) | null): string;
export function render(text: string, options: RenderOptions & { format: 'bars' }): SymbolRecord;
export function render(text: string, options: RenderOptions & { format: 'wmf' | 'bmp' }): Uint8Array;

/**
 * The name of the symbology render would pick for the text, or null when the
 * library refuses it (a retail number with a wrong check digit, for one):
 * render then throws EncodeError with the library's sentence. Takes render's
 * options, checked alike; only check changes the answer.
 */
export function detect(text: string, options?: RenderOptions | null): string | null;

/** Every symbology: the name render takes and its English title ("Interleaved 2 of 5"). */
export function symbologies(options?: { twoDimensional?: boolean }): { name: string; title: string }[];

/**
 * GS1 element strings checked as the symbols of one label: each string's own rules, the
 * identifiers GS1 forbids together and the requisites over them all. Returns when they hold
 * together (a missing requisite warned of as render warns); throws EncodeError with the library's
 * sentence for a rule broken, a missing requisite too with strict: true.
 */
export function gs1Check(...strings: string[]): void;
export function gs1Check(...args: [...strings: string[], options: { strict?: boolean }]): void;

/**
 * The GS1 Digital Link URI of an element string, under domain (a scheme, a host and any path;
 * default https://id.gs1.org): "https://id.gs1.org/01/09506000134352/10/ABC123?17=261231".
 * Throws EncodeError with the library's sentence when it cannot be one.
 */
export function toDigitalLink(elements: string, options?: { domain?: string } | null): string;

/** The element string of a GS1 Digital Link URI, checked by GS1's rules; EncodeError when refused. */
export function fromDigitalLink(uri: string): string;
