// The browser build's benchmarks, in Debian's headless Chromium: from the page's navigation to the
// first frame of the title drawn whole (every picture decoded), the built folder's size compressed
// with gzip (what a static host sends), and a redraw of the door face on a 720 x 1280 canvas.
// Prints medians; `node bench/web/bench.mjs [ROUNDS]`.
import {readdirSync, readFileSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';

import {Launch, Missing, OpenGame, SITE, Serve} from '../../browser/tests/harness.mjs';

const rounds = Number(process.argv[2] || 9);
const missing = Missing();
if (missing) {
  console.log(`web benchmarks skipped: ${missing}`);
  process.exit(0);
}
const median = values => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

let gzipBytes = 0, rawBytes = 0;
for (const name of readdirSync(SITE)) {
  const data = readFileSync(join(SITE, name));
  rawBytes += data.length;
  gzipBytes += gzipSync(data, {level: 9}).length;
}
console.log(`web_site_size_gzip ${(gzipBytes / 1048576).toFixed(2)} MiB (${(rawBytes / 1048576).toFixed(2)} MiB raw; target at most 8 MiB)`);

const server = await Serve();
const browser = await Launch();
try {
  const first = [], whole = [];
  for (let i = 0; i < rounds; i++) {
    const game = await OpenGame(browser, server.url, 'ja');
    await game.page.waitForFunction(() => window.karvGame.firstWholeMs >= 0, {timeout: 20000});
    const t = await game.page.evaluate(() => [window.karvGame.firstDrawMs, window.karvGame.firstWholeMs]);
    first.push(t[0]);
    whole.push(t[1]);
    await game.Close();
  }
  console.log(`web_load_to_first_frame_median ${median(first).toFixed(0)} ms`);
  console.log(`web_load_to_title_drawn_whole_median ${median(whole).toFixed(0)} ms (target at most 1000 ms)`);

  // The door face, drawn again and again at 720 x 1280; each redraw is read back, so that the
  // browser's own drawing of it is in the time, not only the commands.
  const game = await OpenGame(browser, server.url, 'ja');
  await game.page.setViewport({width: 720, height: 1280, deviceScaleFactor: 1});
  await game.Until(() => game.Shown('Canvas/Stage/New'), 10, 'the title');
  await game.Wait(1);
  await game.Tap('Canvas/Stage/New');
  await game.Until(() => game.Shown('Canvas/Stage/Tutorial/Close'), 15, 'the tutorial');
  await game.Wait(0.5);
  await game.Tap('Canvas/Stage/Tutorial/Close');
  await game.Wait(1.5);
  await game.page.waitForFunction(() => KarvWeb.pending === 0, {timeout: 20000});
  const times = await game.page.evaluate(n => {
    const c = document.getElementById('canvas'), ctx = c.getContext('2d');
    const out = [];
    for (let i = 0; i < n; i++) {
      const t0 = performance.now();
      Module._karv_render_now();
      ctx.getImageData(0, 0, 1, 1);
      out.push(performance.now() - t0);
    }
    return [out, c.width, c.height];
  }, 60);
  console.log(`web_face_redraw_${times[1]}x${times[2]}_median ${median(times[0]).toFixed(2)} ms (target at most 8 ms)`);
  await game.Close();
} finally {
  await browser.close();
  server.stop();
}
