// What the browser tests share: Debian's Chromium driven headless over the DevTools protocol
// (puppeteer-core; nothing downloads a browser), the built page served on a loopback port, and the
// game's objects found through the driver's reading commands, pressed with the browser's own
// pointer events.
import {spawn, spawnSync} from 'node:child_process';
import {existsSync, mkdtempSync, rmSync, writeFileSync, readFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const SOURCE = resolve(here, '../..');
export const SITE = process.env.KARV_WEB_SITE || join(SOURCE, 'build-web/site');
export const DESKTOP_GAME = process.env.KARV_DESKTOP_GAME || join(SOURCE, 'build/app/paint_escape');
export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
// A landscape page, in CSS pixels at one device pixel each: the web layout as a computer shows it.
export const WIDTH = 1280, HEIGHT = 720;

// Why these tests cannot run here ('' when they can).
export function Missing() {
  if (!existsSync(CHROMIUM)) return `no Chromium at ${CHROMIUM} (apt-get install chromium)`;
  if (!existsSync(join(SITE, 'paint_escape.wasm'))) return `no built page in ${SITE} (./web --build-only)`;
  return '';
}

// A folder of the test's own, removed at the end (KEEP_TEST_FILES keeps it).
export function TempDir() {
  const path = mkdtempSync(join(tmpdir(), 'karv-browser-'));
  return {path, remove() { if (!process.env.KEEP_TEST_FILES) rmSync(path, {recursive: true, force: true}); }};
}

export async function Serve(site = SITE) {
  const server = spawn(process.execPath, [join(SOURCE, 'browser/serve.mjs'), site, '0'], {stdio: ['ignore', 'pipe', 'inherit']});
  const url = await new Promise((resolveUrl, reject) => {
    server.on('exit', code => reject(new Error(`the page's server ended (${code})`)));
    server.stdout.on('data', d => resolveUrl(String(d).trim()));
  });
  return {url, stop() { server.kill(); }};
}

export async function Launch() {
  const {default: puppeteer} = await import('puppeteer-core');
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=no-user-gesture-required', '--font-render-hinting=none'],
  });
}

// A page of a fresh profile (its own storage) showing the game in `language` ("en" or "ja");
// `prepare(page)` runs before the page loads.
export async function OpenGame(browser, url, language = 'en', prepare = null) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  await page.setViewport({width: WIDTH, height: HEIGHT, deviceScaleFactor: 1});
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setLocaleOverride', {locale: language === 'ja' ? 'ja-JP' : 'en-US'});
  await page.evaluateOnNewDocument(lang => {
    Object.defineProperty(navigator, 'language', {get: () => lang});
    Object.defineProperty(navigator, 'languages', {get: () => [lang]});
  }, language === 'ja' ? 'ja-JP' : 'en-US');
  if (prepare) await prepare(page);
  const game = new Game(page, context, errors);
  await game.Load(url);
  return game;
}

export class Game {
  constructor(page, context, errors) {
    this.page = page;
    this.context = context;
    this.errors = errors;
  }
  async Load(url) {
    await this.page.goto(url);
    await this.page.waitForFunction(() => window.karvGame && (window.karvGame.drawCount > 0 || window.karvGame.failure),
                                    {timeout: 30000});
    const failure = await this.page.evaluate(() => window.karvGame.failure);
    if (failure) throw new Error('the game did not start: ' + failure);
  }
  async Reload() {
    await this.page.reload();
    await this.page.waitForFunction(() => window.karvGame && window.karvGame.drawCount > 0, {timeout: 30000});
  }
  Query(line) { return this.page.evaluate(l => window.karvGame.query(l), line); }
  async State() {
    const text = await this.Query('state');
    return text.split('\n').filter(l => l.startsWith(' ')).map(l => l.trim());
  }
  // The object's rectangle in canvas pixels, or null when it is not shown.
  async Rect(path) {
    const text = await this.Query('tree ' + path);
    const line = text.split('\n').find(l => l.startsWith(' '));
    if (!line) return null;
    const m = line.trim().match(/^(\S+) (-?[\d.]+) (-?[\d.]+) (-?[\d.]+) (-?[\d.]+)/);
    return m && {path: m[1], x: +m[2], y: +m[3], width: +m[4], height: +m[5]};
  }
  async Shown(path) { return (await this.Rect(path)) !== null; }
  // A press and release with the browser's own pointer at the centre of the object.
  async Tap(path) {
    const r = await this.Rect(path);
    if (!r) throw new Error(`${path} is not shown`);
    const box = await this.page.$eval('#canvas', c => {
      const b = c.getBoundingClientRect();
      return {left: b.left, top: b.top, kx: b.width / c.width, ky: b.height / c.height};
    });
    await this.page.mouse.click(box.left + (r.x + r.width / 2) * box.kx, box.top + (r.y + r.height / 2) * box.ky,
                                {delay: 20});
    await this.Wait(0.05);  // the frame after the release, as the driver's tap has
  }
  // The pointer at canvas pixels: 'down', 'move' or 'up'.
  async Pointer(kind, x, y) {
    const box = await this.page.$eval('#canvas', c => {
      const b = c.getBoundingClientRect();
      return {left: b.left, top: b.top, kx: b.width / c.width, ky: b.height / c.height};
    });
    const px = box.left + x * box.kx, py = box.top + y * box.ky;
    if (kind === 'down') {
      await this.page.mouse.move(px, py);
      await this.page.mouse.down();
    } else if (kind === 'move') {
      await this.page.mouse.move(px, py);
    } else {
      await this.page.mouse.move(px, py);
      await this.page.mouse.up();
    }
    await this.Wait(0.02);
  }
  async Wait(seconds) { await new Promise(r => setTimeout(r, seconds * 1000)); }
  // Waits (at most `seconds`) until `condition` holds.
  async Until(condition, seconds = 10, what = 'the condition') {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      if (await condition()) return;
      if (Date.now() > end) throw new Error(`${what} did not come within ${seconds} s`);
      await this.Wait(0.1);
    }
  }
  // A screenshot of the canvas once every picture of the frame is decoded and nothing moves.
  async Shot(file) {
    await this.page.waitForFunction(() => KarvWeb.pending === 0, {timeout: 20000});
    await this.Wait(0.3);
    const canvas = await this.page.$('#canvas');
    await canvas.screenshot({path: file});
  }
  async Close() { await this.context.close(); }
}

// The real desktop game headless at the page's size, in `layout` ("web" or "phone"), playing the
// driver's script (the desktop renderer's screenshots of the same moments, the state after the same
// taps); `language` through the environment, as a desktop reads it. Answers the driver's output.
export function DesktopRun(script, dataDir, language, layout = 'web') {
  const file = join(dataDir, 'script.txt');
  writeFileSync(file, script);
  const env = {...process.env, LANG: language === 'ja' ? 'ja_JP.UTF-8' : 'en_US.UTF-8', LC_ALL: '', LANGUAGE: '',
               SDL_AUDIODRIVER: 'dummy'};
  const run = spawnSync(DESKTOP_GAME, ['--headless', '--layout', layout, '--size', `${WIDTH}x${HEIGHT}`, '--data-dir',
                                       join(dataDir, 'data'), '--script', file], {env, encoding: 'utf8', timeout: 120000});
  if (run.status !== 0) throw new Error(`the desktop game failed (${run.status}):\n${run.stdout}\n${run.stderr}`);
  return run.stdout;
}

// How far two PNGs of the same size differ, measured in a page: the mean difference per channel
// (0..255) and the share of pixels where some channel differs by more than `far`.
export async function Compare(page, fileA, fileB, far = 64) {
  const a = readFileSync(fileA).toString('base64'), b = readFileSync(fileB).toString('base64');
  return page.evaluate(async (a, b, far) => {
    const load = async data => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const ctx = c.getContext('2d');
      ctx.drawImage(img, 0, 0);
      return ctx.getImageData(0, 0, c.width, c.height);
    };
    const [x, y] = [await load(a), await load(b)];
    if (x.width !== y.width || x.height !== y.height)
      return {sameSize: false, mean: 255, farShare: 1, size: [x.width, x.height, y.width, y.height]};
    let sum = 0, farCount = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      let most = 0;
      for (let k = 0; k < 3; k++) {
        const d = Math.abs(x.data[i + k] - y.data[i + k]);
        sum += d;
        most = Math.max(most, d);
      }
      if (most > far) farCount++;
    }
    const pixels = x.width * x.height;
    return {sameSize: true, mean: sum / (pixels * 3), farShare: farCount / pixels};
  }, a, b, far);
}
