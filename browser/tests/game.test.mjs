// The game in a real browser (Debian's Chromium, headless): the page loads and draws the title, the
// player consents, starts a new game, closes the tutorial and takes the room's first steps with the
// browser's own pointer events; the saved game outlives a reload; the back key (Escape and the
// browser's back) works as a phone's does.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';

import {Launch, Missing, OpenGame, Serve} from './harness.mjs';

const missing = Missing();
const STAGE = 'Canvas/Stage/';

describe('the game in a browser', {skip: missing || false}, () => {
  let server, browser;
  before(async () => {
    server = await Serve();
    browser = await Launch();
  });
  after(async () => {
    await browser?.close();
    server?.stop();
  });

  test('the page draws the title through the canvas and asks for consent first', async () => {
    const game = await OpenGame(browser, server.url);
    await game.Until(() => game.Shown(STAGE + 'PolicyBox/Window/AcceptButton'), 10, 'the consent box');
    assert.ok(await game.Shown(STAGE + 'New'));
    // The canvas shows the title's art, not an empty frame: once every picture is decoded, many colours.
    await game.page.waitForFunction(() => KarvWeb.pending === 0, {timeout: 20000});
    await game.Wait(0.3);
    const colours = await game.page.evaluate(() => {
      const c = document.getElementById('canvas');
      const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const seen = new Set();
      for (let i = 0; i < data.length; i += 4 * 97) seen.add((data[i] >> 4) << 8 | (data[i + 1] >> 4) << 4 | data[i + 2] >> 4);
      return seen.size;
    });
    assert.ok(colours > 40, `the title shows ${colours} colours`);
    assert.deepEqual(game.errors, []);
    await game.Close();
  });

  test('consent, New, the tutorial and the first steps in the room, saved across a reload', async () => {
    const game = await OpenGame(browser, server.url);
    await game.Until(() => game.Shown(STAGE + 'PolicyBox/Window/AcceptButton'), 10, 'the consent box');
    await game.Tap(STAGE + 'PolicyBox/Window/AcceptButton');
    await game.Until(async () => !(await game.Shown(STAGE + 'PolicyBox')), 5, 'the consent box to close');
    await game.Tap(STAGE + 'New');
    await game.Until(() => game.Shown(STAGE + 'Tutorial/Close'), 15, 'the tutorial');
    await game.Tap(STAGE + 'Tutorial/Close');
    await game.Until(async () => (await game.State()).includes('face Door'), 5, 'the door face');
    await game.Wait(0.6);

    // Through the bare door into the white sub-room, where the palette lies.
    await game.Tap(STAGE + 'RoomView/Door/DoorRect');
    await game.Until(async () => (await game.State()).includes('face SubRoomWhite'), 5, 'the white sub-room');
    await game.Wait(0.4);
    await game.Tap(STAGE + 'RoomView/SubRoomWhite/Palette');
    await game.Until(async () => (await game.State()).includes('item Palette 1'), 5, 'the palette in the inventory');

    // The store is in the browser's storage: a reload and Continue find the room as it was left.
    await game.Reload();
    await game.Until(() => game.Shown(STAGE + 'Continue'), 10, 'the title again');
    assert.ok(!(await game.Shown(STAGE + 'PolicyBox')), 'the consent is remembered');
    await game.Tap(STAGE + 'Continue');
    await game.Until(async () => (await game.State()).includes('item Palette 1'), 15, 'the saved game');
    const state = await game.State();
    assert.ok(state.includes('flag GetItemPalette'), state.join('\n'));
    assert.deepEqual(game.errors, []);
    await game.Close();
  });

  test('Escape and the browser\'s back open and close the quit dialog, the page stays, and "Yes" keeps the game', async () => {
    const game = await OpenGame(browser, server.url);
    await game.Until(() => game.Shown(STAGE + 'PolicyBox/Window/AcceptButton'), 10, 'the consent box');
    await game.Tap(STAGE + 'PolicyBox/Window/AcceptButton');
    await game.Until(async () => !(await game.Shown(STAGE + 'PolicyBox')), 5, 'the consent box to close');
    await game.Wait(0.3);
    const dialog = STAGE + 'DialogBox/Window';
    await game.page.keyboard.press('Escape');
    await game.Until(() => game.Shown(dialog), 5, 'the quit dialog');
    await game.Wait(0.5);
    await game.page.keyboard.press('Escape');
    await game.Until(async () => !(await game.Shown(dialog)), 5, 'the quit dialog to close');

    const address = game.page.url();
    await game.page.goBack();
    await game.Until(() => game.Shown(dialog), 5, 'the quit dialog by the browser\'s back');
    assert.equal(game.page.url(), address, 'the page is still the game');
    await game.Wait(0.5);
    await game.page.goBack();
    await game.Until(async () => !(await game.Shown(dialog)), 5, 'the quit dialog to close by the browser\'s back');
    assert.equal(await game.page.evaluate(() => window.karvGame.started), true);

    // "Yes": the game is kept, and the page says the tab may be closed (a page cannot close it).
    await game.page.keyboard.press('Escape');
    await game.Until(() => game.Shown(dialog + '/Web/Choice1'), 5, 'the quit dialog\'s web row');
    await game.Wait(0.5);
    await game.Tap(dialog + '/Web/Choice1');
    await game.page.waitForFunction(() => window.karvGame.quit === true, {timeout: 5000});
    assert.equal(await game.page.$eval('#status', e => e.textContent), 'The game is saved. You may close this tab.');
    assert.ok(await game.page.evaluate(() => localStorage.getItem('store:/saves/paint_escape') !== null), 'the store is kept');
    await game.Close();
  });
});

if (missing) console.log(`browser tests skipped: ${missing}`);
