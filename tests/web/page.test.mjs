// Plays the built page in headless Chromium. After every key the canvas must equal, pixel for
// pixel, the screen that the headless game shows for the same keys and mazes.
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { canvasHex, checkerPath, headlessScreens, pressKey, root, settled, startBrowser }
    from './browser.mjs';

const sampleMazes = join(root, 'MAZES');
let chromium;

before(async () => {
    chromium = await startBrowser();
});
after(async () => {
    await chromium?.close();
});

async function openPage() {
    const page = await chromium.browser.newPage();
    const errors = [];
    page.on('pageerror', error => errors.push(error.message));
    await page.goto(chromium.url);
    return { page, errors };
}

function differingPixels(actual, expected) {
    let count = 0;
    for (let i = 0; i < expected.length; ++i) {
        count += actual[i] === expected[i] ? 0 : 1;
    }
    return count + Math.abs(actual.length - expected.length);
}

// Presses `keys` one at a time on a page that shows the game's first wait, comparing the
// canvas with the headless game's screen after each; gives the page's state at the end.
async function playAndCompare(page, mazeFolder, keys) {
    const expected = headlessScreens(mazeFolder, keys);
    let state = await settled(page, 0);
    const waitsAtStart = state.waits;
    assert.equal(differingPixels(await canvasHex(page), expected.screens[0]), 0,
        'the first screen differs');
    for (let i = 0; i < keys.length; ++i) {
        await pressKey(page, keys[i]);
        state = await settled(page, state.waits);
        const screen = i + 1 < expected.screens.length ? expected.screens[i + 1]
            : expected.ending.screen;
        assert.equal(differingPixels(await canvasHex(page), screen), 0,
            `the screen after key ${i + 1} (${keys[i]}) differs`);
    }
    assert.equal(state.ended, expected.ending ? expected.ending.status : null);
    return { state, waitsAtStart };
}

const typed = text => text.split('');

test('the tutorial from the prompt to the win along the checker\'s path, then again', async () => {
    const { page, errors } = await openPage();
    const path = checkerPath(join(sampleMazes, 'tutorial.qrl'));
    const keys = [...typed('tutorial'), 'Enter', ...path, 'x'];
    const { state } = await playAndCompare(page, sampleMazes, keys);
    assert.equal(state.ended, 0);
    assert.equal(state.ending, 'won');
    assert.equal(await page.$eval('#status', e => e.textContent), 'You found the exit. Well done!');

    // Play again brings the start screen back without fetching the page's files again.
    const requests = [];
    page.on('request', request => requests.push(request.url()));
    await page.click('#play-again');
    const start = headlessScreens(sampleMazes, []).screens[0];
    await settled(page, state.waits);
    assert.equal(differingPixels(await canvasHex(page), start), 0);
    assert.deepEqual(requests, []);
    assert.equal(await page.$eval('#play-again', e => e.hidden), true);
    assert.deepEqual(errors, []);
    await page.close();
});

test('a maze that is not there keeps its message until a key, then ends with status 1', async () => {
    const { page, errors } = await openPage();
    const { state } = await playAndCompare(page, sampleMazes, [...typed('nowhere'), 'Enter', 'x']);
    assert.equal(state.ended, 1);
    assert.equal(state.ending, 'not-found');
    assert.equal(await page.$eval('#status', e => e.textContent),
        'The maze could not be played: none has that name, or its file is damaged.');
    assert.deepEqual(errors, []);
    await page.close();
});

test('the editing keys reach the game, and Ctrl+C at the prompt breaks', async () => {
    const { page, errors } = await openPage();
    // Keys a browser would take for itself (Ctrl+R reloads, Tab moves the focus, F1 helps),
    // and Ctrl+G, which rings the bell; the end notice then waits for a key. The page keeps
    // each of them from the browser: a listener behind the game's sees them all prevented.
    await page.evaluate(() => {
        window.keysLeftToBrowser = [];
        window.addEventListener('keydown', event => {
            if (!event.defaultPrevented) {
                window.keysLeftToBrowser.push(event.key);
            }
        });
    });
    const { state } = await playAndCompare(page, sampleMazes, [...typed('cel'), 'Tab',
        'ArrowLeft', 'Home', 'Delete', 'End', 'Insert', 'F1', 'Control+r', 'Control+g',
        'Backspace', 'Control+c', 'Enter']);
    assert.deepEqual(await page.evaluate(() => window.keysLeftToBrowser), []);
    assert.equal(state.ended, 0);
    // The ending hands the keyboard to Play again.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'play-again');
    assert.equal(state.ending, 'break');
    assert.equal(await page.$eval('#status', e => e.textContent),
        'You broke off at the prompt (Ctrl+C).');
    assert.deepEqual(errors, []);
    await page.close();
});

test('mazes put in through the file button or dropped play, and are still there after a reload', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'quarlow-upload-'));
    try {
        const mine = join(folder, 'my maze.qrl');
        copyFileSync(join(sampleMazes, 'cellar.qrl'), mine);
        const refused = join(folder, 'a,b.qrl');
        writeFileSync(refused, '[MAZE]\r\n');

        const { page, errors } = await openPage();
        await settled(page, 0);
        const input = await page.$('input[type=file]');
        await input.uploadFile(refused);
        await page.waitForFunction(() => /not put in/.test(
            document.getElementById('status').textContent));
        await input.uploadFile(mine);
        await page.waitForFunction(() => /my maze/.test(
            document.getElementById('mazes').textContent));
        assert.equal(await page.$eval('#status', e => e.textContent),
            'Maze "my maze" put in: type my maze at the prompt');
        assert.doesNotMatch(await page.$eval('#mazes', e => e.textContent), /a,b/);
        // A file dropped on the page goes the same way.
        await page.evaluate(bytes => {
            const dropped = new DataTransfer();
            dropped.items.add(new File([new Uint8Array(bytes)], 'dropped.qrl'));
            document.dispatchEvent(new DragEvent('drop', { dataTransfer: dropped, bubbles: true,
                cancelable: true }));
        }, [...readFileSync(join(sampleMazes, 'tutorial.qrl'))]);
        await page.waitForFunction(() => /dropped/.test(
            document.getElementById('mazes').textContent));

        await page.reload();
        // The list is made once the game's runtime is up, which may be after the page's load:
        // the game's first wait comes after it.
        await settled(page, 0);
        assert.match(await page.$eval('#mazes', e => e.textContent), /dropped.*my maze/);
        rmSync(refused);
        const keys = [...typed('my maze'), 'Enter', ...checkerPath(mine), 'x'];
        const { state } = await playAndCompare(page, folder, keys);
        assert.equal(state.ended, 0);
        assert.deepEqual(errors, []);
        await page.close();
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
});
