// Runs recorded and played back on the page: a run played on the page downloads as a replay
// that the desktop game verifies with the headless game's screens and plays back in the
// terminal and the window to its recorded end, and the runs recorded by the
// headless game, and by the window and the terminal where their runners kept them (those of
// less than 5 s: a link plays at the recorded pace), play back on the page from a link, each
// to its recorded ending and status.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync }
    from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { deflateRawSync } from 'node:zlib';
import { browserForTests, buildDir, checkerPath, openPage, playKeys, root, settled, typed }
    from './browser.mjs';

const chromium = browserForTests();
const scenarioMazes = join(root, 'tests', 'scenarios', 'mazes');
// Not the page's: it has no window to close, and refuses a file that is no maze.
const notThePage = /^(closed|not-a-maze)\./;

function makeScenarios() {
    const folder = mkdtempSync(join(tmpdir(), 'quarlow-replays-'));
    execFileSync(join(buildDir, 'quarlow-scenarios'), [
        join(root, 'tests', 'scenarios', 'scenarios.txt'), folder, join(root, 'MAZES'),
        scenarioMazes]);
    return folder;
}

// Plays `replay` (in `folder`) back at full speed in the desktop game's terminal, inside a
// pseudo-terminal, or its window, on a virtual display of its own. Its input stays open, as a
// key would stop the playback: the status is 0 where the run went as recorded, and 1 with the
// first key where it went otherwise.
function playedBack(frontEnd, folder, replay) {
    const game = join(buildDir, 'quarlow');
    const [command, args] = frontEnd === 'terminal'
        ? ['script', ['-qec', `'${game}' --terminal --replay ${replay} --speed max`, '/dev/null']]
        : ['xvfb-run', ['-a', game, '--window', '--replay', replay, '--speed', 'max']];
    return new Promise((resolve, reject) => {
        const child = spawn(command, args, { cwd: folder, env: { ...process.env,
            TERM: 'xterm-256color' } });
        let said = '';
        child.stderr.on('data', chunk => { said += chunk; });
        child.stdout.resume();
        const timer = setTimeout(() => child.kill(), 60000);
        child.on('error', reject);
        child.on('exit', status => {
            clearTimeout(timer);
            resolve({ status, said });
        });
    });
}

// The time of a replay's last key, in milliseconds.
function lastTime(file) {
    const times = readFileSync(file, 'utf8').split('\n').filter(line => /^\d+ /.test(line))
        .map(line => Number(line.split(' ')[0]));
    return times.length ? times[times.length - 1] : 0;
}

// Opens the page with the scenario mazes put in, then `hash`: the page reloads on it.
async function pageWithMazes(hash = '') {
    const opened = await openPage(chromium.browser, chromium.url);
    const { page } = opened;
    await settled(page, 0);
    await page.evaluate(files => {
        const dropped = new DataTransfer();
        for (const { name, bytes } of files) {
            dropped.items.add(new File([new Uint8Array(bytes)], name));
        }
        document.dispatchEvent(new DragEvent('drop', { dataTransfer: dropped, bubbles: true,
            cancelable: true }));
    }, readdirSync(scenarioMazes).filter(file => file !== 'not_a_maze.qrl').map(file =>
        ({ name: file, bytes: [...readFileSync(join(scenarioMazes, file))] })));
    await page.waitForFunction(() => /one_way/.test(document.getElementById('mazes').textContent));
    if (hash) {
        await page.goto(chromium.url + hash);
        await page.reload();
    }
    return opened;
}

test('a run played on the page downloads as a replay that the desktop game verifies', async () => {
    const folder = makeScenarios();
    try {
        const { page, errors } = await openPage(chromium.browser, chromium.url);
        const keys = [...typed('tutorial'), 'Enter', ...checkerPath(join(root, 'MAZES',
            'tutorial.qrl')), 'x'];
        const state = await playKeys(page, keys);
        assert.equal(state.ended, 0);
        const replay = await page.evaluate(async () => {
            const link = document.getElementById('download-run');
            return link.hidden ? null : (await fetch(link.href)).text();
        });
        assert.ok(replay, 'the page offers no download of the run');
        writeFileSync(join(folder, 'page.qrr'), replay);
        const out = execFileSync(join(buildDir, 'quarlow'),
            ['--replay', 'page.qrr', '--verify', '--frame-digests'],
            { cwd: folder, encoding: 'utf8' });
        const waits = out.split('\n').filter(line => line.startsWith('wait '));
        assert.deepEqual(waits, readFileSync(join(folder, 'tutorial.screens'), 'utf8').trim()
            .split('\n'));
        assert.match(out, /reaches the exit in 8 keys/);
        for (const frontEnd of ['terminal', 'window']) {
            const { status, said } = await playedBack(frontEnd, folder, 'page.qrr');
            assert.equal(status, 0, `${frontEnd}: ${said}`);
        }
        // A key changed in the recording: the same front ends say where it went otherwise.
        writeFileSync(join(folder, 'changed.qrr'), replay.replace(/^(\d+ [\d.]+) W /m, '$1 A '));
        for (const frontEnd of ['terminal', 'window']) {
            assert.equal((await playedBack(frontEnd, folder, 'changed.qrr')).status, 1, frontEnd);
        }
        assert.deepEqual(errors, []);
        await page.close();
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
});

test('runs recorded elsewhere play back on the page from a link', async () => {
    const folder = makeScenarios();
    const kept = join(buildDir, 'scenario-recordings');
    const replays = readdirSync(folder).filter(file => file.endsWith('.qrr'))
        .map(file => join(folder, file));
    for (const frontEnd of ['window', 'terminal']) {
        if (existsSync(join(kept, frontEnd))) {
            replays.push(...readdirSync(join(kept, frontEnd)).filter(file => file.endsWith('.qrr'))
                .map(file => join(kept, frontEnd, file)).filter(file => lastTime(file) < 5000));
        }
    }
    try {
        for (const file of replays.filter(path => !notThePage.test(path.split('/').pop()))) {
            const text = readFileSync(file, 'utf8');
            const status = Number(text.match(/^end \S+ status (\d+)/m)[1]);
            const ending = text.match(/^end (\S+)/m)[1];
            const data = deflateRawSync(Buffer.from(text)).toString('base64url');
            const { page, errors } = await pageWithMazes('#run:' + data);
            const warnings = [];
            page.on('console', message => warnings.push(message.text()));
            await page.waitForFunction(() => window.quarlowState.ended !== null,
                { timeout: 20000 });
            const state = await page.evaluate(() => ({ ...window.quarlowState }));
            assert.equal(state.ended, status, `${file}: ${warnings.join(' ')}`);
            assert.equal(state.ending, ending, file);
            assert.ok(!warnings.some(line => /otherwise|not the one/.test(line)),
                `${file}: ${warnings.join(' ')}`);
            assert.deepEqual(errors, []);
            await page.close();
        }
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
});
