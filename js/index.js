// quillmark: barcodes as SVG or as data, from the library built to
// WebAssembly, which is embedded in the module it imports.
import createQuillmark from './dist/quillmark-wasm.mjs';
import { bind, EncodeError } from './src/api.js';

const api = bind(await createQuillmark());

export const { render, detect, symbologies, gs1Check, toDigitalLink, fromDigitalLink } = api;
export { EncodeError };
