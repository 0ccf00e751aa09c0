// The list of mazes: those built into the page and those a player puts in (a file chosen or
// dropped, or a link), kept in the browser's storage between visits. Each is a button that
// plays it, with Share for a link that carries it and, for a player's own, Remove. A maze is
// put in only under a name that the prompt can take and that no built-in maze has, and only
// when the game takes the file as a maze.
'use strict';

(function () {
    const quarlow = window.quarlow;
    const { state, showStatus, typeKeys, startAgain, whenRuntime, LinkRefusal, bytesToText,
        textToBytes } = quarlow;
    const storagePrefix = 'quarlow-maze:';
    const longestName = 255;  // the prompt's reply holds no more
    const list = document.getElementById('mazes');
    const fileInput = document.getElementById('maze-file');
    const offer = document.getElementById('offer');
    const shareBox = document.getElementById('share');
    const shareField = document.getElementById('share-link');
    const builtIn = new Set();

    const pathOf = name => '/MAZES/' + name + '.qrl';
    const shown = name => name === '' ? 'the default maze (Enter alone)' : `"${name}"`;

    function mazeNames() {
        return Module.FS.readdir('/MAZES').filter(file => file.endsWith('.qrl'))
            .map(file => file.slice(0, -4)).sort();
    }

    function sameBytes(a, b) {
        return a.length === b.length && a.every((byte, i) => byte === b[i]);
    }

    // Asks the game whether it takes these bytes as a maze: 1 it does, 0 its first item is not
    // [MAZE], -1 it finds no item at all.
    function mazeHeader(bytes) {
        const scratch = '/tmp/quarlow-header-check.qrl';
        Module.FS.writeFile(scratch, bytes);
        const path = Module._malloc(scratch.length + 1);
        try {
            Module.HEAPU8.set(new TextEncoder().encode(scratch + '\0'), path);
            return Module._quarlowMazeHeader(path);
        } finally {
            Module._free(path);
            Module.FS.unlink(scratch);
        }
    }

    // Why a maze cannot be put in under this name, or null when it can.
    function nameRefusal(name) {
        if (!/^[\x20-\x7e]*$/.test(name) || /[",/]/.test(name) || name.trim() !== name) {
            return 'its name holds characters that cannot be typed at the prompt ' +
                '(use letters, digits and plain signs)';
        }
        if (name.length > longestName) {
            return `its name is longer than the ${longestName} characters the prompt holds`;
        }
        if (builtIn.has(name)) {
            return `${shown(name)} is built into the page, and stays as it is`;
        }
        return null;
    }

    const sizeRefusal = `it is larger than ${quarlow.maxMazeBytes / 1024} KiB`;

    // Why the game would not play these bytes as a maze, or null when it would.
    function contentRefusal(bytes) {
        if (bytes.length > quarlow.maxMazeBytes) {
            return sizeRefusal;
        }
        const header = mazeHeader(bytes);
        if (header === 0) {
            return 'File is not a maze (its first item is not [MAZE])';
        }
        if (header < 0) {
            return 'the game finds nothing in it to read';
        }
        return null;
    }

    const refusal = (name, bytes) => nameRefusal(name) ?? contentRefusal(bytes);

    function keep(name, bytes) {
        try {
            localStorage.setItem(storagePrefix + name, bytesToText(bytes));
            return true;
        } catch (error) {
            return false;
        }
    }

    function forget(name) {
        try {
            localStorage.removeItem(storagePrefix + name);
        } catch (error) {
            // Nothing was kept.
        }
    }

    // Types the name at the prompt: at the start of a run, before any key, or after a run,
    // which starts the next.
    function play(name) {
        if (state.ended !== null) {
            startAgain();
        } else if (state.keysThisRun > 0) {
            showStatus(`${shown(name)} can be chosen at the start of a run: finish this one first`);
            return;
        }
        offer.hidden = true;
        typeKeys([...name, 'Enter']);
    }

    function remove(name) {
        Module.FS.unlink(pathOf(name));
        forget(name);
        render();
        showStatus(`Maze ${shown(name)} removed`);
    }

    async function share(name) {
        const link = await quarlow.mazeLink(name, Module.FS.readFile(pathOf(name)));
        if (new URL(link).hash.length - 1 > quarlow.maxLinkLength) {
            showStatus(`${shown(name)} is too large for a link`);
            return;
        }
        shareField.value = link;
        shareBox.hidden = false;
        shareField.focus();
        shareField.select();
        try {
            await navigator.clipboard.writeText(link);
            showStatus(`A link that carries ${shown(name)} is copied:`);
        } catch (error) {
            showStatus(`A link that carries ${shown(name)}:`);
        }
    }

    function button(text, label, action) {
        const made = document.createElement('button');
        made.type = 'button';
        made.textContent = text;
        if (label) {
            made.setAttribute('aria-label', label);
        }
        made.addEventListener('click', () => {
            made.blur();
            action();
        });
        return made;
    }

    // The default maze has no name to show: Enter alone plays it.
    function render() {
        list.replaceChildren(...mazeNames().filter(name => name !== '').map(name => {
            const item = document.createElement('li');
            item.append(button(name, `Play ${name}`, () => play(name)),
                button('Share', `Share ${name}`, () => share(name)));
            if (!builtIn.has(name)) {
                item.append(button('Remove', `Remove ${name}`, () => remove(name)));
            }
            return item;
        }));
    }

    function putIn(name, bytes) {
        Module.FS.writeFile(pathOf(name), bytes);
        const kept = keep(name, bytes);
        render();
        return kept ? '' : ' (the browser keeps no copy of it)';
    }

    async function addMazeFile(file) {
        if (!/\.qrl$/i.test(file.name)) {
            showStatus(`"${file.name}" was not put in: maze files end in .qrl`);
            return;
        }
        const name = file.name.slice(0, -4);
        const reason = nameRefusal(name) ??
            (file.size > quarlow.maxMazeBytes ? sizeRefusal : null);
        const bytes = reason ? null : new Uint8Array(await file.arrayBuffer());
        const refused = reason ?? contentRefusal(bytes);
        if (refused) {
            showStatus(`"${file.name}" was not put in: ${refused}`);
            return;
        }
        const note = putIn(name, bytes);
        showStatus(`Maze "${name}" put in: type ${name} at the prompt${note}`);
    }

    async function addMazeFiles(files) {
        for (const file of files) {
            await addMazeFile(file);
        }
    }

    // What an earlier visit kept; an entry that would be refused now (a built-in maze's name
    // that an older page let in, say) is dropped.
    function restore() {
        let keys = [];
        try {
            keys = Object.keys(localStorage).filter(key => key.startsWith(storagePrefix));
        } catch (error) {
            return;
        }
        for (const key of keys) {
            const name = key.slice(storagePrefix.length);
            const bytes = textToBytes(localStorage.getItem(key) ?? '');
            if (refusal(name, bytes)) {
                forget(name);
            } else {
                Module.FS.writeFile(pathOf(name), bytes);
            }
        }
    }

    function offerToPlay(name, text) {
        showStatus(text);
        offer.textContent = `Play ${name || 'the default maze'}`;
        offer.hidden = false;
        offer.onclick = () => {
            offer.blur();
            play(name);
        };
    }

    quarlow.onLinkKind('maze', async payload => {
        const { name, bytes } = await quarlow.unpackMaze(payload);
        const there = mazeNames().includes(name) ? Module.FS.readFile(pathOf(name)) : null;
        if (there && sameBytes(there, bytes)) {
            offerToPlay(name, `The link's maze ${shown(name)} is in the list.`);
            return;
        }
        if (there && !builtIn.has(name)) {
            throw new LinkRefusal(`another maze named ${shown(name)} is in the list; ` +
                'remove it first to take the link\'s');
        }
        const reason = refusal(name, bytes);
        if (reason) {
            throw new LinkRefusal(`its maze ${shown(name)} was not put in: ${reason}`);
        }
        const note = putIn(name, bytes);
        offerToPlay(name, `The link's maze ${shown(name)} is put in the list${note}.`);
    });

    // What the maze editor asks of the list: the mazes there and their bytes, putting one in
    // (why not, or null once it is in) and playing one.
    Object.assign(quarlow, {
        mazeNames,
        mazeBytes: name => Module.FS.readFile(pathOf(name)),
        putInMaze(name, bytes) {
            const reason = refusal(name, bytes);
            if (!reason) {
                putIn(name, bytes);
            }
            return reason;
        },
        playMaze: play,
    });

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

    whenRuntime(() => {
        for (const name of mazeNames()) {
            builtIn.add(name);
        }
        restore();
        render();
        quarlow.openLink();
        window.addEventListener('hashchange', quarlow.openLink);
    });
})();
