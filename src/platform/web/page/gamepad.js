// A gamepad through the browser's Gamepad API, with the window's mapping: the D-pad and the
// left stick W A S D, B and Back Q, A and Start Enter (at the prompt, and any key on the end
// screens; after a run, Play again). A button counts when it goes down; the stick when it
// turns to another way. While the page lacks the focus nothing is given to the game, and a
// button held meanwhile counts only once it is pressed again.
'use strict';

(function () {
    const { state, sendKey, startAgain } = window.quarlow;
    // Button numbers of the browser's standard layout.
    const buttonKeys = new Map([[0, 'Enter'], [1, 'q'], [8, 'q'], [9, 'Enter'], [12, 'w'],
        [13, 's'], [14, 'a'], [15, 'd']]);
    const stickThreshold = 0.5;
    const seen = new Map();  // by pad index: the buttons down and the stick's way at last look
    let polling = false;

    // Which way the left stick points: the axis pushed farther, past half-way.
    function stickKey(x, y) {
        if (Math.abs(x) < stickThreshold && Math.abs(y) < stickThreshold) {
            return '';
        }
        if (Math.abs(x) > Math.abs(y)) {
            return x < 0 ? 'a' : 'd';
        }
        return y < 0 ? 'w' : 's';
    }

    function press(key) {
        if (key === 'Enter' && state.ended !== null) {
            startAgain();
        } else {
            sendKey(key);
        }
    }

    function look() {
        const pads = navigator.getGamepads ? [...navigator.getGamepads()].filter(Boolean) : [];
        const focused = document.hasFocus();
        for (const pad of pads) {
            const before = seen.get(pad.index) ?? { down: new Set(), stick: '' };
            const now = { down: new Set(), stick: stickKey(pad.axes[0] ?? 0, pad.axes[1] ?? 0) };
            for (const [number, key] of buttonKeys) {
                if (pad.buttons[number]?.pressed) {
                    now.down.add(number);
                    if (focused && !before.down.has(number)) {
                        press(key);
                    }
                }
            }
            if (focused && now.stick && now.stick !== before.stick) {
                press(now.stick);
            }
            seen.set(pad.index, now);
        }
        polling = pads.length > 0;
        if (polling) {
            requestAnimationFrame(look);
        } else {
            seen.clear();
        }
    }

    function startLooking() {
        if (!polling) {
            polling = true;
            requestAnimationFrame(look);
        }
    }
    // Listening for pads starts the browser's own watch over them, which costs the start
    // time: it waits until the page is up.
    window.quarlow.whenShown(() => {
        window.addEventListener('gamepadconnected', startLooking);
        startLooking();
    });
})();
