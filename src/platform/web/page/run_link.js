// A recorded run in a link ('#run:DATA', see maze_link.js) plays back on the page: its replay
// goes where the game looks for one at the start of a run, and the game plays it back with
// the keys and at the pace they were recorded; a key of the player's stops it. The maze it
// was recorded on must be on the page, byte for byte, or the game says it is another one.
'use strict';

(function () {
    const { onLinkKind, unpackRun, whenRuntime, playLinkedRun } = window.quarlow;

    onLinkKind('run', async payload => {
        const bytes = await unpackRun(payload);
        whenRuntime(() => {
            window.Module.FS.writeFile('/link.qrr', bytes);
            playLinkedRun();
        });
    });
})();
