// The page around the game: the canvas, the bar's controls, the maze files a player puts in,
// and the state that the page's tests and benchmark read (window.quarlowState).
'use strict';

(function () {
    const width = 320;
    const height = 200;
    const storagePrefix = 'quarlow-maze:';
    const canvas = document.getElementById('screen');
    const stage = document.getElementById('stage');
    const statusLine = document.getElementById('status');
    const mazeList = document.getElementById('mazes');
    const playAgain = document.getElementById('play-again');
    const fileInput = document.getElementById('maze-file');
    const wordsRegion = document.getElementById('words');
    const context = canvas.getContext('2d', { alpha: false });
    const picture = context.createImageData(width, height);
    const picturePixels = new Uint32Array(picture.data.buffer);
    const palette = new Uint32Array(16);
    let audio = null;

    // What the tests and the benchmark watch: `waits` counts the game's waits for a key and
    // `waiting` says whether it waits now, `frames` counts the pictures put on the canvas,
    // `ended` holds the exit status once a run has ended.
    const state = {
        waits: 0, waiting: false, frames: 0, ended: null, lastKeyTime: 0, lastFrameTime: 0,
        firstWaitTime: null, words: '',
    };
    window.quarlowState = state;
    window.addEventListener('keydown', () => {
        state.lastKeyTime = performance.now();
    }, true);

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

    function showStatus(text) {
        statusLine.textContent = text;
    }

    function mazeNames() {
        return Module.FS.readdir('/MAZES')
            .filter(name => name.endsWith('.qrl') && name.length > 4)
            .map(name => name.slice(0, -4))
            .sort();
    }

    // Names hold no commas, so a comma parts them.
    function listMazes() {
        mazeList.textContent = 'Mazes: ' + mazeNames().join(', ');
    }

    // A name the game can be given at its prompt: printable ASCII, no comma or double quote
    // (they split the reply), no blank at either end (the prompt drops those).
    function typableName(name) {
        return /^[\x20-\x7e]*$/.test(name) && !/[",]/.test(name) && name.trim() === name &&
            !name.includes('/');
    }

    function bytesToText(bytes) {
        let text = '';
        for (let i = 0; i < bytes.length; i += 8192) {
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
        }
        return text;
    }

    function textToBytes(text) {
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; ++i) {
            bytes[i] = text.charCodeAt(i);
        }
        return bytes;
    }

    function putMaze(fileName, bytes) {
        Module.FS.writeFile('/MAZES/' + fileName, bytes);
    }

    async function addMazeFile(file) {
        if (!/\.qrl$/i.test(file.name)) {
            showStatus('"' + file.name + '" was not put in: maze files end in .qrl');
            return;
        }
        const name = file.name.slice(0, -4);
        if (!typableName(name)) {
            showStatus('"' + file.name + '" was not put in: its name holds characters that ' +
                'cannot be typed at the prompt (use letters, digits and plain signs)');
            return;
        }
        const bytes = new Uint8Array(await file.arrayBuffer());
        putMaze(name + '.qrl', bytes);
        let kept = true;
        try {
            localStorage.setItem(storagePrefix + name, bytesToText(bytes));
        } catch (error) {
            kept = false;
        }
        listMazes();
        showStatus('Maze "' + name + '" put in: ' +
            (name ? 'type ' + name + ' at the prompt' : 'press Enter alone at the prompt') +
            (kept ? '' : ' (the browser keeps no copy of it)'));
    }

    function restoreMazes() {
        let keys = [];
        try {
            keys = Object.keys(localStorage).filter(key => key.startsWith(storagePrefix));
        } catch (error) {
            return;
        }
        for (const key of keys) {
            const name = key.slice(storagePrefix.length);
            if (typableName(name)) {
                putMaze(name + '.qrl', textToBytes(localStorage.getItem(key)));
            }
        }
    }

    async function addMazeFiles(files) {
        for (const file of files) {
            await addMazeFile(file);
        }
    }

    fileInput.addEventListener('change', () => {
        addMazeFiles(Array.from(fileInput.files)).finally(() => {
            fileInput.value = '';
            fileInput.blur();
        });
    });
    document.addEventListener('dragover', event => {
        event.preventDefault();
        document.body.classList.add('dragging');
    });
    document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
    document.addEventListener('drop', event => {
        event.preventDefault();
        document.body.classList.remove('dragging');
        addMazeFiles(Array.from(event.dataTransfer.files));
    });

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
        onRuntimeInitialized() {
            restoreMazes();
            listMazes();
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
                    state.words = said;
                }
                canvas.setAttribute('aria-label', screen || 'The screen is blank');
            },
            waiting() {
                state.waits += 1;
                state.firstWaitTime = state.firstWaitTime ?? performance.now();
                state.waiting = true;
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
            ended(status, text) {
                state.ended = status;
                document.body.classList.add('ended');
                const said = text.trim().split('\n').pop();
                showStatus((said ? said + ' ' : '') + 'Exit status ' + status);
                playAgain.hidden = false;
                playAgain.focus();
                return new Promise(resolve => {
                    playAgain.onclick = () => {
                        playAgain.onclick = null;
                        playAgain.hidden = true;
                        playAgain.blur();
                        document.body.classList.remove('ended');
                        showStatus('');
                        state.ended = null;
                        resolve();
                    };
                });
            },
        },
    };
})();
