// quillmark: barcodes as SVG, WMF, BMP or data, from the library built to WebAssembly.

/**
 * How render draws a symbol; every field may be left out, and one that is
 * null is taken as left out. The package checks each field's type
 * (TypeError) and range (RangeError, NaN and Infinity included); what can
 * be drawn so is the library's to say (EncodeError).
 */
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
    /** The narrow module's width in millimetres; 0.33. */
    xdim?: number;
    /** Across the symbol, its text included, in millimetres; 20. */
    height?: number;
    /** Whole modules of blank before and after the symbol, 0 to 10000; left out, its standard's own. */
    quietZone?: number;
    /** Degrees counter-clockwise: 0, 90, 180 or 270; 0. */
    rotate?: 0 | 90 | 180 | 270;
    /** Where the human-readable text goes; "default" is the symbology's own place. */
    text?: 'default' | 'none' | 'below' | 'above';
    /**
     * The text's height in millimetres; left out, for EAN, UPC and ISBN the
     * height GS1 gives their digits at the x-dimension (2.75 mm at 0.33 mm),
     * for the others in the SVG as high, at most a quarter of the height,
     * and in the bars' data a tenth of the height.
     */
    textHeight?: number;
    /**
     * Bars and text: "#rgb", "#rrggbb", "#rrggbbaa" or "cmyk(C,M,Y,K)" (inks in
     * per cent, 0 to 100, drawn as their likeness: red 255 (1 - C) (1 - K) and
     * so on); "#000000".
     */
    color?: string;
    /** The ground, likewise, or "transparent"; "#ffffff". */
    background?: string;
    /** Append the symbology's check characters instead of checking the text's own: true or false; false. */
    check?: boolean;
    /** The text's face in the SVG, such as "OCR-B" or "Noto Sans JP", any characters; left out, "OCR B" for EAN, UPC and ISBN, else monospace. */
    font?: string;
    /**
     * Bar width reduction for ink spread, in millimetres: every bar narrower by
     * this, half at each edge, its centre kept; 0. The SVG is at the exact
     * sizes asked, to the micrometre; a reduction that leaves a bar no width
     * throws EncodeError with code "options".
     */
    barReduction?: number;
    /** EAN-13, UPC-A, ISBN: ">" in the quiet zone after the symbol; EAN-8: "<" before and ">" after it; false. */
    quietMarks?: boolean;
    /** The text of Code 39, Code 128 and the others a character under each symbol character, not one centred line; false. */
    spreadText?: boolean;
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
export function symbologies(): { name: string; title: string }[];
