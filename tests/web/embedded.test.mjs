// The page inside a frame of another site's page (another port): keys reach the game only
// once the frame is clicked, never the page around it, which neither sees nor scrolls by
// them; focus lost with a key held leaves no key down.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { serve } from '../../scripts/web-serve.mjs';
import { checkerPath, openPage, playAndCompare, pressKey, root, settled, startBrowser, typed }
    from './browser.mjs';

const sampleMazes = join(root, 'MAZES');
const outerFolder = mkdtempSync(join(tmpdir(), 'quarlow-outer-'));
let chromium;
let outer;

before(async () => {
    chromium = await startBrowser();
    writeFileSync(join(outerFolder, 'index.html'), `<!doctype html>
<html><body style="height: 4000px">
<p id="outside">Another site's page</p>
<iframe src="${chromium.url}" width="700" height="520"></iframe>
<script>
window.keysSeen = [];
addEventListener('keydown', event => window.keysSeen.push(event.key));
</script>
</body></html>
`);
    outer = await serve(outerFolder, 0);
});
after(async () => {
    await chromium?.close();
    outer?.close();
    rmSync(outerFolder, { recursive: true, force: true });
});

test('in another site\'s frame: keys after a click, none to the page around, none left down', async () => {
    const { page, errors } = await openPage(chromium.browser,
        `http://127.0.0.1:${outer.address().port}/`);
    const frame = await page.waitForFrame(candidate => candidate.url() === chromium.url);
    await settled(frame, 0);
    const coverShown = () => frame.$eval('#cover', cover => !cover.hidden);
    assert.equal(await coverShown(), true);
    // Before the click the keys are the outer page's.
    await page.keyboard.press('t');
    assert.deepEqual(await page.evaluate(() => window.keysSeen), ['t']);

    await page.click('iframe');
    assert.equal(await coverShown(), false);
    const path = checkerPath(join(sampleMazes, 'tutorial.qrl'));
    // Keys that would scroll the page around, and Tab, which would move its focus.
    const keys = [...typed('tutorial'), 'Enter', 'ArrowDown', ' ', 'PageDown', 'Tab', ...path];
    const state = await playAndCompare(frame, sampleMazes, keys, key => pressKey(page, key),
        []);
    assert.equal(state.ended, null);
    assert.deepEqual(await page.evaluate(() => [window.keysSeen, scrollY]), [['t'], 0]);

    // A key held as the focus goes to the page around: let go at once.
    await page.keyboard.down('d');
    assert.deepEqual(await frame.evaluate(() => window.quarlowState.keysHeld), ['d']);
    await page.click('#outside');
    await frame.waitForFunction(() => !document.hasFocus());
    assert.deepEqual(await frame.evaluate(() => window.quarlowState.keysHeld), []);
    assert.equal(await coverShown(), true);
    await page.keyboard.up('d');
    assert.deepEqual(errors, []);
    await page.close();
});
