// The page around the game: the canvas, the calls the game makes into the page
// (Module.quarlowPage), the keys that the page's own controls hand to the game, the words for
// how a run ended, and the state that the page's tests and benchmark read
// (window.quarlowState). The page's other scripts reach all this through window.quarlow.
'use strict';

(function () {
    const width = 320;
    const height = 200;
    const build = document.querySelector('meta[name="quarlow-build"]').content;
    const canvas = document.getElementById('screen');
    const stage = document.getElementById('stage');
    const statusLine = document.getElementById('status');
    const playAgain = document.getElementById('play-again');
    const downloadRun = document.getElementById('download-run');
    const typeField = document.getElementById('type-field');
    const wordsRegion = document.getElementById('words');
    const context = canvas.getContext('2d', { alpha: false });
    const picture = context.createImageData(width, height);
    const picturePixels = new Uint32Array(picture.data.buffer);
    const palette = new Uint32Array(16);
    let audio = null;

    // What the tests and the benchmark watch: `waits` counts the game's waits for a key and
    // `waiting` says whether it waits now, `frames` counts the pictures put on the canvas,
    // `ended` holds the exit status once a run has ended and `ending` the game's word for
    // how (see endingWords), `keysThisRun` the key-downs the game has taken since its run began,
    // `keysHeld` the keys held down now, `build` the name of the page's build.
    const state = {
        waits: 0, waiting: false, frames: 0, ended: null, ending: null, lastKeyTime: 0,
        lastFrameTime: 0, firstWaitTime: null, keysThisRun: 0, keysHeld: [], build,
    };
    window.quarlowState = state;

    // The largest 4:3 picture that fits the stage, centred; the rest stays black.
    function fitPicture() {
        const w = stage.clientWidth;
        const h = stage.clientHeight;
        let pw = w;
        let ph = h;
        if (w * 3 <= h * 4) {
            ph = Math.round(w * 3 / 4);
        } else {
            pw = Math.round(h * 4 / 3);
        }
        canvas.style.width = pw + 'px';
        canvas.style.height = ph + 'px';
    }
    new ResizeObserver(fitPicture).observe(stage);
    fitPicture();

    // The page's controls are laid out only once the game's first picture is up: its prompt
    // needs none of them, and laying out their text first (the page's first text) would hold
    // the prompt back. They show in the frame after the one that shows it, and what else the
    // page puts off until then (`whenShown`) starts with them.
    let controlsShown = false;
    const shownWaiters = [];
    function showPageControls() {
        if (!controlsShown) {
            controlsShown = true;
            requestAnimationFrame(() => requestAnimationFrame(() => {
                document.body.classList.remove('starting');
                for (const run of shownWaiters.splice(0)) {
                    run();
                }
            }));
        }
    }
    function whenShown(run) {
        shownWaiters.push(run);
    }

    function showStatus(text) {
        statusLine.textContent = text;
    }

    // Keys from the page's keyboard that are not the game's: every key in a field of the
    // page's own (the share link's: Ctrl+C there copies, it does not break; Escape leaves the
    // field), Enter and Space on a button of the page that has the focus (a screen reader's or
    // a keyboard's way to press it), and what an input method sends to the typing field while
    // it composes (the field hands the text over once it is typed). Listening first, before
    // the game, the page keeps these from it; the browser still acts on them.
    window.addEventListener('keydown', event => {
        state.lastKeyTime = performance.now();
        const target = event.target;
        if (target === typeField) {
            if (event.isComposing || event.keyCode === 229) {
                event.stopImmediatePropagation();
            }
        } else if (target instanceof HTMLInputElement) {
            event.stopImmediatePropagation();
            if (event.key === 'Escape') {
                target.blur();
            }
        } else if (target instanceof HTMLElement && target.closest('button, label') &&
            (event.key === 'Enter' || event.key === ' ')) {
            event.stopImmediatePropagation();
        }
    }, true);
    window.addEventListener('keydown', event => {
        // The game keeps from the browser every key it takes.
        if (event.defaultPrevented) {
            state.keysThisRun += 1;
        }
    });

    // A key-down from the page's own controls, as the keyboard would give it, from the page's
    // body (so that, as for the keyboard's, the listeners that capture it run before those it
    // bubbles to); the game takes it as it takes the keyboard's. True when the game took it.
    function sendKey(key, repeat = false) {
        const code = /^[a-z]$/.test(key) ? 'Key' + key.toUpperCase() : '';
        return !document.body.dispatchEvent(new KeyboardEvent('keydown',
            { key, code, repeat, bubbles: true, cancelable: true }));
    }

    // Keys handed over one at a time, each once the game waits for a key: a whole name from
    // the maze list or an input method never overruns the game's keyboard queue.
    const typing = [];
    function typeNext() {
        if (state.waiting && state.ended === null && typing.length > 0) {
            sendKey(typing.shift());
        }
    }
    function typeKeys(keys) {
        typing.push(...keys);
        typeNext();
    }

    function startAgain() {
        if (state.ended !== null) {
            playAgain.click();
        }
    }

    // A line in the player's words for each way a run ends, by the game's word for it.
    const endingWords = {
        'exit': () => 'You found the exit. Well done!',
        'quit': () => 'You left the maze.',
        'not-a-maze': () => 'That file is not a maze, so the game stopped.',
        'maze-not-found': () =>
            'The maze could not be played: none has that name, or its file is damaged.',
        'break': () => 'You broke off at the prompt (Ctrl+C).',
        'failure': said => 'The game stopped on a fault: ' + said,
    };

    // Functions to run once the game's runtime is up (its file system with it).
    const runtimeWaiters = [];
    let runtimeUp = false;
    function whenRuntime(run) {
        if (runtimeUp) {
            run();
        } else {
            runtimeWaiters.push(run);
        }
    }

    // A page opened with a run's link starts the game once the link is opened, so that the run
    // plays back from the start; any other page starts it as soon as the game's runtime is up.
    const startsWithLink = location.hash.startsWith('#run:');
    let started = false;
    function startGame() {
        if (!started) {
            started = true;
            window.Module.callMain([]);
        }
    }
    function linkSettled() {
        whenRuntime(startGame);
    }
    // A run from a link plays back as the next run: at once where the game has not started yet
    // or a run has ended, otherwise once this run has.
    function playLinkedRun() {
        if (!started) {
            startGame();
        } else if (state.ended !== null) {
            playAgain.click();
        } else {
            showStatus('The run from the link plays once this one has ended.');
        }
    }

    window.quarlow = { state, showStatus, sendKey, typeKeys, startAgain, whenRuntime, whenShown,
        linkSettled, playLinkedRun };

    // Kept for offline use once the prompt is up, so that the worker's copying of the files
    // never slows the start.
    function keepOffline() {
        if ('serviceWorker' in navigator) {
            navigator.serviceWorker.register('sw.js').catch(() => {
                // Not kept (a private window, say): the page plays all the same.
            });
        }
    }

    function toggleFullScreen() {
        if (document.fullscreenElement) {
            document.exitFullscreen().catch(() => {});
        } else {
            document.documentElement.requestFullscreen().catch(() => {});
        }
    }
    const fullScreenButton = document.getElementById('full-screen');
    fullScreenButton.addEventListener('click', () => {
        toggleFullScreen();
        fullScreenButton.blur();
    });

    window.Module = {
        noInitialRun: true,
        // The files of this build, by the build's name: never an older build's from a cache.
        locateFile(path, prefix) {
            return prefix + path + '?v=' + build;
        },
        // The game starts first, so that the page's own work at the start (the maze list, a
        // link's maze) does not hold back its prompt; that work is done in this same task,
        // before the game takes any key.
        onRuntimeInitialized() {
            runtimeUp = true;
            if (!startsWithLink) {
                startGame();
            }
            for (const run of runtimeWaiters.splice(0)) {
                run();
            }
        },
        print(text) {
            console.log(text);
        },
        printErr(text) {
            console.warn(text);
        },
        quarlowPage: {
            openDisplay(rgb) {
                for (let i = 0; i < 16; ++i) {
                    const c = rgb[i];
                    palette[i] = 0xff000000 | ((c & 0xff) << 16) | (c & 0xff00) | (c >>> 16);
                }
                picturePixels.fill(palette[0]);
                context.putImageData(picture, 0, 0);
            },
            putScreen(pixels) {
                for (let i = 0; i < pixels.length; ++i) {
                    picturePixels[i] = palette[pixels[i] & 15];
                }
                context.putImageData(picture, 0, 0);
                state.frames += 1;
                state.lastFrameTime = performance.now();
            },
            // The screen's words: what it says anew goes to the live region, each time as a
            // new line so that words said twice running are announced twice; what it says as
            // a whole is the canvas's text alternative.
            words(said, screen) {
                if (said) {
                    const line = document.createElement('p');
                    line.textContent = said;
                    wordsRegion.replaceChildren(line);
                }
                canvas.setAttribute('aria-label', screen || 'The screen is blank');
            },
            waiting() {
                state.waits += 1;
                if (state.firstWaitTime === null) {
                    state.firstWaitTime = performance.now();
                    showPageControls();
                    keepOffline();
                }
                state.waiting = true;
                // Not from inside the game's call: the next key once the game sleeps.
                setTimeout(typeNext);
            },
            woken() {
                state.waiting = false;
            },
            bell() {
                try {
                    audio = audio || new AudioContext();
                    const start = audio.currentTime;
                    const tone = audio.createOscillator();
                    const level = audio.createGain();
                    tone.type = 'square';
                    tone.frequency.value = 880;
                    level.gain.setValueAtTime(0, start);
                    level.gain.linearRampToValueAtTime(0.15, start + 0.005);
                    level.gain.setValueAtTime(0.15, start + 0.095);
                    level.gain.linearRampToValueAtTime(0, start + 0.1);
                    tone.connect(level).connect(audio.destination);
                    tone.start(start);
                    tone.stop(start + 0.1);
                } catch (error) {
                    // No sound on this page: the game goes on without its bell.
                }
            },
            toggleFullScreen: toggleFullScreen,
            writeError(text) {
                console.warn(text);
            },
            ended(status, text, ending) {
                const words = endingWords[ending] ?? endingWords.failure;
                state.ended = status;
                state.ending = ending;
                showPageControls();
                typing.length = 0;
                document.body.classList.add('ended');
                // What the game said last on standard error.
                showStatus(words(text.trim().split('\n').pop()));
                // The run as the game recorded it, to keep as a replay file.
                let recorded = null;
                try {
                    recorded = window.Module.FS.readFile('/run.qrr');
                } catch (error) {
                    // A run played back from a link is not recorded again.
                }
                if (recorded) {
                    downloadRun.href = URL.createObjectURL(new Blob([recorded],
                        { type: 'text/plain' }));
                    downloadRun.hidden = false;
                }
                playAgain.hidden = false;
                playAgain.focus();
                return new Promise(resolve => {
                    playAgain.onclick = () => {
                        playAgain.onclick = null;
                        playAgain.hidden = true;
                        downloadRun.hidden = true;
                        if (downloadRun.href.startsWith('blob:')) {
                            URL.revokeObjectURL(downloadRun.href);
                        }
                        playAgain.blur();
                        document.body.classList.remove('ended');
                        showStatus('');
                        state.ended = null;
                        state.ending = null;
                        state.keysThisRun = 0;
                        resolve();
                    };
                });
            },
        },
    };
})();
