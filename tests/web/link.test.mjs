// A maze in a link: Share makes a link that carries the maze after '#'; in a fresh browser
// profile the link puts the maze into the list and offers to play it. A link that is damaged,
// too long or holds no maze is refused with its message and changes nothing.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { deflateRawSync } from 'node:zlib';
import { checkerPath, openPage, playAndCompare, pressKey, root, settled, startBrowser, typed }
    from './browser.mjs';

const sampleMazes = join(root, 'MAZES');
const cellar = readFileSync(join(sampleMazes, 'cellar.qrl'));
let maker;
let fresh;

before(async () => {
    [maker, fresh] = await Promise.all([startBrowser(), startBrowser()]);
});
after(async () => {
    await Promise.all([maker?.close(), fresh?.close()]);
});

const statusText = page => page.$eval('#status', e => e.textContent);
const listed = page => page.$$eval('#mazes li > button:first-child', buttons =>
    buttons.map(button => button.textContent));
const builtIn = ['catacombs', 'cellar', 'labyrinth', 'tutorial'];

// Puts a maze in by a drop, as a player does, and makes its link with Share.
async function shareLink(name, bytes) {
    const { page } = await openPage(maker.browser, maker.url);
    await settled(page, 0);
    await page.evaluate((fileName, content) => {
        const dropped = new DataTransfer();
        dropped.items.add(new File([new Uint8Array(content)], fileName));
        document.dispatchEvent(new DragEvent('drop', { dataTransfer: dropped, bubbles: true }));
    }, name + '.qrl', [...bytes]);
    await page.waitForSelector(`button[aria-label="Share ${name}"]`);
    await page.click(`button[aria-label="Share ${name}"]`);
    await page.waitForFunction(() => document.getElementById('share-link').value !== '');
    const link = await page.$eval('#share-link', field => field.value);
    // The link's field keeps its keys from the game: Ctrl+C copies there, it breaks nothing.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'share-link');
    await pressKey(page, 'Control+c');
    await pressKey(page, 'Escape');
    assert.deepEqual(await page.evaluate(() => [window.quarlowState.ended,
        window.quarlowState.keysThisRun, document.activeElement.id]), [null, 0, '']);
    await page.close();
    return link;
}

test('a shared maze opens in a fresh profile under its name and plays', async () => {
    const link = await shareLink('deep cellar', cellar);
    assert.match(link, /^http:\/\/127\.0\.0\.1:\d+\/#maze:deep%20cellar:[A-Za-z0-9_-]+$/);
    const { page, errors } = await openPage(fresh.browser, link);
    await settled(page, 0);
    await page.waitForSelector('#offer:not([hidden])');
    assert.equal(await statusText(page), 'The link\'s maze "deep cellar" is put in the list.');
    assert.deepEqual(await listed(page), [...builtIn.slice(0, 2), 'deep cellar', ...builtIn.slice(2)]);
    assert.equal(await page.$eval('#offer', button => button.textContent), 'Play deep cellar');
    await page.click('#offer');
    const name = [...typed('deep cellar'), 'Enter'];
    const folder = mkdtempSync(join(tmpdir(), 'quarlow-link-'));
    try {
        writeFileSync(join(folder, 'deep cellar.qrl'), cellar);
        const state = await playAndCompare(page, folder,
            [...checkerPath(join(sampleMazes, 'cellar.qrl')), 'x'], undefined, name);
        assert.equal(state.ending, 'exit');
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
    // Kept, as a maze put in by a file is: a reload without the link still lists it.
    await page.goto(new URL(link).origin + '/');
    await settled(page, 0);
    assert.ok((await listed(page)).includes('deep cellar'));
    assert.deepEqual(errors, []);
    await page.close();
});

test('links that are damaged, too long or hold no maze are refused and change nothing', async () => {
    const good = await shareLink('mine', cellar);
    const page = new URL(good).origin + '/';
    const carrying = (name, bytes) =>
        `${page}#maze:${encodeURIComponent(name)}:${deflateRawSync(bytes).toString('base64url')}`;
    const refusals = [
        [good.slice(0, -20), 'the link is damaged (cut short or changed on the way)'],
        [good.replace(/:([^:]*)$/, ':!$1'), 'the link is damaged (cut short or changed on the way)'],
        [good.replace('#maze:mine:', '#maze:%E0%A4%A:'), 'the link is damaged (cut short or changed on the way)'],
        [`${page}#maze:big:${'A'.repeat(720 * 1024)}`, 'the link is longer than 700 KiB, more than any maze needs'],
        [carrying('zeros', Buffer.alloc(64 << 20)), 'its maze is larger than 512 KiB'],
        [carrying('words', Buffer.from('not a maze')),
            'its maze "words" was not put in: File is not a maze (its first item is not [MAZE])'],
        [carrying('tutorial', cellar),
            'its maze "tutorial" was not put in: "tutorial" is built into the page, and stays as it is'],
        [carrying('n'.repeat(256), cellar),
            `its maze "${'n'.repeat(256)}" was not put in: its name is longer than the 255 characters the prompt holds`],
        [`${page}#nothing:here`, 'it holds nothing that this page can open'],
    ];
    for (const [link, reason] of refusals) {
        const { page: opened, errors } = await openPage(fresh.browser, link);
        await settled(opened, 0);
        await opened.waitForFunction(() => document.getElementById('status').textContent !== '');
        assert.equal(await statusText(opened), `This link was not opened: ${reason}.`);
        assert.deepEqual(await listed(opened), builtIn);
        assert.equal(await opened.$eval('#offer', button => button.hidden), true);
        assert.equal(await opened.evaluate(() => localStorage.length), 0);
        assert.deepEqual(errors, []);
        await opened.close();
    }
});

test('a name from a link is shown as text, never as markup', async () => {
    const name = '<img src=x onerror=window.ran=1>';
    const link = await shareLink(name, cellar);
    const { page, errors } = await openPage(fresh.browser, link);
    await settled(page, 0);
    await page.waitForSelector('#offer:not([hidden])');
    assert.ok((await listed(page)).includes(name));
    assert.deepEqual(await page.evaluate(() => [document.querySelectorAll('img').length,
        typeof window.ran]), [0, 'undefined']);
    assert.deepEqual(errors, []);
    await page.close();
});
