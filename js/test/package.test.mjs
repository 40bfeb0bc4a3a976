// The package as npm packs it, installed offline into a folder of its own
// and imported from there.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { scratch } from './helpers.mjs';

const here = fileURLToPath(new URL('..', import.meta.url));

test('npm pack makes a tarball that installs offline and works where it is installed', (t) => {
    const dir = scratch(t);
    const npm = (args, cwd) => execFileSync('npm', [...args, '--offline', '--no-audit', '--no-fund'], { cwd, encoding: 'utf8' });
    const [packed] = JSON.parse(npm(['pack', '--json', '--pack-destination', dir], here));
    assert.deepEqual(packed.files.map((f) => f.path).sort(),
        ['README.md', 'dist/quillmark-wasm.mjs', 'index.d.ts', 'index.js', 'package.json', 'src/api.js']);
    const user = join(dir, 'user');
    execFileSync('mkdir', [user]);
    writeFileSync(join(user, 'package.json'), '{ "name": "user", "private": true, "type": "module" }');
    npm(['install', join(dir, packed.filename)], user);
    writeFileSync(join(user, 'main.js'), [
        "import { render, detect, EncodeError } from 'quillmark';",
        "console.log(detect('4006381333931'), render('4006381333931').length > 1000);",
        "try { render('4006381333932', { symbology: 'ean13' }); } catch (e) { console.log(e instanceof EncodeError, e.reason); }",
    ].join('\n'));
    const out = execFileSync('node', ['main.js'], { cwd: user, encoding: 'utf8' });
    assert.equal(out, "ean13 true\ntrue EAN-13: the check digit '2' is wrong, the right one is '1'\n");
});
