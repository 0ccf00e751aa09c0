// The page inside another page's frame: it takes the keys once it has the focus, and while it
// has none a "Click to play" cover says so over the picture. The game keeps every key it
// takes from the browser, so none reaches the page around it.
'use strict';

(function () {
    if (window.self === window.top) {
        return;
    }
    const cover = document.getElementById('cover');
    function showFocus() {
        cover.hidden = document.hasFocus();
        if (cover.hidden) {
            cover.blur();  // the keys are the game's, not the cover's
        }
    }
    cover.addEventListener('click', () => {
        window.focus();
        showFocus();
    });
    window.addEventListener('focus', showFocus);
    window.addEventListener('blur', showFocus);
    showFocus();
})();
