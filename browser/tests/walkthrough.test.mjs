// The room's own solution (rooms/paint/walkthrough.txt) played in the browser up to its fourth step,
// by the browser's pointer, in the web layout: the bucket lock, the red paint put on the door, the
// red sub-room's lock. While the paint goes on the door, the canvas is read frame after frame: the
// material's moving front shows the coat partly on, then whole.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';

import {Launch, Missing, OpenGame, SOURCE, Serve} from './harness.mjs';

const missing = Missing();
const LAST_STEP = 4;

// The driver's lines of the solution up to the end of LAST_STEP, in the web layout: the inventory is
// the web bar, whose icon opens its close-up through the zoom button (the phone's second tap).
function Steps() {
  const lines = readFileSync(join(SOURCE, 'rooms/paint/walkthrough.txt'), 'utf8').split('\n');
  const out = [];
  let previous = '';
  for (const raw of lines) {
    const line = raw.trim();
    if (line === `# step ${LAST_STEP + 1}`) break;
    if (!line || line.startsWith('#')) continue;
    let command = line.replace('Canvas/Stage/InventoryBar/', 'Canvas/Stage/WebInventoryBar/');
    if (command === previous && /WebInventoryBar\/.*\/Button$/.test(command)) command = command.replace(/Button$/, 'ZoomButton');
    out.push(command);
    previous = line.replace('Canvas/Stage/InventoryBar/', 'Canvas/Stage/WebInventoryBar/');
  }
  return out;
}

// The share of the door's picture that is red paint, read from the canvas.
function RedShare(game, rect) {
  return game.page.evaluate(r => {
    const c = document.getElementById('canvas');
    const data = c.getContext('2d').getImageData(Math.round(r.x), Math.round(r.y), Math.round(r.width), Math.round(r.height)).data;
    let red = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] > 150 && data[i + 1] < 110 && data[i + 2] < 110) red++;
    return red / (data.length / 4);
  }, rect);
}

describe('the room\'s solution in the browser', {skip: missing || false}, () => {
  let server, browser;
  before(async () => {
    server = await Serve();
    browser = await Launch();
  });
  after(async () => {
    await browser?.close();
    server?.stop();
  });

  test(`steps 1 to ${LAST_STEP}, with the paint's coat drawn by the material on the canvas`, async () => {
    const game = await OpenGame(browser, server.url);
    const door = 'Canvas/Stage/RoomView/Door/DoorRect';
    let selectedPaint = false, shares = [];
    for (const command of Steps()) {
      const [verb, ...args] = command.split(' ');
      if (verb === 'wait') {
        await game.Wait(Number(args[0]));
      } else if (verb === 'tap') {
        await game.Until(() => game.Shown(args[0]), 5, `${args[0]} to be shown`);
        const paintNow = selectedPaint && args[0] === door;
        const rect = paintNow ? await game.Rect(door) : null;
        await game.Tap(args[0]);
        if (paintNow) {
          // Frame after frame until the coat is whole (or 3 s pass).
          for (const end = Date.now() + 3000; Date.now() < end;) {
            const share = await RedShare(game, rect);
            shares.push(share);
            if (share > 0.6) break;
            await game.page.evaluate(() => new Promise(r => requestAnimationFrame(() => r())));
          }
          selectedPaint = false;
        }
        if (/RedPaint\/Button$/.test(args[0])) selectedPaint = true;
      } else if (['press', 'move', 'release'].includes(verb)) {
        await game.Pointer({press: 'down', move: 'move', release: 'up'}[verb], Number(args[0]), Number(args[1]));
      } else {
        throw new Error(`the walkthrough says "${command}", which this test does not play`);
      }
    }
    console.log('red share of the door, frame by frame: ' + shares.map(s => s.toFixed(2)).join(' '));
    assert.ok(shares.length > 0, 'the red paint was put on the door');
    assert.ok(shares.some(s => s > 0.02 && s < 0.5), `the coat was seen partly on: ${shares.map(s => s.toFixed(2))}`);
    assert.ok(shares[shares.length - 1] > 0.6, `the coat ends whole: ${shares.map(s => s.toFixed(2))}`);
    const state = await game.State();
    assert.ok(state.includes('face SubRoomRed'), state.join('\n'));
    assert.ok(state.some(l => /^item ColorSample/.test(l)), state.join('\n'));
    assert.deepEqual(game.errors, []);
    await game.Close();
  });
});

if (missing) console.log(`browser walkthrough skipped: ${missing}`);
