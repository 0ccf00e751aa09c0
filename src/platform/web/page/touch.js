// Controls of the page's own for a touch screen, beside the picture: W A S D Q and the
// prompt's editing keys as buttons that hold their key while pressed (hidden on a device
// without a touch screen); and the bar's text field, which brings up the device's keyboard (or
// an input method on any device) and hands each typed character, Enter and Backspace to the
// game as keys, emptied after each, so that the game's own line editor on the canvas stays the
// one that counts.
'use strict';

(function () {
    const { sendKey, typeKeys, hold, release } = window.quarlow;
    const controls = document.getElementById('touch');
    const typing = document.getElementById('typing');
    const field = document.getElementById('type-field');

    function showControls() {
        document.body.classList.add('touch');
    }
    if (matchMedia('(pointer: coarse)').matches) {
        showControls();
    }
    window.addEventListener('touchstart', showControls, { capture: true, passive: true });

    for (const button of controls.querySelectorAll('[data-key]')) {
        const key = button.dataset.key;
        button.addEventListener('pointerdown', event => {
            // Neither the focus (the device's keyboard stays up) nor a text selection moves.
            event.preventDefault();
            button.setPointerCapture(event.pointerId);
            button.classList.add('down');
            hold('pointer:' + event.pointerId, key);
        });
        const letGo = event => {
            button.classList.remove('down');
            release('pointer:' + event.pointerId);
        };
        button.addEventListener('pointerup', letGo);
        button.addEventListener('pointercancel', letGo);
        button.addEventListener('lostpointercapture', letGo);
        // Pressed without a pointer: by a screen reader, or Enter or Space on the button.
        button.addEventListener('click', event => {
            if (event.detail === 0) {
                sendKey(key);
            }
        });
    }
    // A touch on a button neither zooms, scrolls nor selects, however quick or long.
    controls.addEventListener('touchstart', event => {
        if (event.target.closest('[data-key]')) {
            event.preventDefault();
        }
    }, { passive: false });
    controls.addEventListener('contextmenu', event => event.preventDefault());

    function handOver() {
        const text = field.value;
        field.value = '';
        typeKeys([...text]);
    }
    field.addEventListener('input', event => {
        if (!event.isComposing) {
            handOver();
        }
    });
    field.addEventListener('compositionend', handOver);
    // Backspace in the empty field: a device keyboard that sends no key for it still asks to
    // delete.
    field.addEventListener('beforeinput', event => {
        if (event.inputType === 'deleteContentBackward' && field.value === '') {
            event.preventDefault();
            typeKeys(['Backspace']);
        }
    });
    // Enter of a device keyboard that sends no key for it submits the field's form.
    typing.addEventListener('submit', event => {
        event.preventDefault();
        handOver();
        typeKeys(['Enter']);
    });
})();
