// A gamepad through the Gamepad API, with a stand-in for navigator.getGamepads: the window's
// mapping (D-pad and left stick W A S D, B Q, A Enter and any key, A after a run Play again),
// the canvas equal to the headless game's screen after every press.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { browserForTests, checkerPath, openPage, playAndCompare, root, settled }
    from './browser.mjs';

const sampleMazes = join(root, 'MAZES');
const chromium = browserForTests();

// Button numbers of the standard layout.
const buttons = { a: 0, b: 1, back: 8, start: 9, up: 12, down: 13, left: 14, right: 15 };

// The browser shows a pad only once one of its buttons is pressed: the stand-in's pad comes
// after the page has loaded, with the event that says so.
async function openWithPad() {
    const opened = await openPage(chromium.browser, chromium.url,
        page => page.evaluateOnNewDocument(() => {
            navigator.getGamepads = () => [window.standInPad ?? null, null, null, null];
        }));
    await settled(opened.page, 0);
    await opened.page.evaluate(() => {
        window.standInPad = { index: 0, id: 'stand-in', connected: true, mapping: 'standard',
            axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false })) };
        window.dispatchEvent(new Event('gamepadconnected'));
    });
    return opened;
}

// Sets the pad as `change` says, lets the page look at it, then lets go.
async function onPad(page, change) {
    const frames = () => page.evaluate(() => new Promise(resolve =>
        requestAnimationFrame(() => requestAnimationFrame(resolve))));
    await page.evaluate(({ button, axis, value }) => {
        const pad = window.standInPad;
        if (button !== undefined) {
            pad.buttons[button].pressed = true;
        } else {
            pad.axes[axis] = value;
        }
    }, change);
    await frames();
    await page.evaluate(() => {
        window.standInPad.buttons.forEach(button => { button.pressed = false; });
        window.standInPad.axes.fill(0);
    });
    await frames();
}

// A move of the game's (W A S D) given on the pad: the D-pad and the stick in turn.
function padMoves(page) {
    let turn = 0;
    const moves = { w: ['up', 1, -1], s: ['down', 1, 1], a: ['left', 0, -1], d: ['right', 0, 1] };
    return key => {
        const [button, axis, way] = moves[key.toLowerCase()];
        turn += 1;
        return onPad(page, turn % 2 ? { button: buttons[button] } : { axis, value: way * 0.9 });
    };
}
const padButton = (page, name) => onPad(page, { button: buttons[name] });

test('the default maze played on a gamepad to the win, again, and quit with B', async () => {
    const { page, errors } = await openWithPad();
    const move = padMoves(page);
    const path = checkerPath(join(sampleMazes, '.qrl'));
    // A takes the prompt's Enter (the default maze) and the win's "any key".
    let state = await playAndCompare(page, sampleMazes, ['Enter', ...path, 'Enter'],
        key => key === 'Enter' ? padButton(page, 'a') : move(key));
    assert.equal(state.ending, 'exit');
    // After the run A plays again; Start is Enter too, and B and Back quit.
    await padButton(page, 'a');
    state = await settled(page, state.waits);
    assert.equal(state.ended, null);
    state = await playAndCompare(page, sampleMazes, ['Enter', 'q'],
        key => padButton(page, key === 'Enter' ? 'start' : 'b'));
    assert.equal(state.ending, 'quit');
    assert.equal(await page.$eval('#status', e => e.textContent), 'You left the maze.');
    await padButton(page, 'a');
    state = await settled(page, state.waits);
    state = await playAndCompare(page, sampleMazes, ['Enter', 'q'],
        key => padButton(page, key === 'Enter' ? 'a' : 'back'));
    assert.equal(state.ending, 'quit');
    assert.deepEqual(errors, []);
    await page.close();
});
