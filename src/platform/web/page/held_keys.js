// Keys held down: the page's buttons and a gamepad's repeat as a held key of the keyboard
// does, and every key held is let go when the page loses the focus (in another page's frame,
// say), so that none stays down when its key-up goes elsewhere.
'use strict';

(function () {
    const { state, sendKey } = window.quarlow;
    const repeatDelay = 500;
    const repeatInterval = 33;
    // By what holds it ('keyboard:KeyW', 'touch:3', ...): the key and its repeat timer.
    const held = new Map();

    function publish() {
        state.keysHeld = [...held.values()].map(entry => entry.key);
    }

    // Presses `key` and repeats it while `source` holds it.
    function hold(source, key) {
        release(source);
        const entry = { key, timer: 0 };
        const repeat = () => {
            sendKey(key, true);
            entry.timer = setTimeout(repeat, repeatInterval);
        };
        entry.timer = setTimeout(repeat, repeatDelay);
        held.set(source, entry);
        publish();
        sendKey(key);
    }

    function release(source) {
        const entry = held.get(source);
        if (entry) {
            clearTimeout(entry.timer);
            held.delete(source);
            publish();
        }
    }

    function releaseAll() {
        for (const source of [...held.keys()]) {
            release(source);
        }
    }

    // The keyboard repeats its keys itself: only which are down is kept.
    window.addEventListener('keydown', event => {
        if (!event.isTrusted || event.repeat) {
            return;
        }
        held.set('keyboard:' + event.code, { key: event.key, timer: 0 });
        publish();
    });
    window.addEventListener('keyup', event => release('keyboard:' + event.code));
    window.addEventListener('blur', releaseAll);
    document.addEventListener('visibilitychange', () => {
        if (document.hidden) {
            releaseAll();
        }
    });

    Object.assign(window.quarlow, { hold, release });
})();
