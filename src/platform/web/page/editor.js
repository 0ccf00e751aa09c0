// The maze editor: a grid of the maze's cells as the checker's map lays them out, the
// checker's reports beside it, the game's own view of the chosen cell and facing, and the
// bytes the game reads. Every rule is the editor's module (quarlow-editor.js); this script
// only draws its state and hands it what the author does. Everything from the maze (notes,
// reports, names) is shown as text, never as markup.
'use strict';

window.quarlow.startEditor = async function () {
    const quarlow = window.quarlow;
    const module = await window.quarlowEditor({
        locateFile: path => `${path}?v=${quarlow.state.build}`,
    });
    const { sides, steps, linkOf, three } = quarlow.editorGrid;
    const arrows = { ArrowUp: 1, ArrowLeft: 2, ArrowDown: 3, ArrowRight: 4 };

    // The editor's page, made here; its parts by their names.
    const root = document.createElement('section');
    root.id = 'editor';
    root.hidden = true;
    root.setAttribute('aria-label', 'Maze editor');
    root.innerHTML = `
<header class="tools">
  <button type="button" data-do="back">Back to the game</button>
  <button type="button" data-do="new">New maze</button>
  <label>Open: <select data-part="samples"><option value="">a maze of the list…</option></select></label>
  <label class="button">Open a file…<input type="file" data-part="file" accept=".qrl"></label>
  <button type="button" data-do="undo">Undo</button><button type="button" data-do="redo">Redo</button>
  <label>Name: <input data-part="name" type="text" value="my-maze" spellcheck="false"></label>
  <button type="button" data-do="save">Save</button><button type="button" data-do="keep">Keep in the list</button>
  <button type="button" data-do="share">Share</button><button type="button" data-do="play">Play</button>
  <input data-part="link" type="text" readonly hidden aria-label="Link">
</header>
<p class="status" role="status" data-part="status"></p>
<div class="panes">
  <div class="grid-pane">
    <div class="modes">
      <span>Walls (or a key, then an arrow):</span>
      <button type="button" data-mode="open" aria-pressed="true">Open (O)</button>
      <button type="button" data-mode="close" aria-pressed="false">Close (C)</button>
      <button type="button" data-mode="door" aria-pressed="false">Door (R)</button>
      <button type="button" data-mode="exit" aria-pressed="false">Exit (X)</button>
      <label><input type="checkbox" data-part="oneWay"> one way (W)</label>
      <label><input type="checkbox" data-part="showPath"> the way out (P)</label>
    </div>
    <svg data-part="grid" tabindex="0" role="application" aria-label="The maze's grid: arrows choose a cell, Shift and an arrow opens that wall, Delete removes the cell, N adds one, Ctrl+Z undoes"></svg>
    <h3 class="kept-heading">Kept as written</h3><ul data-part="kept"></ul>
  </div>
  <div class="side-pane">
    <canvas data-part="view" width="320" height="200" aria-label="The view from the chosen cell"></canvas>
    <p><label>Facing: <select data-part="facing"><option value="1">north</option><option value="2">west</option><option value="3">south</option><option value="4">east</option></select></label></p>
    <fieldset data-part="cell"><legend>Cell</legend>
      <label>Number: <input data-part="number" type="number" min="1" max="999"></label>
      <label>Door leads to: <input data-part="doorTarget" type="number" min="0" max="999" value="1"></label>
      <div data-part="links"></div>
      <button type="button" data-do="remove">Remove the cell</button> <button type="button" data-do="add">Add a cell</button>
    </fieldset>
    <h3>Checked</h3><p data-part="summary"></p><ul data-part="reports"></ul>
    <h3>Notes</h3><ul data-part="notes"></ul>
    <p><input data-part="newNote" type="text" aria-label="New note" spellcheck="false"> <button type="button" data-do="addNote">Add a note after the cell</button></p>
  </div>
</div>`;
    document.body.append(root);
    const part = name => root.querySelector(`[data-part="${name}"]`);
    const grid = part('grid');
    const view = part('view');
    const viewContext = view.getContext('2d', { alpha: false });
    const picture = viewContext.createImageData(320, 200);
    const picturePixels = new Uint32Array(picture.data.buffer);
    // The screen's 16 colours, as the game's page shows them, as the canvas's pixels (opaque,
    // the bytes red, green, blue in memory order).
    const palette = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500,
        0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]
        .map(c => (0xff000000 | ((c & 0xff) << 16) | (c & 0xff00) | (c >>> 16)) >>> 0);

    let state = null;
    let selected = 1;
    let facing = 1;
    let mode = 'open';
    let marked = { cells: new Set(), walls: new Set() };

    const say = text => { part('status').textContent = text; };

    // Bytes in and out of the module: a file's bytes one for one, a text as bytes of its
    // character codes (what is not a byte becomes one the notes refuse).
    function withBytes(bytes, run) {
        const at = module._malloc(bytes.length + 1);
        try {
            module.HEAPU8.set(bytes, at);
            module.HEAPU8[at + bytes.length] = 0;
            return run(at);
        } finally {
            module._free(at);
        }
    }
    const textBytes = text => Uint8Array.from(text, c => Math.min(c.charCodeAt(0), 0x80));

    function bytes() {
        const length = module._quarlowEditSize();
        const at = module._quarlowEditBytes();
        return module.HEAPU8.slice(at, at + length);
    }

    function open(data, what) {
        if (data && data.length > quarlow.maxMazeBytes) {
            say(`${what} was not opened: it is larger than ${quarlow.maxMazeBytes / 1024} KiB`);
            return;
        }
        if (data) {
            withBytes(data, at => module._quarlowEditOpen(at, data.length));
        } else {
            module._quarlowEditOpen(0, -1);
        }
        selected = 1;
        facing = 1;
        marked = { cells: new Set(), walls: new Set() };
        say(`${what} is open.`);
        refresh();
    }

    // One change; its refusal, if any, is said.
    function change(name, a = 0, b = 0, c = 0, text = '') {
        const said = withBytes(textBytes(name), nameAt => withBytes(textBytes(text), textAt =>
            module.UTF8ToString(module._quarlowEditChange(nameAt, a, b, c, textAt))));
        if (said) {
            say(`Not done: ${said}.`);
            return false;
        }
        say('');
        marked = { cells: new Set(), walls: new Set() };
        refresh();
        return true;
    }

    // The cells by number and by spot, made anew with each state.
    let numbered = new Map();
    let spots = new Map();
    const cellOf = n => numbered.get(n);
    const cellAtSpot = (x, y) => spots.get(`${x},${y}`);

    // A wall of the selected cell, by the mode: open (to the neighbour, or a new cell),
    // close, a door to the chosen target, the exit.
    function wallAction(cell, side, chosen = mode) {
        const oneWay = part('oneWay').checked;
        const fields = cellOf(cell)?.f ?? [];
        if (chosen === 'open' && linkOf(fields, side) === 0) {
            change('open', cell, side, oneWay ? 0 : 1);
            const here = cellOf(cell);
            const there = here && cellAtSpot(here.x + steps[side][0], here.y + steps[side][1]);
            selected = there ? there.n : selected;
            refresh();
        } else if (chosen === 'open' || chosen === 'close') {
            change('close', cell, side, oneWay ? 0 : 1);
        } else if (chosen === 'door') {
            change('door', cell, fields[4] === side ? 0 : side, Number(part('doorTarget').value));
        } else {
            change('exit', cell, fields[6] === side ? 0 : side);
        }
    }

    function drawGrid() {
        quarlow.drawEditorGrid(grid, state, {
            selected, marked, showPath: part('showPath').checked,
            onCell: select,
            onWall: (cell, side) => {
                select(cell);
                wallAction(cell, side);
            },
            onSpot: side => wallAction(selected, side, 'open'),
        });
    }

    function item(list, text, className) {
        const entry = document.createElement('li');
        entry.textContent = text;
        entry.className = className ?? '';
        list.append(entry);
        return entry;
    }

    function drawReports() {
        const list = part('reports');
        list.replaceChildren();
        const counts = { error: 0, warning: 0, note: 0 };
        for (const report of state.reports) {
            counts[report.kind] += 1;
            const entry = item(list, '', report.kind);
            const button = document.createElement('button');
            button.type = 'button';
            button.textContent = `${report.kind} (line ${report.line}, column ${report.column}): ` +
                report.message + (report.fix ? `; ${report.fix}` : '');
            button.addEventListener('click', () => {
                const all = [report, ...report.and];
                marked = { cells: new Set(all.flatMap(r => r.cells)),
                    walls: new Set(all.flatMap(r => r.walls.map(([c, s]) => `${c}:${s}`))) };
                const first = all.flatMap(r => r.cells).find(n => cellOf(n));
                selected = first ?? selected;
                draw();
            });
            entry.append(button);
            const consequences = document.createElement('ul');
            for (const consequence of report.and) {
                item(consequences, `and so (line ${consequence.line}): ${consequence.message}`);
            }
            entry.append(consequences);
        }
        const counted = (count, word) => `${count} ${word}${count === 1 ? '' : 's'}`;
        part('summary').textContent = `${counted(counts.error, 'error')}, ` +
            `${counted(counts.warning, 'warning')}, ${counted(counts.note, 'note')}` +
            (state.unlisted ? `, ${state.unlisted} more` : '') + '; ' +
            (!state.header ? 'the game refuses the file' : state.exitFound
                ? `the exit is ${counted(state.path.length, 'key')} from the start (${state.path})`
                : 'no way to the exit');
    }

    function drawSides() {
        const kept = part('kept');
        kept.replaceChildren();
        root.querySelector('.kept-heading').hidden = state.offGrid.length === 0 &&
            state.keptLines.length === 0 && state.cells.every(cell => cell.edit);
        for (const cell of state.cells.filter(c => !c.edit)) {
            item(kept, `cell ${three(cell.n)} (line ${cell.line + 1}): its record is not in ` +
                'the fixed columns, so it stays as written');
        }
        for (const line of state.keptLines) {
            item(kept, `line ${line.index + 1}: "${line.text}" (${line.reason})`);
        }
        for (const link of state.offGrid) {
            item(kept, `cell ${three(link.cell)}: its ${sides[link.side]} link to ${link.link} ` +
                'does not fit the grid (kept as it is)');
        }
        const notes = part('notes');
        notes.replaceChildren();
        for (const note of state.notes) {
            const entry = item(notes, '');
            const field = Object.assign(document.createElement('input'), { type: 'text',
                value: note.text, spellcheck: false });
            field.setAttribute('aria-label', `Note on line ${note.index + 1}`);
            field.addEventListener('change', () => change('note', note.index, 0, 0, field.value));
            const remove = Object.assign(document.createElement('button'), { type: 'button',
                textContent: 'Remove' });
            remove.addEventListener('click', () => change('remove-note', note.index));
            entry.append(field, remove);
        }
        const here = cellOf(selected);
        part('number').value = here ? here.n : '';
        const links = part('links');
        links.replaceChildren();
        for (const side of [1, 2, 3, 4]) {
            const label = document.createElement('label');
            label.textContent = `${sides[side]} leads to `;
            const field = Object.assign(document.createElement('input'), { type: 'number',
                min: 0, max: 999, value: here?.f ? linkOf(here.f, side) : 0 });
            field.dataset.side = side;
            field.addEventListener('change', () => change('link', selected, side, Number(field.value)));
            label.append(field);
            links.append(label);
        }
        part('cell').disabled = !here?.edit;
    }

    function drawView() {
        const at = module._quarlowEditView(selected, facing);
        const pixels = module.HEAPU8.subarray(at, at + 320 * 200);
        for (let i = 0; i < pixels.length; ++i) {
            picturePixels[i] = palette[pixels[i] & 15];
        }
        viewContext.putImageData(picture, 0, 0);
        part('facing').value = String(facing);
        view.title = module._quarlowEditViewComplete()
            ? `cell ${three(selected)} facing ${sides[facing]}`
            : 'here the game stops: "Maze not found. Quitting..."';
    }

    function draw() {
        drawGrid();
        drawReports();
        drawSides();
        drawView();
        root.querySelector('[data-do="undo"]').disabled = !state.undo;
        root.querySelector('[data-do="redo"]').disabled = !state.redo;
    }

    function refresh() {
        state = JSON.parse(module.UTF8ToString(module._quarlowEditState()));
        numbered = new Map(state.cells.map(cell => [cell.n, cell]));
        spots = new Map(state.cells.map(cell => [`${cell.x},${cell.y}`, cell]));
        if (!cellOf(selected) && state.cells.length > 0) {
            selected = state.cells[0].n;
        }
        draw();
    }

    function select(n) {
        selected = n;
        draw();
    }

    function setMode(chosen) {
        mode = chosen;
        for (const button of root.querySelectorAll('[data-mode]')) {
            button.setAttribute('aria-pressed', String(button.dataset.mode === mode));
        }
    }

    function save() {
        const link = Object.assign(document.createElement('a'), {
            href: URL.createObjectURL(new Blob([bytes()], { type: 'application/octet-stream' })),
            download: `${part('name').value || 'maze'}.qrl`,
        });
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 1000);
        say(`Saved as ${link.download}.`);
    }

    function keep() {
        const name = part('name').value;
        const reason = quarlow.putInMaze(name, bytes());
        say(reason ? `Not kept: ${reason}.` : `Kept in the list as "${name}".`);
        return !reason;
    }

    const actions = {
        back: () => {
            root.hidden = true;
            document.body.classList.remove('editing');
        },
        new: () => {
            part('name').value = 'my-maze';
            open(null, 'A new maze');
        },
        undo: () => change('undo'),
        redo: () => change('redo'),
        save,
        keep,
        // A maze of the list, as it is there, plays under its name; any other is kept first.
        play: () => {
            const name = part('name').value;
            const there = quarlow.mazeNames().includes(name) ? quarlow.mazeBytes(name) : null;
            const same = there && there.length === bytes().length &&
                there.every((byte, i) => byte === bytes()[i]);
            if (same || keep()) {
                actions.back();
                quarlow.playMaze(name);
            }
        },
        share: async () => {
            const link = await quarlow.mazeLink(part('name').value, bytes());
            part('link').hidden = false;
            part('link').value = link;
            say('A link that carries this maze:');
        },
        remove: () => change('remove', selected),
        add: () => change('add'),
        addNote: () => {
            const line = cellOf(selected)?.line ?? state.lines - 1;
            if (change('add-note', line, 0, 0, part('newNote').value)) {
                part('newNote').value = '';
            }
        },
    };
    root.addEventListener('click', event => {
        const button = event.target.closest('[data-do], [data-mode]');
        if (button?.dataset.do) {
            actions[button.dataset.do]();
        } else if (button?.dataset.mode) {
            setMode(button.dataset.mode);
        }
    });
    part('number').addEventListener('change', () => change('renumber', selected, Number(part('number').value)));
    part('facing').addEventListener('change', () => {
        facing = Number(part('facing').value);
        drawView();
    });
    part('showPath').addEventListener('change', drawGrid);
    part('samples').addEventListener('focus', () => {
        part('samples').replaceChildren(part('samples').options[0], ...quarlow.mazeNames()
            .map(name => Object.assign(document.createElement('option'), { value: name,
                textContent: name || '(the default maze)' })));
    });
    part('samples').addEventListener('change', () => {
        const name = part('samples').value;
        part('name').value = name;
        open(quarlow.mazeBytes(name), `"${name}"`);
        part('samples').selectedIndex = 0;
    });
    async function openFile(file) {
        part('name').value = file.name.replace(/\.qrl$/i, '');
        if (file.size > quarlow.maxMazeBytes) {
            say(`"${file.name}" was not opened: it is larger than ${quarlow.maxMazeBytes / 1024} KiB`);
            return;
        }
        open(new Uint8Array(await file.arrayBuffer()), `"${file.name}"`);
    }
    part('file').addEventListener('change', () => {
        if (part('file').files[0]) {
            openFile(part('file').files[0]).finally(() => {
                part('file').value = '';
            });
        }
    });
    root.addEventListener('dragover', event => {
        event.preventDefault();
        event.stopPropagation();
    });
    root.addEventListener('drop', event => {
        event.preventDefault();
        event.stopPropagation();
        if (event.dataTransfer.files[0]) {
            openFile(event.dataTransfer.files[0]);
        }
    });

    // Keys: while the editor is open the game takes none. On the grid: arrows choose the cell
    // that way (and face it), Shift and an arrow opens that wall, O C R X then an arrow do
    // that to the wall, W one way, P the way out, N a new cell, Delete removes the cell,
    // Ctrl+Z and Ctrl+Y undo and redo.
    let pending = null;
    const wallKeys = { o: 'open', c: 'close', r: 'door', x: 'exit' };
    const letterKeys = {
        w: () => part('oneWay').click(),
        p: () => part('showPath').click(),
        n: () => change('add'),
        delete: () => change('remove', selected),
    };
    quarlow.editorKey = event => {
        if (event.target !== grid) {
            return;
        }
        const key = event.key.toLowerCase();
        const side = arrows[event.key];
        if (event.ctrlKey && (key === 'z' || key === 'y')) {
            change(key === 'y' || event.shiftKey ? 'redo' : 'undo');
        } else if (side && (pending || event.shiftKey)) {
            facing = side;
            wallAction(selected, side, pending ?? 'open');
            pending = null;
        } else if (side) {
            facing = side;
            const here = cellOf(selected);
            const there = here && cellAtSpot(here.x + steps[side][0], here.y + steps[side][1]);
            select(there ? there.n : selected);
        } else if (wallKeys[key] && !event.ctrlKey) {
            pending = wallKeys[key];
            say(`${pending}: which wall? (an arrow)`);
        } else if (letterKeys[key] && !event.ctrlKey) {
            letterKeys[key]();
        } else {
            return;
        }
        event.preventDefault();
    };

    open(null, 'A new maze');
    const editor = {
        show() {
            root.hidden = false;
            document.body.classList.add('editing');
            grid.focus();
        },
        bytes,
        state: () => state,
        selection: () => ({ cell: selected, facing }),
    };
    window.quarlowEditorPage = editor;
    return editor;
};
