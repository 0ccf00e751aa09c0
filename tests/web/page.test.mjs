// Plays the built page in headless Chromium: what only the page has (its ending lines, Play
// again, the keys it keeps from the browser, the words it says, the mazes put in). Where the
// canvas is compared, it must equal, pixel for pixel, the screen that the headless game shows
// for the same keys and mazes; the keyboard's scenarios are scenarios.test.mjs's.
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { accessibleText, assertScreen, browserForTests, checkerPath, headlessScreens,
    openPage as openPageOf, playAndCompare, playKeys, pressKey, root, settled, typed }
    from './browser.mjs';

const sampleMazes = join(root, 'MAZES');
const chromium = browserForTests();

const openPage = () => openPageOf(chromium.browser, chromium.url);

test('the tutorial from the prompt to the win along the checker\'s path, then again', async () => {
    const { page, errors } = await openPage();
    const path = checkerPath(join(sampleMazes, 'tutorial.qrl'));
    const keys = [...typed('tutorial'), 'Enter', ...path, 'x'];
    const state = await playKeys(page, keys);
    assert.equal(state.ended, 0);
    assert.equal(state.ending, 'exit');
    assert.equal(await page.$eval('#status', e => e.textContent), 'You found the exit. Well done!');

    // Play again brings the start screen back without fetching the page's files again.
    const requests = [];
    page.on('request', request => requests.push(request.url()));
    await page.click('#play-again');
    const start = headlessScreens(sampleMazes, []).screens[0];
    await settled(page, state.waits);
    await assertScreen(page, start, 'the start screen');
    assert.deepEqual(requests, []);
    assert.equal(await page.$eval('#play-again', e => e.hidden), true);
    // With a keyboard the page shows no touch controls.
    assert.equal(await page.$eval('#touch', e => getComputedStyle(e).display), 'none');
    assert.deepEqual(errors, []);
    await page.close();
});

test('a maze that is not there keeps its message until a key, then ends with status 1', async () => {
    const { page, errors } = await openPage();
    const state = await playKeys(page, [...typed('nowhere'), 'Enter', 'x']);
    assert.equal(state.ended, 1);
    assert.equal(state.ending, 'maze-not-found');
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
    const state = await playKeys(page, [...typed('cel'), 'Tab',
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

test('by the keyboard and the screen\'s words alone: the live region says each screen, the canvas says what it shows', async () => {
    const { page, errors } = await openPage();
    const path = checkerPath(join(sampleMazes, 'tutorial.qrl'));
    const keys = [...typed('tutorial'), 'Enter', 's', ...path, 'x'];
    const expected = headlessScreens(sampleMazes, keys);
    const said = i => expected.words[i].join(' ').replace(/\s+/g, ' ').trim();
    let state = await settled(page, 0);
    for (let i = 0; i < keys.length; ++i) {
        assert.equal(await accessibleText(page, '#words'), said(i), `the words before key ${i + 1}`);
        if (keys[i] === 'Enter') {
            // The prompt's text, and the reply as typed behind it.
            assert.match(await accessibleText(page, '#screen'),
                /^Quarlow v0\.20b .* What maze should I load\? tutorial$/);
        }
        await pressKey(page, keys[i]);
        state = await settled(page, state.waits);
        if (keys[i] === 'Enter') {
            // The canvas's text alternative is what the view shows, the description.
            assert.equal(await accessibleText(page, '#screen'), said(i + 1));
        }
    }
    assert.equal(state.ended, 0);
    assert.match(await accessibleText(page, '#words'), /^You have found the exit\./);

    // No key is trapped: Shift+Tab, which the game leaves to the browser, takes the focus back
    // through the page's controls, each of them named, and round to the game, which takes
    // keys again.
    await page.click('#play-again');
    state = await settled(page, state.waits);
    const focusedId = () => page.evaluate(() => document.activeElement.id);
    const named = [];
    for (let i = 0; i < 12 && (i === 0 || await focusedId() !== 'stage'); ++i) {
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        const id = await focusedId();
        if (id && id !== 'stage') {
            assert.notEqual(await accessibleText(page, '#' + id), '', `#${id} has no name`);
            named.push(id);
        }
    }
    assert.ok(named.includes('full-screen'), `Shift+Tab reached only ${named}`);
    assert.equal(await focusedId(), 'stage');
    await pressKey(page, 't');
    state = await settled(page, state.waits);
    assert.equal(await accessibleText(page, '#words'), 't');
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
        const state = await playAndCompare(page, folder, keys);
        assert.equal(state.ended, 0);
        assert.deepEqual(errors, []);
        await page.close();
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
});

// Drops files made in the page, as a player drops them from the desktop.
function dropFiles(page, files) {
    return page.evaluate(list => {
        const dropped = new DataTransfer();
        for (const { name, bytes } of list) {
            dropped.items.add(new File([new Uint8Array(bytes)], name));
        }
        document.dispatchEvent(new DragEvent('drop', { dataTransfer: dropped, bubbles: true,
            cancelable: true }));
    }, files.map(({ name, bytes }) => ({ name, bytes: [...bytes] })));
}

const statusText = page => page.$eval('#status', e => e.textContent);
const listed = page => page.$$eval('#mazes li', items => items.map(item =>
    [...item.querySelectorAll('button')].map(button => button.textContent).join(' ')));

test('what the game would not take, and built-in names, are refused as they are put in', async () => {
    const { page, errors } = await openPage();
    await settled(page, 0);
    const tutorial = readFileSync(join(sampleMazes, 'tutorial.qrl'));
    const lineFeedsOnly = Buffer.from(tutorial.toString('latin1').replace(/\r\n/g, '\n'), 'latin1');
    const refusals = [
        ['tutorial.qrl', tutorial, '"tutorial" is built into the page, and stays as it is'],
        ['.qrl', tutorial, 'the default maze (Enter alone) is built into the page, and stays as it is'],
        ['n'.repeat(256) + '.qrl', tutorial,
            'its name is longer than the 255 characters the prompt holds'],
        ['words.qrl', Buffer.from('not a maze'), 'File is not a maze (its first item is not [MAZE])'],
        ['unix.qrl', lineFeedsOnly, 'File is not a maze (its first item is not [MAZE])'],
        ['empty.qrl', Buffer.alloc(0), 'the game finds nothing in it to read'],
        ['huge.qrl', Buffer.alloc(512 * 1024 + 1, 32), 'it is larger than 512 KiB'],
    ];
    for (const [name, bytes, reason] of refusals) {
        await page.evaluate(() => { document.getElementById('status').textContent = ''; });
        await dropFiles(page, [{ name, bytes }]);
        await page.waitForFunction(() => document.getElementById('status').textContent !== '');
        assert.equal(await statusText(page), `"${name}" was not put in: ${reason}`);
    }
    // A name of exactly 255 characters is taken.
    await dropFiles(page, [{ name: 'n'.repeat(255) + '.qrl', bytes: tutorial }]);
    await page.waitForFunction(() => /put in: type/.test(document.getElementById('status').textContent));
    assert.deepEqual(await listed(page), ['catacombs Share', 'cellar Share', 'labyrinth Share',
        'n'.repeat(255) + ' Share Remove', 'tutorial Share']);
    assert.deepEqual(errors, []);
    await page.close();
});

test('a maze the player put in can be removed; what an older page let replace a built-in maze is dropped', async () => {
    const { page, errors } = await openPage();
    await settled(page, 0);
    // An older page kept an upload named tutorial that is no maze at all.
    await page.evaluate(() => localStorage.setItem('quarlow-maze:tutorial', 'not a maze'));
    await dropFiles(page, [{ name: 'mine.qrl', bytes: readFileSync(join(sampleMazes, 'cellar.qrl')) }]);
    await page.waitForFunction(() => /mine/.test(document.getElementById('mazes').textContent));
    await page.reload();
    await settled(page, 0);
    assert.equal(await page.evaluate(() => localStorage.getItem('quarlow-maze:tutorial')), null);
    assert.deepEqual(await listed(page), ['catacombs Share', 'cellar Share', 'labyrinth Share',
        'mine Share Remove', 'tutorial Share']);
    await page.click('button[aria-label="Remove mine"]');
    assert.equal(await statusText(page), 'Maze "mine" removed');
    await page.reload();
    await settled(page, 0);
    assert.deepEqual(await listed(page), ['catacombs Share', 'cellar Share', 'labyrinth Share',
        'tutorial Share']);
    // The tutorial's button types its name at the prompt, and the built-in tutorial plays.
    await page.click('button[aria-label="Play tutorial"]');
    const expected = headlessScreens(sampleMazes, [...typed('tutorial'), 'Enter']);
    await page.waitForFunction(waits => window.quarlowState.waiting && window.quarlowState.waits >= waits,
        {}, expected.screens.length);
    await assertScreen(page, expected.screens.at(-1), 'the tutorial\'s first view');
    assert.deepEqual(errors, []);
    await page.close();
});
