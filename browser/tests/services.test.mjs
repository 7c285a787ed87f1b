// The platform's services in the browser: the statistics fetched from the real server (which the
// page may read only through its CORS header), an address opened in a new tab, the saved game's
// storage when it is damaged or the browser refuses to keep it, a finger's tap, and Web Audio.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {spawn, spawnSync} from 'node:child_process';
import {existsSync} from 'node:fs';
import {request} from 'node:https';
import {join} from 'node:path';

import {CHROMIUM, Launch, Missing, OpenGame, SOURCE, Serve, TempDir} from './harness.mjs';

const missing = Missing();
const STAGE = 'Canvas/Stage/';
const STORE_KEY = 'store:/saves/paint_escape';
const SERVER = process.env.KARV_STATS_SERVER || join(SOURCE, 'build/server/stats_server');

async function Consent(game) {
  await game.Until(() => game.Shown(STAGE + 'PolicyBox/Window/AcceptButton'), 10, 'the consent box');
  await game.Tap(STAGE + 'PolicyBox/Window/AcceptButton');
  await game.Until(async () => !(await game.Shown(STAGE + 'PolicyBox')), 5, 'the consent box to close');
}

describe('the platform services in the browser', {skip: missing || false}, () => {
  let server, browser;
  before(async () => {
    server = await Serve();
    browser = await Launch();
  });
  after(async () => {
    await browser?.close();
    server?.stop();
  });

  test('an address opens in a new tab and the game stays', async () => {
    const game = await OpenGame(browser, server.url);
    await Consent(game);
    const opened = game.context.waitForTarget(t => t.type() === 'page' && t !== game.page.target(), {timeout: 10000});
    await game.page.evaluate(() => {
      window.karvOpened = [];
      const open = window.open;
      window.open = (...args) => (window.karvOpened.push(args), open.apply(window, args));
    });
    await game.Tap(STAGE + 'Policy');
    await opened;
    const calls = await game.page.evaluate(() => window.karvOpened);
    assert.deepEqual(calls, [['https://karv-games.example/privacy-policy', '_blank', 'noopener']]);
    assert.ok(await game.Shown(STAGE + 'New'), 'the game is still on its title');
    await game.Close();
  });

  test('a damaged saved game in the browser\'s storage is kept aside and play starts afresh', async () => {
    const game = await OpenGame(browser, server.url, 'en', page => page.evaluateOnNewDocument(key => {
      if (!sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem(key, '{"prefs.json": "{\\"Cons');  // cut off mid-write
      }
    }, STORE_KEY));
    await game.Until(() => game.Shown(STAGE + 'PolicyBox/Window/AcceptButton'), 10, 'a fresh start');
    const kept = await game.page.evaluate(key => Object.keys(localStorage).filter(k => k.startsWith(key + ':damaged-'))
                                                      .map(k => localStorage.getItem(k)), STORE_KEY);
    assert.deepEqual(kept, ['{"prefs.json": "{\\"Cons']);
    assert.match(await game.Query('log'), /damaged; it was kept aside and play starts afresh/);

    // A store file damaged inside a sound entry: the store's own check sets it aside beside it.
    await game.page.evaluate(key => localStorage.setItem(key, JSON.stringify({'prefs.json': '{"First": '})), STORE_KEY);
    await game.Reload();
    await game.Until(() => game.Shown(STAGE + 'PolicyBox/Window/AcceptButton'), 10, 'a fresh start again');
    const files = await game.page.evaluate(key => Object.keys(JSON.parse(localStorage.getItem(key))), STORE_KEY);
    assert.ok(files.some(f => f.startsWith('prefs.json.damaged-')), files.join(', '));
    await game.Close();
  });

  test('a store the browser refuses to keep is said, and play goes on', async () => {
    const game = await OpenGame(browser, server.url);
    await Consent(game);
    const before = await game.page.evaluate(key => localStorage.getItem(key), STORE_KEY);
    await game.page.evaluate(() => {
      Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
    });
    await game.Tap(STAGE + 'New');
    await game.Until(() => game.Shown(STAGE + 'Tutorial/Close'), 15, 'the room');
    assert.match(await game.Query('log'), /browser refused to store the saved game/);
    assert.equal(await game.page.evaluate(key => localStorage.getItem(key), STORE_KEY), before,
                 'what was kept is kept whole');
    await game.Close();
  });

  test('a finger plays as the mouse does, and the room\'s sounds are decoded and played by Web Audio', async () => {
    const game = await OpenGame(browser, server.url, 'en',
                                page => page.setViewport({width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true}));
    const touch = async path => {
      const r = await game.Rect(STAGE + path);
      if (!r) throw new Error(`${path} is not shown`);
      const box = await game.page.$eval('#canvas', c => c.getBoundingClientRect().toJSON());
      await game.page.touchscreen.tap(box.left + r.x + r.width / 2, box.top + r.y + r.height / 2);
    };
    await game.Until(() => game.Shown(STAGE + 'PolicyBox/Window/AcceptButton'), 10, 'the consent box');
    await touch('PolicyBox/Window/AcceptButton');
    await game.Until(async () => !(await game.Shown(STAGE + 'PolicyBox')), 5, 'the consent box to close by a finger');
    await touch('New');
    await game.Until(() => game.Shown(STAGE + 'Tutorial/Close'), 15, 'the tutorial');
    await game.Wait(0.5);
    await touch('Tutorial/Close');
    await game.Wait(1);
    await touch('RoomView/Door/DoorRect');
    await game.Until(async () => (await game.State()).includes('face SubRoomWhite'), 5, 'the white sub-room');
    await game.Wait(0.4);
    await touch('RoomView/SubRoomWhite/Palette');
    await game.Until(async () => (await game.State()).includes('item Palette 1'), 5, 'the palette picked up by a finger');
    // The pickup's sound: decoded from the asset folder and started on the page's audio context.
    await game.Until(() => game.page.evaluate(() => !!KarvWeb.audio && !!(KarvWeb.audio.buffers['/assets/sounds/Get.wav'] || {}).buffer),
                     10, 'the pickup\'s sound decoded');
    assert.equal(await game.page.evaluate(() => KarvWeb.audio.context.state), 'running');
    await game.Close();
  });
});

function Get(port, path) {
  return new Promise((resolve, reject) => {
    const req = request({host: '127.0.0.1', port, path, rejectUnauthorized: false}, res => {
      let body = '';
      res.on('data', d => (body += d));
      res.on('end', () => resolve({status: res.statusCode, headers: res.headers, body}));
    });
    req.on('error', reject);
    req.end();
  });
}

const serverMissing = missing || (existsSync(SERVER) ? '' : `no statistics server at ${SERVER}`);
describe('the statistics in the browser', {skip: serverMissing || false}, () => {
  test('the title reads the escaping rate from the real server, across origins', async () => {
    const dir = TempDir();
    const openssl = spawnSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes',
                                          '-days', '2', '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1',
                                          '-keyout', join(dir.path, 'key.pem'), '-out', join(dir.path, 'cert.pem')]);
    assert.equal(openssl.status, 0, String(openssl.stderr));
    const stats = spawn(SERVER, ['--cert', join(dir.path, 'cert.pem'), '--key', join(dir.path, 'key.pem'), '--port', '0',
                                 '--room', 'paint', '--sqlite', join(dir.path, 'stats.sqlite')]);
    const page = await Serve();
    // The page's own certificate check is the browser's: this browser trusts the test's certificate.
    const {default: puppeteer} = await import('puppeteer-core');
    const trusting = await puppeteer.launch({executablePath: CHROMIUM, headless: true,
                                             args: ['--no-sandbox', '--disable-gpu', '--ignore-certificate-errors']});
    try {
      const port = await new Promise((resolve, reject) => {
        stats.on('exit', code => reject(new Error(`the server ended (${code})`)));
        stats.stdout.on('data', d => {
          const m = String(d).match(/listening on https:\/\/127\.0\.0\.1:(\d+)/);
          if (m) resolve(Number(m[1]));
        });
      });
      for (const path of ['/play?id=paint', '/play?id=paint', '/play?id=paint', '/play?id=paint', '/complete?id=paint'])
        assert.equal((await Get(port, path)).status, 200);
      const stat = await Get(port, '/stat?id=paint');
      assert.equal(stat.headers['access-control-allow-origin'], '*');

      const game = await OpenGame(trusting, `${page.url}?stats-host=127.0.0.1:${port}`);
      await Consent(game);
      const per = STAGE + 'Counter/Ring/Per';
      await game.Until(async () => (await game.Query('tree ' + per)).includes('"25.0%"'), 15,
                       'the escaping rate from the server').catch(async e => {
        throw new Error(e.message + '\n' + (await game.Query('log')) + (await game.Query('tree ' + per)));
      });
      await game.Tap(STAGE + 'New');
      await game.Until(async () => JSON.parse((await Get(port, '/stat?id=paint')).body).play === 5, 15,
                       'the new game counted');
      await game.Close();
    } finally {
      await trusting.close();
      page.stop();
      stats.kill();
      dir.remove();
    }
  });
});

if (missing) console.log(`browser service tests skipped: ${missing}`);
