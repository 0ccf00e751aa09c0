/* The least a page that shows the game's prompt must do: its WebAssembly loads, puts the title
   and prompt (the game's own first screen, embedded at build time) on the canvas in the game's
   colours, and waits for a key. The page's benchmark sets it beside the game's page. */

#include <emscripten.h>
#include <emscripten/html5.h>

#include "title_screen.h"

/* clang-format off */
EM_JS(void, floorShow, (const unsigned char* pixels, int count, const unsigned* palette), {
    const canvas = document.getElementById('screen');
    const context = canvas.getContext('2d', { alpha: false });
    const picture = context.createImageData(320, 200);
    const out = new Uint32Array(picture.data.buffer);
    const rgb = HEAPU32.subarray(palette >> 2, (palette >> 2) + 16);
    for (let i = 0; i < count; ++i) {
        const c = rgb[HEAPU8[pixels + i] & 15];
        out[i] = 0xff000000 | ((c & 0xff) << 16) | (c & 0xff00) | (c >>> 16);
    }
    context.putImageData(picture, 0, 0);
});

/* What the benchmark reads, as it reads the game's page's. */
EM_JS(void, floorWaiting, (), {
    const state = window.quarlowState;
    state.firstWaitTime = performance.now();
    state.waits = 1;
    state.waiting = true;
});
/* clang-format on */

static EM_BOOL keyDown(int type, const EmscriptenKeyboardEvent* event, void* data) {
    (void)type;
    (void)event;
    (void)data;
    return EM_TRUE;
}

int main(void) {
    floorShow(titleScreen, (int)sizeof titleScreen, titlePalette);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, 0, EM_TRUE, keyDown);
    floorWaiting();
    return 0;
}
