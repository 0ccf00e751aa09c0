// The web page's figures, each beside its floor, measured in headless Chromium from the local
// server: the floor page (bench/web_floor/, build-web/floor/) is the least a page showing the
// game's prompt does, built with the same compiler and size flags; it loads its WebAssembly,
// puts the game's first screen on a canvas and waits for a key.
//
// - Sizes, raw and with gzip -9: what a first visit fetches until the prompt is up (seen by
//   the browser), and the game's page as a whole: every file of build-web/site/ but the
//   editor's (fetched only when it is opened) and the icons (fetched only to install the page).
// - Navigation to the prompt: rounds of a first visit in a fresh browser context (no cache,
//   no service worker), the game's page and the floor in turn, the order swapped each round;
//   then as many rounds of a second visit, each after a first one in its context. The time is the page's own performance.now()
//   when it first waits for a key, which it does once the prompt is on the canvas.
// - Idle CPU over 10 s (Chromium's TaskDuration): at the prompt beside the floor at its prompt,
//   and in the tutorial's turn loop.
// - Key to picture: 40 turns in the tutorial, each from the key-down reaching the page to the
//   end of the canvas update, beside one animation frame on the same page.
// Every ratio is the game's over its floor, min / median / max over the rounds.
// Usage: node bench/web_page.mjs [ROUNDS]   (scripts/web --bench builds both pages and runs it)
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve } from '../scripts/web-serve.mjs';
import { root, settled, startBrowser, webDir } from '../tests/web/browser.mjs';

const floorDir = process.env.QUARLOW_WEB_FLOOR_DIR ?? join(root, 'build-web', 'floor');
if (!existsSync(join(floorDir, 'floor.wasm'))) {
    console.error(`${floorDir} has no floor page: build it with scripts/web --bench`);
    process.exit(1);
}
const rounds = Number(process.argv[2] ?? 11);

const sorted = values => [...values].sort((a, b) => a - b);
const median = values => sorted(values)[Math.floor(values.length / 2)];
const spread = (values, digits) => {
    const s = sorted(values);
    return `${s[0].toFixed(digits)} / ${median(s).toFixed(digits)} / ${s[s.length - 1].toFixed(digits)}`;
};
const kib = bytes => (bytes / 1024).toFixed(1);
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
const rows = [['figure', 'game', 'floor', 'ratio min / median / max', 'target']];
const row = (...cells) => rows.push(cells);

const sizeOf = file => {
    const bytes = readFileSync(file);
    return { raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
};
const total = files => files.reduce((sum, file) => {
    const size = sizeOf(file);
    return { raw: sum.raw + size.raw, gzip: sum.gzip + size.gzip };
}, { raw: 0, gzip: 0 });
const filesIn = dir => readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter(entry => entry.isFile())
    .map(entry => join(entry.parentPath ?? entry.path, entry.name));
const isEditors = file => /(^|\/)(editor[^/]*\.(js|css)|quarlow-editor\.\w+)$/.test(file) &&
    !file.endsWith('editor_open.js');
const isIcon = file => file.includes('/icons/');

// A visit in a fresh context: the time to the prompt; with `again`, the time of a second
// visit in that context once the first has kept the page offline (the floor keeps nothing).
// With `fetched`, the files the page asked for until the prompt go there (that visit is not
// timed: watching the requests costs the page time).
async function visit(browser, url, { again = false, fetched = null } = {}) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    if (fetched) {
        page.on('request', request => fetched.add(new URL(request.url()).pathname));
    }
    await page.goto(url);
    await settled(page, 0);
    let time = await page.evaluate(() => window.quarlowState.firstWaitTime);
    if (fetched) {
        page.removeAllListeners('request');
    }
    if (again) {
        await page.evaluate(() => navigator.serviceWorker?.getRegistration().then(
            registration => registration && navigator.serviceWorker.ready));
        await page.goto(url);
        await settled(page, 0);
        time = await page.evaluate(() => window.quarlowState.firstWaitTime);
    }
    await context.close();
    return time;
}

// The files a visit fetched that are there (Chromium asks a page without an icon for
// /favicon.ico, which is not).
const filesOf = (dir, paths) => paths.map(path => join(dir, path.endsWith('/') ? path + 'index.html' : path))
    .filter(file => existsSync(file));

let fetchedNote = '';
const chromium = await startBrowser();
const floorServer = await serve(floorDir, 0);
const floorUrl = `http://127.0.0.1:${floorServer.address().port}/`;
try {
    // First visits, then second visits, each round the two pages in turn.
    const times = { game: { first: [], second: [] }, floor: { first: [], second: [] } };
    for (const visitName of ['first', 'second']) {
        for (let i = 0; i < rounds; ++i) {
            const order = i % 2 ? ['floor', 'game'] : ['game', 'floor'];
            for (const which of order) {
                times[which][visitName].push(await visit(chromium.browser,
                    which === 'game' ? chromium.url : floorUrl, { again: visitName === 'second' }));
            }
        }
    }
    const loaded = { game: new Set(), floor: new Set() };
    await visit(chromium.browser, chromium.url, { fetched: loaded.game });
    await visit(chromium.browser, floorUrl, { fetched: loaded.floor });
    loaded.game = [...loaded.game];
    loaded.floor = [...loaded.floor];

    const toPrompt = {
        game: total(filesOf(webDir, loaded.game)),
        floor: total(filesOf(floorDir, loaded.floor)),
    };
    const floorFiles = total(filesIn(floorDir));
    const siteFiles = filesIn(webDir);
    const gamePage = total(siteFiles.filter(file => !isEditors(file) && !isIcon(file)));
    const icons = total(siteFiles.filter(isIcon));
    const sizeRow = (name, game, floor, key, target) => row(name, `${kib(game[key])} KiB`,
        `${kib(floor[key])} KiB`, (game[key] / floor[key]).toFixed(2), target);
    sizeRow('files to the prompt, raw', toPrompt.game, toPrompt.floor, 'raw', '');
    sizeRow('files to the prompt, gzip -9', toPrompt.game, toPrompt.floor, 'gzip', '');
    sizeRow('the game\'s page, raw', gamePage, floorFiles, 'raw', '');
    sizeRow('the game\'s page, gzip -9', gamePage, floorFiles, 'gzip', '<= 64 KiB');
    row('icons, raw / gzip -9', `${kib(icons.raw)} / ${kib(icons.gzip)} KiB`, '', '', '');

    for (const visitName of ['first', 'second']) {
        const game = times.game[visitName];
        const floor = times.floor[visitName];
        row(`to the prompt, ${visitName} visit (ms)`, spread(game, 1), spread(floor, 1),
            spread(game.map((t, i) => t / floor[i]), 2), visitName === 'first' ? '<= 1.3 x' : '');
    }
    fetchedNote = `fetched until the prompt: ${loaded.game.join(' ')}`;

    // Idle: the floor at its prompt, then the game at its prompt and in the maze.
    const taskSeconds = async page => (await page.metrics()).TaskDuration;
    const idle = async page => {
        const before = await taskSeconds(page);
        const at = performance.now();
        await sleep(10000);
        return (await taskSeconds(page) - before) / ((performance.now() - at) / 1000) * 100;
    };
    const floorPage = await chromium.browser.newPage();
    await floorPage.goto(floorUrl);
    await settled(floorPage, 0);
    const floorIdle = await idle(floorPage);
    await floorPage.close();

    const page = await chromium.browser.newPage();
    await page.goto(chromium.url);
    let state = await settled(page, 0);
    const atPrompt = await idle(page);
    row('waiting at the prompt, 10 s (% of a core)', atPrompt.toFixed(3), floorIdle.toFixed(3),
        (atPrompt / floorIdle).toFixed(2), '< 1 %');
    for (const key of [...'tutorial', 'Enter']) {
        await page.keyboard.press(key);
        state = await settled(page, state.waits);
    }
    const inMaze = await idle(page);
    row('waiting in the maze, 10 s (% of a core)', inMaze.toFixed(3), floorIdle.toFixed(3),
        (inMaze / floorIdle).toFixed(2), '< 1 %');

    // One animation frame on this page, then key-down to new canvas picture over many turns.
    const frame = await page.evaluate(() => new Promise(resolve => {
        const stamps = [];
        const step = time => {
            stamps.push(time);
            if (stamps.length < 61) {
                requestAnimationFrame(step);
            } else {
                const gaps = stamps.slice(1).map((t, i) => t - stamps[i]).sort((a, b) => a - b);
                resolve(gaps[30]);
            }
        };
        requestAnimationFrame(step);
    }));
    const turns = [];
    for (let i = 0; i < 40; ++i) {
        await page.keyboard.press(i % 2 ? 'a' : 'd');
        state = await settled(page, state.waits);
        turns.push(state.lastFrameTime - state.lastKeyTime);
    }
    row('key to new canvas picture (ms)', spread(turns, 2), `${frame.toFixed(1)} (a frame)`,
        spread(turns.map(t => t / frame), 3), '< 1 frame');
    await page.close();
} finally {
    floorServer.close();
    await chromium.close();
}
const widths = rows[0].map((_, c) => Math.max(...rows.map(r => String(r[c]).length)));
console.log(`${rounds} rounds; ${relative(root, webDir)} beside ${relative(root, floorDir)}`);
for (const r of rows) {
    console.log(r.map((cell, c) => String(cell).padEnd(widths[c])).join('  ').trimEnd());
}
console.log(`the game's page ${fetchedNote}`);
