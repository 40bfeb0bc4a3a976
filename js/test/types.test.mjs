// index.d.ts as TypeScript reads it: test/usage.ts compiles, strictly, and
// the calls it marks as wrong do not.
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

test('the declarations take the calls a user writes and refuse wrong ones', () => {
    const here = fileURLToPath(new URL('..', import.meta.url));
    execFileSync(process.execPath, ['node_modules/typescript/bin/tsc', '--noEmit', '--strict', '--module', 'nodenext',
        '--moduleResolution', 'nodenext', '--target', 'es2022', 'test/usage.ts'], { cwd: here, stdio: 'inherit' });
});
