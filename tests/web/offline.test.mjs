// The page kept for offline use: visited once, then played with its server gone; and a new
// build served later runs on the next visit, with the older build's files dropped.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { serve } from '../../scripts/web-serve.mjs';
import { checkerPath, openPage, playAndCompare, root, settled, startBrowser, typed, webDir }
    from './browser.mjs';

const sampleMazes = join(root, 'MAZES');
const site = mkdtempSync(join(tmpdir(), 'quarlow-site-'));
let chromium;
let server;

before(async () => {
    cpSync(webDir, site, { recursive: true });
    chromium = await startBrowser({ site });
    server = chromium.server;
});
after(async () => {
    await chromium?.close();
    server?.close();
    rmSync(site, { recursive: true, force: true });
});

function stopServer() {
    server.close();
    server.closeAllConnections();
}

const builtName = () => readFileSync(join(site, 'index.html'), 'utf8')
    .match(/name="quarlow-build" content="([0-9a-f]+)"/)[1];

test('after one visit the page loads and plays without its server; a new build runs on the next visit', async () => {
    const { page, errors } = await openPage(chromium.browser, chromium.url);
    await settled(page, 0);
    const first = builtName();
    assert.equal(await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        return window.quarlowState.build;
    }), first);

    stopServer();
    await page.reload();
    const path = checkerPath(join(sampleMazes, 'tutorial.qrl'));
    const state = await playAndCompare(page, sampleMazes, [...typed('tutorial'), 'Enter', ...path, 'x']);
    assert.equal(state.ending, 'exit');

    // A new build: one file changed, the page named anew by the build's own step.
    appendFileSync(join(site, 'page.js'), '\nwindow.quarlowSecondBuild = true;\n');
    execFileSync('cmake', [`-DPAGE=${join(root, 'src/platform/web/page')}`, `-DSITE=${site}`,
        '-DTITLE=Quarlow', '-P', join(root, 'src/programs/quarlow-web/stamp_page.cmake')]);
    const second = builtName();
    assert.notEqual(second, first);
    server = await serve(site, new URL(chromium.url).port);
    await page.goto(chromium.url);
    await settled(page, 0);
    assert.deepEqual(await page.evaluate(() => [window.quarlowState.build,
        window.quarlowSecondBuild]), [second, true]);
    // Once the new build's files are all kept, the older build's go.
    await page.waitForFunction(async name => (await caches.keys()).join() === 'quarlow-' + name,
        {}, second);
    assert.deepEqual(await page.evaluate(() => caches.keys()), ['quarlow-' + second]);
    assert.deepEqual(errors, []);
    await page.close();
});
