// Shared by the page's tests and its benchmark: the built page served on 127.0.0.1, a fresh
// headless Chromium, and the game's state and canvas read back from the page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { accessSync, constants, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../../scripts/web-serve.mjs';

export const root = fileURLToPath(new URL('../..', import.meta.url));
export const webDir = process.env.QUARLOW_WEB_DIR ?? join(root, 'build-web', 'site');
export const buildDir = process.env.QUARLOW_BUILD_DIR ?? join(root, 'build');

// The browser: QUARLOW_CHROMIUM, else the first chromium found on PATH.
export function chromiumPath() {
    if (process.env.QUARLOW_CHROMIUM) {
        return process.env.QUARLOW_CHROMIUM;
    }
    for (const dir of (process.env.PATH ?? '').split(delimiter)) {
        for (const name of ['chromium', 'chromium-browser']) {
            try {
                accessSync(join(dir, name), constants.X_OK);
                return join(dir, name);
            } catch {
                // not here
            }
        }
    }
    throw new Error('no chromium found on PATH; set QUARLOW_CHROMIUM');
}

// A fresh browser with the page served from `site` (the built page unless another is given).
export async function startBrowser({ args: extraArgs = [], site = webDir } = {}) {
    const server = await serve(site, 0);
    const profile = mkdtempSync(join(tmpdir(), 'quarlow-chromium-'));
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        `--user-data-dir=${profile}`, ...extraArgs];
    // The sandbox cannot start as root.
    if (process.getuid && process.getuid() === 0) {
        args.push('--no-sandbox');
    }
    const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true,
        args, defaultViewport: { width: 960, height: 760 } });
    return {
        browser,
        server,
        url: `http://127.0.0.1:${server.address().port}/`,
        async close() {
            await browser.close();
            server.close();
            rmSync(profile, { recursive: true, force: true });
        },
    };
}

// Waits until the game waits for a key again after `waitsBefore` waits, or its run has ended,
// and the page's controls are shown (a frame after the game's first picture).
export async function settled(page, waitsBefore) {
    await page.waitForFunction(before => {
        const state = window.quarlowState;
        return state && !document.body.classList.contains('starting') &&
            ((state.waiting && state.waits > before) || state.ended !== null);
    }, { timeout: 10000 }, waitsBefore);
    return page.evaluate(() => ({ ...window.quarlowState }));
}

// The canvas as colour numbers, one hex digit a pixel ('x' for a colour not in the set).
export function canvasHex(page) {
    return page.evaluate(() => {
        const palette = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500,
            0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55,
            0xFFFFFF];
        const canvas = document.getElementById('screen');
        const data = canvas.getContext('2d').getImageData(0, 0, 320, 200).data;
        let text = '';
        for (let i = 0; i < data.length; i += 4) {
            const index = palette.indexOf((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
            text += index < 0 ? 'x' : index.toString(16);
        }
        return text;
    });
}

// The headless game's screens for these keys on the mazes of `mazeFolder`: one per wait,
// then { status, screen } where it ended; `words` holds, for each wait, the lines the screen
// said anew before it.
export function headlessScreens(mazeFolder, keys) {
    const helper = join(buildDir, 'quarlow-key-screens');
    if (!existsSync(helper)) {
        throw new Error(`${helper} is missing: scripts/build makes it`);
    }
    const output = execFileSync(helper, [mazeFolder, ...keys],
        { encoding: 'utf8', maxBuffer: 1 << 28 });
    const screens = [];
    const words = [];
    let ending = null;
    for (const line of output.trim().split('\n')) {
        const [kind, ...rest] = line.split(' ');
        if (kind === 'screen') {
            screens.push(rest[0]);
            words.push([]);
        } else if (kind === 'words') {
            words[words.length - 1].push(rest.join(' '));
        } else if (kind === 'ended') {
            ending = { status: Number(rest[0]), screen: rest[1] };
        }
    }
    return { screens, words, ending };
}

// The shortest key sequence from the start to the exit, as the checker finds it.
export function checkerPath(mazeFile) {
    const output = execFileSync(join(buildDir, 'quarlow-check'), ['--path', mazeFile],
        { encoding: 'utf8' });
    const found = output.match(/: path: (\S+)/);
    if (!found) {
        throw new Error(`the checker found no path in ${mazeFile}`);
    }
    return found[1].split('');
}

// One browser for the tests of a file: started before them and closed after them; its
// `browser`, `server` and `url` are there once the tests run.
export function browserForTests(options) {
    const chromium = {};
    before(async () => {
        Object.assign(chromium, await startBrowser(options));
    });
    after(async () => {
        await chromium.close?.();
    });
    return chromium;
}

// A page in a context of its own (storage, caches and service workers of no other page),
// made ready by `prepare` before it goes to `url`; `errors` collects the page's uncaught errors.
export async function openPage(browser, url, prepare = async () => {}) {
    const page = await (await browser.createBrowserContext()).newPage();
    const errors = [];
    page.on('pageerror', error => errors.push(error.message));
    await prepare(page);
    await page.goto(url);
    return { page, errors };
}

function differingPixels(actual, expected) {
    let count = 0;
    for (let i = 0; i < expected.length; ++i) {
        count += actual[i] === expected[i] ? 0 : 1;
    }
    return count + Math.abs(actual.length - expected.length);
}

// Asserts that the canvas shows the headless game's screen.
export async function assertScreen(page, expected, what) {
    assert.equal(differingPixels(await canvasHex(page), expected), 0, `${what} differs`);
}

// Presses `keys` one at a time (through `press`, the keyboard's by default) on a page that
// shows the game's first wait, or the wait after the keys `given` earlier, comparing the
// canvas with the headless game's screen after each; gives the page's state at the end.
export async function playAndCompare(page, mazeFolder, keys, press = key => pressKey(page, key),
    given = []) {
    const expected = headlessScreens(mazeFolder, [...given, ...keys]);
    let state = await settled(page, given.length);
    await assertScreen(page, expected.screens[given.length], 'the first screen');
    for (let i = 0; i < keys.length; ++i) {
        await press(keys[i]);
        state = await settled(page, state.waits);
        const at = given.length + i + 1;
        const screen = at < expected.screens.length ? expected.screens[at] : expected.ending.screen;
        await assertScreen(page, screen, `the screen after key ${i + 1} (${keys[i]})`);
    }
    assert.equal(state.ended, expected.ending ? expected.ending.status : null);
    return state;
}

// Presses `keys` one at a time, each once the game waits for it, and gives the page's state at
// the end. What the screens show on the way is tests/scenarios' to compare (scenarios.test.mjs).
export async function playKeys(page, keys) {
    let state = await settled(page, 0);
    for (const key of keys) {
        await pressKey(page, key);
        state = await settled(page, state.waits);
    }
    return state;
}

export const typed = text => text.split('');

// Presses one key as the notation of quarlow-key-screens writes it.
export async function pressKey(page, key) {
    const control = key.match(/^Control\+(.)$/);
    if (control) {
        await page.keyboard.down('Control');
        await page.keyboard.press(control[1]);
        await page.keyboard.up('Control');
    } else {
        await page.keyboard.press(key);
    }
}

// The text of an element as the accessibility tree gives it to a screen reader, blanks and
// line ends made single blanks: its name, or its text nodes' names in order.
export async function accessibleText(page, selector) {
    const element = await page.$(selector);
    const node = await page.accessibility.snapshot({ root: element, interestingOnly: false });
    const names = [];
    const walk = n => {
        if (!n) {
            return;
        }
        if (n.children && n.children.length) {
            n.children.forEach(walk);
        } else if (n.name) {
            names.push(n.name);
        }
    };
    if (node && node.name && !(node.children && node.children.length)) {
        names.push(node.name);
    } else {
        walk(node);
    }
    return names.join(' ').replace(/\s+/g, ' ').trim();
}
