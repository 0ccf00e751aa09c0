// The maze editor's grid: the cells where the checker's map places them (north up), each
// wall drawn as what it is (closed, open, one way, a door with its target, the exit), the
// start marked, the cells play does not reach shaded, and the way out as a line. Drawn as
// SVG elements whose text is set as text.
'use strict';

(function () {
    const sides = { 1: 'north', 2: 'west', 3: 'south', 4: 'east' };
    const steps = { 1: [0, 1], 2: [-1, 0], 3: [0, -1], 4: [1, 0] };
    const opposite = { 1: 3, 2: 4, 3: 1, 4: 2 };
    const size = 44;  // a cell on the grid, in SVG units
    const svgNs = 'http://www.w3.org/2000/svg';
    // A record's fields are north, south, west, east, door side, door target, exit side.
    const linkOf = (fields, side) => fields[[0, 0, 2, 1, 3][side]];
    const three = n => String(n).padStart(3, '0');
    const classNames = flags => Object.keys(flags).filter(name => flags[name]).join(' ');

    function svg(tag, attributes, parent) {
        const element = document.createElementNS(svgNs, tag);
        for (const [key, value] of Object.entries(attributes)) {
            element.setAttribute(key, value);
        }
        parent.append(element);
        return element;
    }

    // A wall's two ends in grid units, from the cell's corner at (x, -y).
    function wallEnds(x, y, side) {
        const l = x * size;
        const t = -y * size;
        return { 1: [l, t, l + size, t], 2: [l, t, l, t + size], 3: [l, t + size, l + size, t + size],
            4: [l + size, t, l + size, t + size] }[side];
    }

    // Draws `state` on the SVG `grid`: `selected` and `marked` (cells and walls) stand out,
    // `showPath` draws the way out, and clicks (or taps) go to `onCell(cell)`,
    // `onWall(cell, side)` and `onSpot(side)` (an empty spot beside the chosen cell).
    function drawEditorGrid(grid, state, { selected, marked, showPath, onCell, onWall, onSpot }) {
        const numbered = new Map(state.cells.map(cell => [cell.n, cell]));
        const spots = new Map(state.cells.map(cell => [`${cell.x},${cell.y}`, cell]));
        const reached = new Set(state.reached);
        const cellOf = n => numbered.get(n);
        const cellAtSpot = (x, y) => spots.get(`${x},${y}`);
        grid.replaceChildren();
        const placed = state.cells.filter(cell => cell.x !== undefined);
        const xs = placed.map(cell => cell.x);
        const ys = placed.map(cell => -cell.y);
        const minX = Math.min(0, ...xs) - 1;
        const minY = Math.min(0, ...ys) - 1;
        const width = Math.max(0, ...xs) - minX + 2;
        const height = Math.max(0, ...ys) - minY + 2;
        grid.setAttribute('viewBox', `${minX * size} ${minY * size} ${width * size} ${height * size}`);
        // A small maze drawn larger, a large one at most as wide as the pane allows.
        grid.style.width = `${Math.min(900, Math.max(width * size, Math.min(width * size * 1.5, 360)))}px`;
        const here = cellOf(selected);
        // The empty spots beside the chosen cell: a click there opens the wall to a new cell.
        for (const side of [1, 2, 3, 4]) {
            if (here?.edit && here.x !== undefined &&
                !cellAtSpot(here.x + steps[side][0], here.y + steps[side][1])) {
                const spot = svg('rect', { x: (here.x + steps[side][0]) * size + 4,
                    y: -(here.y + steps[side][1]) * size + 4, width: size - 8, height: size - 8,
                    class: 'spot' }, grid);
                spot.addEventListener('click', () => onSpot(side));
            }
        }
        for (const cell of placed) {
            const group = svg('g', { class: 'cell', 'data-cell': cell.n }, grid);
            const room = svg('rect', { x: cell.x * size, y: -cell.y * size, width: size,
                height: size, class: classNames({ room: true, selected: cell.n === selected,
                    start: cell.n === 1, unreached: !reached.has(cell.n),
                    kept: !cell.edit, marked: marked.cells.has(cell.n) }) }, group);
            room.addEventListener('click', () => onCell(cell.n));
            const label = svg('text', { x: cell.x * size + size / 2, y: -cell.y * size + size / 2 + 4,
                class: 'label' }, group);
            label.textContent = three(cell.n) + (cell.n === 1 ? ' S' : '');
            const f = cell.f ?? [0, 0, 0, 0, 0, 0, 0];
            for (const side of [1, 2, 3, 4]) {
                const link = linkOf(f, side);
                const target = cellOf(link);
                const back = target?.f && linkOf(target.f, opposite[side]);
                const kind = classNames({ wall: true, closed: link === 0,
                    'one-way': link !== 0 && back !== cell.n, door: f[4] === side,
                    exit: f[6] === side, marked: marked.walls.has(`${cell.n}:${side}`) });
                const [x1, y1, x2, y2] = wallEnds(cell.x, cell.y, side);
                svg('line', { x1, y1, x2, y2, class: kind }, group);
                // What a click or a tap takes for the wall: a band along it.
                const band = 10;
                const hit = svg('rect', { x: Math.min(x1, x2) - (x1 === x2 ? band / 2 : 0),
                    y: Math.min(y1, y2) - (y1 === y2 ? band / 2 : 0),
                    width: x1 === x2 ? band : size, height: y1 === y2 ? band : size,
                    class: 'hit', 'data-side': side }, group);
                hit.addEventListener('click', () => onWall(cell.n, side));
                if (f[4] === side) {
                    const mark = svg('text', { x: (x1 + x2) / 2 + (side === 4 ? -10 : 2),
                        y: (y1 + y2) / 2 + (side === 1 ? 10 : -2), class: 'door-label' }, group);
                    mark.textContent = '→' + three(f[5]);
                }
            }
        }
        if (showPath && state.pathCells.length > 0) {
            const points = state.pathCells.map(([n]) => cellOf(n))
                .filter(cell => cell?.x !== undefined)
                .map(cell => `${cell.x * size + size / 2},${-cell.y * size + size / 2}`);
            svg('polyline', { points: points.join(' '), class: 'path' }, grid);
        }
    }

    window.quarlow.editorGrid = { sides, steps, linkOf, three };
    window.quarlow.drawEditorGrid = drawEditorGrid;
})();
