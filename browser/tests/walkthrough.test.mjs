// The room's own solution (rooms/paint/walkthrough.txt) played in the browser as far as it goes, by
// the browser's pointer, in the web layout: locks, close-ups opened from the web bar's zoom button,
// combinations, and the paints put on the door; at its end the room's state is the desktop's after
// the same solution. While a paint goes on the door, the canvas is
// read frame after frame: the material (a moving front for the red paint, a patch growing from the
// touch point for the temperature paint) shows the coat partly on, then whole.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';

import {existsSync} from 'node:fs';

import {DESKTOP_GAME, DesktopRun, Launch, Missing, OpenGame, SOURCE, Serve, TempDir} from './harness.mjs';

const missing = Missing() || (existsSync(DESKTOP_GAME) ? '' : `no desktop game at ${DESKTOP_GAME}`);
const WALKTHROUGH = join(SOURCE, 'rooms/paint/walkthrough.txt');

// The driver's lines of the solution in the web layout: the inventory is the web bar, whose icon
// opens its close-up through the zoom button (the phone's second tap).
function Steps() {
  const lines = readFileSync(WALKTHROUGH, 'utf8').split('\n');
  const out = [];
  let previous = '';
  for (const raw of lines) {
    const line = raw.trim();
    if (!line || line.startsWith('#')) continue;
    let command = line.replace('Canvas/Stage/InventoryBar/', 'Canvas/Stage/WebInventoryBar/');
    if (command === previous && /WebInventoryBar\/.*\/Button$/.test(command)) command = command.replace(/Button$/, 'ZoomButton');
    out.push(command);
    previous = line.replace('Canvas/Stage/InventoryBar/', 'Canvas/Stage/WebInventoryBar/');
  }
  return out;
}

// The door's pixels, as the canvas shows them now.
function DoorPixels(game, rect) {
  return game.page.evaluate(r => {
    const c = document.getElementById('canvas');
    return Array.from(c.getContext('2d').getImageData(Math.round(r.x), Math.round(r.y), Math.round(r.width),
                                                      Math.round(r.height)).data);
  }, rect);
}
// The share of the door's pixels that differ much from `before`.
async function ChangedShare(game, rect, before) {
  const now = await DoorPixels(game, rect);
  let changed = 0;
  for (let i = 0; i < now.length; i += 4)
    if (Math.abs(now[i] - before[i]) + Math.abs(now[i + 1] - before[i + 1]) + Math.abs(now[i + 2] - before[i + 2]) > 90)
      changed++;
  return changed / (now.length / 4);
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

  test('the solution, with the paints\' coats drawn by the material on the canvas', async () => {
    const game = await OpenGame(browser, server.url);
    const door = 'Canvas/Stage/RoomView/Door/DoorRect';
    // Driver points are in the phone's 720 x 1280 frame of the stage: the same points of the page's.
    const stage = await game.Rect('Canvas/Stage');
    const at = (x, y) => [stage.x + Number(x) * stage.width / 720, stage.y + Number(y) * stage.height / 1280];
    let selected = '';
    const coats = {};  // the item put on the door -> its changed share, frame by frame
    for (const command of Steps()) {
      const [verb, ...args] = command.split(' ');
      if (verb === 'wait') {
        await game.Wait(Number(args[0]));
      } else if (verb === 'tap') {
        await game.Until(() => game.Shown(args[0]), 5, `${args[0]} to be shown`);
        const painting = selected && args[0] === door;
        const rect = painting ? await game.Rect(door) : null;
        const before = painting ? await DoorPixels(game, rect) : null;
        await game.Tap(args[0]);
        if (painting) {
          const shares = coats[selected] = [];
          for (const end = Date.now() + 3000; Date.now() < end;) {
            const share = await ChangedShare(game, rect, before);
            shares.push(share);
            if (shares.length > 3 && share > 0.3 && Math.abs(share - shares[shares.length - 2]) < 0.002) break;
            await game.page.evaluate(() => new Promise(r => requestAnimationFrame(() => r())));
          }
        }
        const icon = args[0].match(/WebInventoryBar\/ItemBox\/ItemSlot\d+\/(\w+)\/Button$/);
        selected = icon ? icon[1] : '';
      } else if (['press', 'move', 'release'].includes(verb)) {
        await game.Pointer({press: 'down', move: 'move', release: 'up'}[verb], ...at(args[0], args[1]));
      } else {
        throw new Error(`the walkthrough says "${command}", which this test does not play`);
      }
    }
    for (const paint of ['RedPaint', 'TemperaturePaint']) {
      const shares = coats[paint] || [];
      console.log(`${paint} on the door, the share changed frame by frame: ${shares.map(s => s.toFixed(2)).join(' ')}`);
      assert.ok(shares.length > 0, `${paint} was put on the door`);
      const whole = shares[shares.length - 1];
      assert.ok(whole > 0.3, `${paint}'s coat ends whole`);
      assert.ok(shares.some(s => s > 0.02 && s < 0.6 * whole), `${paint}'s coat was seen partly on`);
    }
    // The same solution on the desktop (its own layout, its virtual clock) ends in the same state.
    const dir = TempDir();
    try {
      const out = DesktopRun(readFileSync(WALKTHROUGH, 'utf8') + '\nstate\nquit\n', dir.path, 'en', 'phone');
      const desktop = out.split('\n').filter(l => l.startsWith(' ') && /^ (flag|item|custom|face|input) /.test(l))
                         .map(l => l.trim());
      assert.ok(!/^error/m.test(out), out);
      // A solution that walks out of the door ends on the end screen, where no room is played.
      if (desktop.length === 0) {
        await game.Until(() => game.Shown('Canvas/Stage/RateButton'), 5, 'the end screen');
      } else {
        assert.ok(desktop.length > 5, out);
      }
      assert.deepEqual(await game.State(), desktop);
    } finally {
      dir.remove();
    }
    assert.deepEqual(game.errors, []);
    await game.Close();
  });
});

if (missing) console.log(`browser walkthrough skipped: ${missing}`);
