// The web page's budgets, measured in headless Chromium from the local server: the size of
// the page's files, the time from navigation to the prompt on screen, the CPU a waiting page
// uses (Chromium's own task durations) and the time from a key to the new canvas picture,
// against the length of one animation frame measured on the same page.
// Usage: node bench/web_page.mjs   (scripts/bench builds build-web and runs it)
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { settled, startBrowser, webDir } from '../tests/web/browser.mjs';

// Every file of the site: what the first visit loads, and what the service worker keeps.
const pageFiles = readdirSync(webDir, { recursive: true, withFileTypes: true })
    .filter(entry => entry.isFile())
    .map(entry => join(entry.parentPath ?? entry.path, entry.name));
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = bytes => (bytes / 1024).toFixed(1) + ' KiB';
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
const lines = [];
const report = (name, figure, budget) => {
    lines.push(`${name.padEnd(34)} ${figure.padEnd(22)} ${budget}`);
};

let raw = 0;
let gzipped = 0;
for (const file of pageFiles) {
    const bytes = readFileSync(file);
    raw += bytes.length;
    gzipped += gzipSync(bytes, { level: 9 }).length;
}
report('page files, raw', kib(raw), `budget 1024 KiB: ${(raw / 1024 / 1024 * 100).toFixed(0)} %`);
report('page files, gzip -9', kib(gzipped),
    `budget 400 KiB: ${(gzipped / 1024 / 400 * 100).toFixed(0)} %`);

const chromium = await startBrowser();
try {
    // Navigation to the prompt: a first visit in a fresh browser context each time (no cache,
    // no service worker yet), then a second visit in the same context, its files from the
    // service worker.
    const starts = { first: [], second: [] };
    const promptTime = async page => {
        await settled(page, 0);
        return page.evaluate(() => window.quarlowState.firstWaitTime);
    };
    for (let i = 0; i < 7; ++i) {
        const context = await chromium.browser.createBrowserContext();
        const page = await context.newPage();
        await page.goto(chromium.url);
        starts.first.push(await promptTime(page));
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.goto(chromium.url);
        starts.second.push(await promptTime(page));
        await context.close();
    }
    for (const visit of ['first', 'second']) {
        const times = starts[visit];
        report(`to the prompt, ${visit} visit`, `median ${median(times).toFixed(0)} ms`,
            `budget 1000 ms: ${(median(times) / 10).toFixed(0)} %  (max ${Math.max(...times).toFixed(0)} ms)`);
    }

    const page = await chromium.browser.newPage();
    await page.goto(chromium.url);
    let state = await settled(page, 0);
    const taskSeconds = async () => (await page.metrics()).TaskDuration;
    const idle = async () => {
        const before = await taskSeconds();
        const at = performance.now();
        await sleep(10000);
        return (await taskSeconds() - before) / ((performance.now() - at) / 1000);
    };
    const atPrompt = await idle();
    report('waiting at the prompt, 10 s', `${(atPrompt * 100).toFixed(3)} % of a core`,
        'budget 1 %');

    for (const key of [...'tutorial', 'Enter']) {
        await page.keyboard.press(key);
        state = await settled(page, state.waits);
    }
    const inMaze = await idle();
    report('waiting in the maze, 10 s', `${(inMaze * 100).toFixed(3)} % of a core`, 'budget 1 %');

    // One animation frame on this page, then key-down to new canvas picture over many turns.
    const frame = await page.evaluate(() => new Promise(resolve => {
        const times = [];
        const step = time => {
            times.push(time);
            if (times.length < 61) {
                requestAnimationFrame(step);
            } else {
                const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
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
    report('animation frame (median gap)', `${frame.toFixed(1)} ms`, '');
    report('key to new canvas picture', `median ${median(turns).toFixed(2)} ms`,
        `${(median(turns) / frame * 100).toFixed(1)} % of a frame (max ${Math.max(...turns).toFixed(2)} ms)`);
    await page.close();
} finally {
    await chromium.close();
}
console.log(lines.join('\n'));
