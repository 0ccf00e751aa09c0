// Opens the maze editor: its script, style and module are fetched only when it is first
// opened, so the game's page loads none of them.
'use strict';

(function () {
    const build = window.quarlowState.build;
    const button = document.getElementById('edit-mazes');
    let loading = null;

    function load(tag, attributes) {
        return new Promise((resolve, reject) => {
            const element = Object.assign(document.createElement(tag), attributes);
            element.onload = resolve;
            element.onerror = () => reject(new Error(`${attributes.src ?? attributes.href} did not load`));
            document.head.append(element);
        });
    }

    // While the editor is open its keys are its own: listening before the game does (this
    // script runs before the game's), the page hands them to the editor and keeps them from
    // the game.
    window.addEventListener('keydown', event => {
        if (document.body.classList.contains('editing')) {
            window.quarlow.editorKey?.(event);
            event.stopImmediatePropagation();
        }
    }, true);

    button.addEventListener('click', () => {
        button.blur();
        loading = loading ?? Promise.all([
            load('link', { rel: 'stylesheet', href: `editor.css?v=${build}` }),
            load('script', { src: `quarlow-editor.js?v=${build}` }),
            load('script', { src: `editor_grid.js?v=${build}` }),
            load('script', { src: `editor.js?v=${build}` }),
        ]).then(() => window.quarlow.startEditor());
        loading.then(editor => editor.show(), error => {
            loading = null;
            window.quarlow.showStatus(`The editor could not be opened: ${error.message}`);
        });
    });
})();
