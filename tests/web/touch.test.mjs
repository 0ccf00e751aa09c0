// The page on a phone: touch emulation at 390 x 844, upright and lying. The controls sit
// beside the picture, never over it; the tutorial is played to the win by touches alone, its
// name typed into the text field as the device's keyboard types it; the canvas equals the
// headless game's screen after every key; a held button repeats, and no press zooms, scrolls
// or selects.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { assertScreen, browserForTests, checkerPath, headlessScreens, openPage, playAndCompare,
    root, settled, typed } from './browser.mjs';

const sampleMazes = join(root, 'MAZES');
const upright = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const lying = { ...upright, width: 844, height: 390, isLandscape: true };
const editingKeys = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'Insert',
    'Delete'];
const chromium = browserForTests();

async function openPhone(viewport) {
    const { page, errors } = await openPage(chromium.browser, chromium.url,
        phone => phone.setViewport(viewport));
    await page.evaluate(() => {
        window.touchesLeftToBrowser = 0;
        window.addEventListener('touchstart', event => {
            const onControls = event.target.closest('#touch [data-key]');
            window.touchesLeftToBrowser += onControls && !event.defaultPrevented ? 1 : 0;
        });
    });
    return { page, errors };
}

async function centre(page, selector) {
    const box = await (await page.$(selector)).boundingBox();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

async function tap(page, selector) {
    const { x, y } = await centre(page, selector);
    await page.touchscreen.tap(x, y);
}

// A key by touch: the play keys and the editing keys by their buttons, Enter by the device's
// keyboard in the text field, any other character typed into the field as the device's
// keyboard (or an input method) types it, with no key event of its own.
const touchKey = page => async key => {
    if (/^[wasdq]$/.test(key) || editingKeys.includes(key)) {
        await tap(page, `#touch [data-key="${key}"]`);
    } else if (key === 'Enter') {
        await page.keyboard.press('Enter');
    } else {
        await page.keyboard.sendCharacter(key);
    }
};

// Where the picture and the controls lie: side by side, on the screen, never overlapping.
async function assertBeside(page, lyingDown) {
    const { canvas, controls, buttons, width, height } = await page.evaluate(() => {
        const box = element => element.getBoundingClientRect().toJSON();
        return {
            canvas: box(document.getElementById('screen')),
            controls: box(document.getElementById('touch')),
            buttons: [...document.querySelectorAll('#touch [data-key]')].map(box),
            width: innerWidth, height: innerHeight,
        };
    });
    assert.ok(canvas.width >= 200, `the picture is ${canvas.width} pixels wide`);
    if (lyingDown) {
        assert.ok(controls.left >= canvas.right, 'the controls lie right of the picture');
    } else {
        assert.ok(controls.top >= canvas.bottom, 'the controls lie below the picture');
    }
    assert.equal(buttons.length, 13);
    for (const button of buttons) {
        assert.ok(button.left >= 0 && button.top >= 0 && button.right <= width &&
            button.bottom <= height && button.width >= 40, 'a button off the screen or tiny');
    }
}

async function assertNothingMoved(page) {
    assert.deepEqual(await page.evaluate(() => ({
        leftToBrowser: window.touchesLeftToBrowser, scale: visualViewport.scale,
        scrolled: [scrollX, scrollY, document.scrollingElement.scrollTop],
        selected: getSelection().toString(), held: window.quarlowState.keysHeld,
    })), { leftToBrowser: 0, scale: 1, scrolled: [0, 0, 0], selected: '', held: [] });
}

test('upright: the tutorial from its typed name to the win by touches alone', async () => {
    const { page, errors } = await openPhone(upright);
    await settled(page, 0);
    await assertBeside(page, false);
    await tap(page, '#type-field');
    const path = checkerPath(join(sampleMazes, 'tutorial.qrl'));
    // Slips mended with the editing buttons and Backspace, as a player would.
    const keys = ['x', 'Home', 'Delete', ...typed('tutoral'), 'ArrowLeft', 'ArrowLeft', 'Insert',
        'i', 'End', 'x', 'Backspace', 'Enter', 'ArrowUp', 'ArrowDown', ...path, 'w'];
    const state = await playAndCompare(page, sampleMazes, keys, async key => {
        if (key === 'Backspace') {
            await page.keyboard.press('Backspace');
        } else {
            await touchKey(page)(key);
        }
    });
    assert.equal(state.ending, 'exit');
    assert.equal(await page.$eval('#type-field', field => field.value), '');
    await assertNothingMoved(page);
    await tap(page, '#play-again');
    await settled(page, state.waits);
    await assertScreen(page, headlessScreens(sampleMazes, []).screens[0], 'the start screen');
    assert.deepEqual(errors, []);
    await page.close();
});

test('lying: a maze from the list by a tap, and a held button repeats until let go', async () => {
    const { page, errors } = await openPhone(lying);
    await settled(page, 0);
    await assertBeside(page, true);
    const start = [...typed('tutorial'), 'Enter'];
    await tap(page, 'button[aria-label="Play tutorial"]');
    let state = await page.waitForFunction(count => window.quarlowState.waiting &&
        window.quarlowState.waits > count && window.quarlowState.waits, {}, start.length)
        .then(handle => handle.jsonValue());
    const waitsInMaze = state;
    // Two quick taps, then a press held until it has repeated three times.
    await tap(page, '#touch [data-key="d"]');
    await tap(page, '#touch [data-key="d"]');
    const { x, y } = await centre(page, '#touch [data-key="d"]');
    await page.touchscreen.touchStart(x, y);
    await page.waitForFunction(waits => window.quarlowState.waits >= waits + 5, {}, waitsInMaze);
    assert.deepEqual(await page.evaluate(() => window.quarlowState.keysHeld), ['d']);
    await page.touchscreen.touchEnd();
    // Once let go, no more turns come: nothing is held, the game has taken every key sent and
    // waits (a key sent wakes it at once), and its picture is that of as many turns as it took.
    await page.waitForFunction(() => window.quarlowState.keysHeld.length === 0 &&
        window.quarlowState.waiting);
    const turns = await page.evaluate(() => window.quarlowState.waits) - waitsInMaze;
    assert.ok(turns >= 5);
    const expected = headlessScreens(sampleMazes, [...start, ...Array(turns).fill('d')]);
    await assertScreen(page, expected.screens.at(-1), `the view after ${turns} turns`);
    assert.equal(await page.evaluate(() => window.quarlowState.waits) - waitsInMaze, turns,
        'a turn came after the button was let go');
    await assertNothingMoved(page);
    assert.deepEqual(errors, []);
    await page.close();
});

test('on a desktop, an input method\'s word goes to the prompt key by key through the field', async () => {
    const { page, errors } = await openPage(chromium.browser, chromium.url);
    let state = await settled(page, 0);
    await page.click('#type-field');
    // While it composes, an input method's keys are the field's, never the game's.
    await page.$eval('#type-field', field => field.dispatchEvent(new KeyboardEvent('keydown',
        { key: 'Process', keyCode: 229, isComposing: true, bubbles: true, cancelable: true })));
    assert.equal((await page.evaluate(() => ({ ...window.quarlowState }))).keysThisRun, 0);
    // The word it commits arrives at once, and reaches the game a key at a time.
    await page.keyboard.sendCharacter('tutorial');
    const keys = [...typed('tutorial'), 'Enter'];
    state = await page.waitForFunction(count => window.quarlowState.waiting &&
        window.quarlowState.waits > count && window.quarlowState, {}, keys.length - 1)
        .then(handle => handle.jsonValue());
    assert.equal(await page.$eval('#type-field', field => field.value), '');
    // With a name half typed, a maze of the list is not typed over it.
    await page.click('button[aria-label="Play cellar"]');
    assert.equal(await page.$eval('#status', e => e.textContent),
        '"cellar" can be chosen at the start of a run: finish this one first');
    await page.focus('#type-field');
    await page.keyboard.press('Enter');
    state = await settled(page, state.waits);
    assert.equal(state.keysThisRun, keys.length);
    await assertScreen(page, headlessScreens(sampleMazes, keys).screens.at(-1),
        'the tutorial\'s first view');
    assert.deepEqual(errors, []);
    await page.close();
});
