// Every scenario of tests/scenarios played on the page in headless Chromium: each key handed
// to the page once its canvas shows the screen the headless game showed at that wait and the
// game waits, and the keys the recording took while the game was busy in the same task of the
// page as the key before them, so that they arrive while the game has not yet run on. The
// canvas is held to every screen, pixel for pixel, and the run ends with the recorded status.
// A screen changed by one pixel makes the runner fail. Two scenarios are not the page's: a
// page has no window to close, and it refuses a file that is no maze when it is put in.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { browserForTests, buildDir, openPage, root, settled } from './browser.mjs';

const notThePage = new Set(['closed', 'not-a-maze']);
const scenarioMazes = join(root, 'tests', 'scenarios', 'mazes');
const chromium = browserForTests();
let made;

// The scenarios as the headless game plays them (quarlow-scenarios), into a folder of their own.
function makeScenarios(...options) {
    const folder = mkdtempSync(join(tmpdir(), 'quarlow-scenarios-'));
    execFileSync(join(buildDir, 'quarlow-scenarios'), [...options,
        join(root, 'tests', 'scenarios', 'scenarios.txt'), folder, join(root, 'MAZES'),
        scenarioMazes]);
    return folder;
}

before(() => {
    made = makeScenarios();
});
after(() => {
    rmSync(made, { recursive: true, force: true });
});

// The key-down a browser gives for a key as the replay names it.
function keyDown(name) {
    const named = {
        Enter: 'Enter', Space: ' ', Backspace: 'Backspace', Tab: 'Tab', Esc: 'Escape',
        Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown', Home: 'Home',
        End: 'End', Insert: 'Insert', Delete: 'Delete', F1: 'F1', modifier: 'Shift',
    };
    if (name in named) {
        return { key: named[name], code: name === 'modifier' ? 'ShiftLeft' : '' };
    }
    if (name === 'Break') {
        return { key: 'Pause', code: 'Pause', ctrlKey: true };
    }
    const ctrl = name.match(/^Ctrl\+(.+)$/);
    if (ctrl) {
        const key = ctrl[1] === 'Left' || ctrl[1] === 'Right' ? 'Arrow' + ctrl[1]
            : ctrl[1].toLowerCase();
        return { key, code: /^[a-z]$/.test(key) ? 'Key' + key.toUpperCase() : '', ctrlKey: true };
    }
    assert.equal(name.length, 1, `no browser key for ${name}`);
    return { key: name, code: /^[a-z]$/i.test(name) ? 'Key' + name.toUpperCase() : '' };
}

// The scenario's replay: for each wait the key that ended it and those taken while the game
// was busy after it; the recorded status.
function readScenario(folder, name) {
    const presses = [];
    let status = null;
    for (const line of readFileSync(join(folder, `${name}.qrr`), 'utf8').split('\n')) {
        const words = line.split(' ');
        if (words[0] === 'end') {
            status = Number(words[3]);
        } else if (/^\d+$/.test(words[0]) && words.length >= 3) {
            if (words[1].includes('.')) {
                presses[presses.length - 1].push(keyDown(words[2]));
            } else {
                presses.push([keyDown(words[2])]);
            }
        }
    }
    const screens = readFileSync(join(folder, `${name}.pixels`), 'utf8').trim().split('\n');
    return { presses, status, screens };
}

// Waits until the game waits for a key with the canvas showing `expected`; false after 10 s.
function showsScreen(page, expected) {
    return page.waitForFunction(screen => {
        const state = window.quarlowState;
        if (!state || !state.waiting) {
            return false;
        }
        const palette = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500,
            0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55,
            0xFFFFFF];
        const data = document.getElementById('screen').getContext('2d')
            .getImageData(0, 0, 320, 200).data;
        for (let i = 0; i < screen.length; ++i) {
            const rgb = (data[i * 4] << 16) | (data[i * 4 + 1] << 8) | data[i * 4 + 2];
            if (rgb !== palette[parseInt(screen[i], 16)]) {
                return false;
            }
        }
        return true;
    }, { timeout: 10000, polling: 20 }, expected).then(() => true, () => false);
}

// Plays one scenario of `folder` on a fresh page; throws where the page shows otherwise.
async function playScenario(folder, name) {
    const { presses, status, screens } = readScenario(folder, name);
    const { page, errors } = await openPage(chromium.browser, chromium.url);
    try {
        await settled(page, 0);
        await page.evaluate(files => {
            const dropped = new DataTransfer();
            for (const { name: file, bytes } of files) {
                dropped.items.add(new File([new Uint8Array(bytes)], file));
            }
            document.dispatchEvent(new DragEvent('drop', { dataTransfer: dropped, bubbles: true,
                cancelable: true }));
        }, readdirSync(scenarioMazes).filter(file => file !== 'not_a_maze.qrl').map(file =>
            ({ name: file, bytes: [...readFileSync(join(scenarioMazes, file))] })));
        await page.waitForFunction(() => /one_way/.test(
            document.getElementById('mazes').textContent));
        for (let wait = 0; wait < presses.length; ++wait) {
            assert.ok(await showsScreen(page, screens[wait]),
                `${name}: wait ${wait + 1}: the canvas is not the screen the game showed`);
            await page.evaluate(group => {
                for (const down of group) {
                    window.dispatchEvent(new KeyboardEvent('keydown',
                        { ...down, bubbles: true, cancelable: true }));
                }
            }, presses[wait]);
        }
        // The page holds a failing ending's screen until a key, which the headless game does
        // not.
        if (status !== 0) {
            await page.waitForFunction(() => window.quarlowState.waiting ||
                window.quarlowState.ended !== null);
            await page.keyboard.press('x');
        }
        await page.waitForFunction(() => window.quarlowState.ended !== null, { timeout: 10000 });
        assert.equal(await page.evaluate(() => window.quarlowState.ended), status, name);
        assert.deepEqual(errors, []);
    } finally {
        await page.close();
    }
}

test('every scenario plays on the page as the headless game showed it', async () => {
    const names = readdirSync(made).filter(file => file.endsWith('.qrr'))
        .map(file => file.slice(0, -4)).filter(name => !notThePage.has(name));
    for (const name of names) {
        await playScenario(made, name);
    }
});

test('a screen one pixel off makes the page\'s runner fail', async () => {
    const off = makeScenarios('--one-pixel-off', 'door');
    try {
        await assert.rejects(playScenario(off, 'door'), /door: wait 1: the canvas is not/);
    } finally {
        rmSync(off, { recursive: true, force: true });
    }
});
