// The maze editor in headless Chromium: a maze drawn by clicks and keys, saved, checked by
// quarlow-check, read back and played to the exit; every sample and checker fixture saved
// back byte for byte; a mistake reported, marked and undone; the view beside the grid against
// the game's own screen.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { buildDir, canvasHex, checkerPath, openPage, root, settled, startBrowser } from './browser.mjs';

let chromium;
let scratch;
before(async () => {
    chromium = await startBrowser();
    scratch = mkdtempSync(join(tmpdir(), 'quarlow-editor-'));
});
after(async () => {
    await chromium?.close();
    rmSync(scratch, { recursive: true, force: true });
});

// The game's page fetches none of the editor's own files; opening the editor fetches them.
async function openEditor() {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    const errors = [];
    const fetched = [];
    page.on('pageerror', error => errors.push(error.message));
    page.on('request', request => fetched.push(new URL(request.url()).pathname));
    await page.goto(chromium.url);
    await settled(page, 0);
    const editorFiles = ['/editor.js', '/editor_grid.js', '/editor.css', '/quarlow-editor.js',
        '/quarlow-editor.wasm'];
    assert.deepEqual(fetched.filter(path => editorFiles.includes(path)), []);
    await page.click('#edit-mazes');
    await page.waitForFunction(() => window.quarlowEditorPage && !document.getElementById('editor').hidden);
    assert.deepEqual(editorFiles.filter(path => !fetched.includes(path)), []);
    return { page, errors };
}

const savedBytes = page => page.evaluate(() => Array.from(window.quarlowEditorPage.bytes()));
const editorState = page => page.evaluate(() => window.quarlowEditorPage.state());

// The grid takes the keys once it has the focus (as Tab gives it).
const focusGrid = page => page.$eval('#editor svg', grid => grid.focus());

async function chord(page, modifier, key) {
    await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    await page.keyboard.up(modifier);
}

async function openFile(page, path) {
    const input = await page.$('#editor [data-part="file"]');
    await input.uploadFile(path);
    await page.waitForFunction(name => document.querySelector('#editor [data-part="status"]')
        .textContent.includes(name), {}, path.split('/').pop());
}

// The editor's view as colour numbers, as canvasHex reads the game's.
function viewHex(page) {
    return page.evaluate(() => {
        const palette = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500,
            0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55,
            0xFFFFFF];
        const data = document.querySelector('#editor canvas').getContext('2d')
            .getImageData(0, 0, 320, 200).data;
        let text = '';
        for (let i = 0; i < data.length; i += 4) {
            const index = palette.indexOf((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
            text += index < 0 ? 'x' : index.toString(16);
        }
        return text;
    });
}

function check(path) {
    try {
        return execFileSync(join(buildDir, 'quarlow-check'), [path], { encoding: 'utf8' });
    } catch (failed) {
        return failed.stdout;
    }
}

test('a maze drawn by clicks and keys is saved, checked, read back and played to the exit', async () => {
    const { page, errors } = await openEditor();
    await page.click('#editor [data-do="new"]');
    // A click on the empty spot north of cell 001 opens that wall to a new cell 002.
    await page.click('#editor rect.spot');
    await focusGrid(page);
    await chord(page, 'Shift', 'ArrowRight');       // 002 east to a new 003, both ways
    await page.keyboard.press('w');                  // one way from here on
    await chord(page, 'Shift', 'ArrowUp');          // 003 north to 004, one way
    await page.keyboard.press('w');
    await page.keyboard.press('r');                  // a door in 004's west wall, to 001
    await page.keyboard.press('ArrowLeft');
    await page.click('#editor [data-mode="exit"]');  // the exit in 004's east wall, by a click
    await page.click('#editor [data-cell="4"] rect.hit[data-side="4"]');
    const bytes = Buffer.from(await savedBytes(page));
    assert.equal(bytes.toString('latin1'),
        '[MAZE]\r\n' +
        '001: 002 000 000 000 0000 0\r\n' +
        '002: 000 001 000 003 0000 0\r\n' +
        '003: 004 000 002 000 0000 0\r\n' +
        '004: 000 000 000 000 2001 4\r\n');
    const file = join(scratch, 'drawn.qrl');
    writeFileSync(file, bytes);
    assert.match(check(file), /: 0 errors, 0 warnings, \d+ notes?; the exit is/);

    // Read back: the same cells on the same spots, saved again to the same bytes.
    const drawn = await editorState(page);
    await openFile(page, file);
    assert.deepEqual((await editorState(page)).cells, drawn.cells);
    assert.deepEqual(Buffer.from(await savedBytes(page)), bytes);

    // Play: the game on this maze in the same page, along the checker's path; each screen of
    // the walk is the editor's view of that cell and facing.
    await page.$eval('#editor [data-part="name"]', field => { field.value = 'drawn'; });
    const atPrompt = await settled(page, 0);
    await page.click('#editor [data-do="play"]');
    const path = checkerPath(file);
    // The name and Enter typed at the prompt, one wait each.
    let state = await settled(page, atPrompt.waits + 'drawn'.length);
    const screens = [await canvasHex(page)];
    for (const key of path) {
        await page.keyboard.press(key);
        state = await settled(page, state.waits);
        screens.push(await canvasHex(page));
    }
    // "Press any key to exit...": the run ends at the exit.
    await page.keyboard.press('x');
    state = await settled(page, state.waits);
    assert.equal(state.ending, 'exit');
    await page.click('#edit-mazes');
    const steps = drawn.pathCells;
    assert.equal(steps.length, path.length);
    for (let i = 0; i < steps.length; ++i) {
        const [cell, facing] = steps[i];
        await page.click(`#editor [data-cell="${cell}"] rect.room`);
        await page.select('#editor [data-part="facing"]', String(facing));
        assert.equal(await viewHex(page), screens[i], `the view of cell ${cell} facing ${facing}`);
    }
    assert.deepEqual(errors, []);
    await page.close();
});

test('every sample maze and checker fixture opened and saved gives back its bytes', async () => {
    const { page, errors } = await openEditor();
    const folders = [join(root, 'MAZES'), join(root, 'tests/check/fixtures')];
    for (const folder of folders) {
        for (const name of readdirSync(folder).filter(file => file.endsWith('.qrl'))) {
            const path = join(folder, name);
            await openFile(page, path);
            assert.deepEqual(Buffer.from(await savedBytes(page)), readFileSync(path), name);
        }
    }
    // A maze that is not flat: its links off the grid are listed, and an edit elsewhere keeps
    // them as they were.
    const notFlat = join(root, 'tests/check/fixtures/not_flat.qrl');
    await openFile(page, notFlat);
    assert.ok((await editorState(page)).offGrid.length > 0);
    assert.match(await page.$eval('#editor [data-part="kept"]', list => list.textContent),
        /does not fit the grid/);
    await page.type('#editor [data-part="newNote"]', 'Kept as it was.');
    await page.click('#editor [data-do="addNote"]');
    const edited = Buffer.from(await savedBytes(page)).toString('latin1');
    for (const line of readFileSync(notFlat, 'latin1').split('\r\n').filter(Boolean)) {
        assert.ok(edited.includes(line + '\r\n'), line);
    }
    assert.deepEqual(errors, []);
    await page.close();
});

test('a mistake is reported at once, chosen marks its cells, and undo takes it back', async () => {
    const { page, errors } = await openEditor();
    await page.click('#editor [data-do="new"]');
    await focusGrid(page);
    await chord(page, 'Shift', 'ArrowUp');
    const reportTexts = () => page.$$eval('#editor [data-part="reports"] > li > button',
        buttons => buttons.map(button => button.textContent));
    const before = await reportTexts();

    // A passage west from 002 to 009, which has no record.
    const west = '#editor [data-part="links"] input[data-side="2"]';
    await page.$eval(west, field => { field.value = ''; });
    await page.type(west, '9');
    await page.keyboard.press('Tab');
    await page.waitForFunction(count => document.querySelectorAll(
        '#editor [data-part="reports"] > li').length > count, {}, before.length);
    const reports = await reportTexts();
    const missing = reports.findIndex(text => text.includes('cell 009, which has no record'));
    assert.ok(missing >= 0, reports.join('\n'));
    await page.click(`#editor [data-part="reports"] > li:nth-child(${missing + 1}) > button`);
    assert.deepEqual(await page.$$eval('#editor rect.marked', rects =>
        rects.map(rect => rect.parentNode.dataset.cell)), ['2']);
    assert.equal(await page.$$eval('#editor [data-cell="2"] line.wall.marked[x1]', lines => lines.length), 1);
    await focusGrid(page);
    await chord(page, 'Control', 'z');
    assert.deepEqual(await reportTexts(), before);

    // A second exit: the checker's note on the exit play reaches as well.
    await page.keyboard.press('x');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('x');
    await page.keyboard.press('ArrowLeft');
    const second = (await reportTexts()).findIndex(text => text.includes('as well as the one'));
    assert.ok(second >= 0, (await reportTexts()).join('\n'));
    await page.click(`#editor [data-part="reports"] > li:nth-child(${second + 1}) > button`);
    assert.deepEqual(await page.$$eval('#editor rect.marked', rects =>
        rects.map(rect => rect.parentNode.dataset.cell).sort()), ['1', '2']);
    await focusGrid(page);
    await chord(page, 'Control', 'z');
    assert.deepEqual((await reportTexts()).filter(text => text.includes('as well as')), []);
    assert.deepEqual(errors, []);
    await page.close();
});

test('by touch: a passage and the exit tapped, notes refused with the reason, the way out, a share link and back', async () => {
    const { page, errors } = await openPage(chromium.browser, chromium.url);
    await page.setViewport({ width: 420, height: 900, hasTouch: true, isMobile: true });
    await settled(page, 0);
    await page.tap('#edit-mazes');
    await page.waitForFunction(() => window.quarlowEditorPage && !document.getElementById('editor').hidden);
    await page.tap('#editor [data-do="new"]');
    await page.tap('#editor rect.spot');
    await page.tap('#editor [data-mode="exit"]');
    await page.tap('#editor [data-cell="2"] rect.hit[data-side="1"]');
    const status = () => page.$eval('#editor [data-part="status"]', line => line.textContent);

    // A note that would break the file is refused with its reason; a plain one goes in
    // after the chosen cell's record.
    const before = Buffer.from(await savedBytes(page));
    for (const [note, reason] of [['left, then right', 'a comma'], ['"quoted', 'double quote'],
        ['003: not a record', 'begins like a record']]) {
        await page.$eval('#editor [data-part="newNote"]', (field, text) => { field.value = text; }, note);
        await page.tap('#editor [data-do="addNote"]');
        assert.match(await status(), new RegExp(`^Not done: .*${reason}`));
    }
    assert.deepEqual(Buffer.from(await savedBytes(page)), before);
    await page.$eval('#editor [data-part="newNote"]', field => { field.value = 'The <b>end</b>.'; });
    await page.tap('#editor [data-do="addNote"]');
    assert.match(Buffer.from(await savedBytes(page)).toString('latin1'),
        /^002: [^\r]*\r\nThe <b>end<\/b>\.\r\n$/m);
    assert.equal(await page.$eval('#editor [data-part="notes"] input', field => field.value),
        'The <b>end</b>.');

    // The way out: from the start through 002 to the exit.
    await page.tap('#editor [data-part="showPath"]');
    assert.equal(await page.$eval('#editor polyline.path', line => line.getAttribute('points')
        .split(' ').length), 2);

    // Shared: the link carries the maze into the list of a page opened from it.
    await page.$eval('#editor [data-part="name"]', field => { field.value = 'tapped'; });
    await page.tap('#editor [data-do="share"]');
    await page.waitForFunction(() => !document.querySelector('#editor [data-part="link"]').hidden);
    const link = await page.$eval('#editor [data-part="link"]', field => field.value);
    assert.ok(link.startsWith(chromium.url + '#maze:'), link);
    const other = await openPage(chromium.browser, link);
    await other.page.waitForFunction(() => window.quarlow.mazeNames?.().includes('tapped'));
    assert.deepEqual(Buffer.from(await other.page.evaluate(() =>
        Array.from(window.quarlow.mazeBytes('tapped')))), Buffer.from(await savedBytes(page)));
    await other.page.close();

    // Back to the game's page.
    await page.tap('#editor [data-do="back"]');
    assert.equal(await page.$eval('#editor', editor => editor.hidden), true);
    assert.notEqual(await page.$eval('#play', play => getComputedStyle(play).display), 'none');
    assert.deepEqual(errors, []);
    await page.close();
});
