// The Markdown files' JavaScript blocks run against this package, and the
// WebAssembly's gzipped size they state against the one just built: the
// scripts are tests/readme/'s, which the C build's Readme.Blocks shares.
import { execFileSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
// A failure shows what the script said, each failing block and its output.
const script = (name, ...args) => {
    try {
        execFileSync('bash', [join(root, 'tests', 'readme', name), root, ...args], { encoding: 'utf8' });
    } catch (error) {
        throw new Error(`${name} failed:\n${error.stdout}${error.stderr}`);
    }
};

test('every js block of the Markdown files runs', () => {
    script('run_js.sh');
});

test('the stated WebAssembly size is the build\'s', () => {
    script('stated_sizes.sh', join(root, 'js', 'build', 'quillmark.wasm'));
});
