// The page's pictures beside the desktop renderer's, in both languages and in the web layout on a
// landscape page: the title, the app-version box, the quit dialog, the door face and the hint window,
// reached the same way in both (the desktop by the driver's script in --layout web, the page by the
// browser's pointer and keys), at the same size. Antialiasing and the text
// rasteriser differ (Chromium's against Pango and Cairo), so they are compared within a tolerance:
// the mean difference per channel and the share of pixels that differ much. A picture left out, a
// misplaced text or a wrong layout breaks either by far.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {copyFileSync, existsSync, mkdirSync} from 'node:fs';
import {join} from 'node:path';

import {Compare, DESKTOP_GAME, DesktopRun, Launch, Missing, OpenGame, Serve, TempDir} from './harness.mjs';

const missing = Missing() || (existsSync(DESKTOP_GAME) ? '' : `no desktop game at ${DESKTOP_GAME}`);
const STAGE = 'Canvas/Stage/';
// Over the whole 1280 x 720 frame (the stage takes its middle 405 x 720, the sides are black in
// both): the mean difference per channel (of 255), and the share of pixels some channel of which is
// off by more than 64. What text drawn by two rasterisers and two antialiasers leaves is about half
// of these.
const MEAN_TOLERANCE = 2.5;
const FAR_TOLERANCE = 0.015;
const SHOTS = ['title', 'app', 'dialog', 'door', 'hint'];

// The desktop's way through the same moments.
function Script(language, dir) {
  const shot = name => `shot ${join(dir, `desktop-${name}.png`)}`;
  return [
    'wait 1',
    ...(language === 'en' ? ['tap Canvas/Stage/PolicyBox/Window/AcceptButton', 'wait 0.6'] : []),
    'wait 1', shot('title'),
    'tap Canvas/Stage/WebUI/AppButton', 'wait 0.8', shot('app'),
    'tap Canvas/Stage/AppAlertBox/Window/CloseButton', 'wait 0.8',
    'key back', 'wait 0.8', shot('dialog'),
    'key back', 'wait 0.8',
    'tap Canvas/Stage/New', 'wait 3',
    'tap Canvas/Stage/Tutorial/Close', 'wait 1.5', shot('door'),
    'tap Canvas/Stage/TopBar/HintButtonPlace/HintButton', 'wait 0.6',
    'tap Canvas/Stage/DialogBox/Window/Web/Choice1', 'wait 1.5', shot('hint'),
    'quit', '',
  ].join('\n');
}

describe('the page looks as the desktop draws it', {skip: missing || false}, () => {
  let server, browser;
  before(async () => {
    server = await Serve();
    browser = await Launch();
  });
  after(async () => {
    await browser?.close();
    server?.stop();
  });

  for (const language of ['en', 'ja']) {
    test(`title, dialog, door and hint in ${language === 'en' ? 'English' : 'Japanese'}`, async () => {
      const dir = TempDir();
      try {
        DesktopRun(Script(language, dir.path), dir.path, language);
        const game = await OpenGame(browser, server.url, language);
        const shot = name => game.Shot(join(dir.path, `web-${name}.png`));
        if (language === 'en') {
          await game.Until(() => game.Shown(STAGE + 'PolicyBox/Window/AcceptButton'), 10, 'the consent box');
          await game.Wait(0.6);
          await game.Tap(STAGE + 'PolicyBox/Window/AcceptButton');
          await game.Until(async () => !(await game.Shown(STAGE + 'PolicyBox')), 5, 'the consent box to close');
        }
        await game.Wait(1);
        await shot('title');
        await game.Tap(STAGE + 'WebUI/AppButton');
        await game.Until(() => game.Shown(STAGE + 'AppAlertBox/Window/CloseButton'), 5, 'the app-version box');
        await game.Wait(0.8);
        await shot('app');
        await game.Tap(STAGE + 'AppAlertBox/Window/CloseButton');
        await game.Until(async () => !(await game.Shown(STAGE + 'AppAlertBox')), 5, 'the app-version box to close');
        await game.Wait(0.3);
        await game.page.keyboard.press('Escape');
        await game.Until(() => game.Shown(STAGE + 'DialogBox/Window'), 5, 'the quit dialog');
        await game.Wait(0.8);
        await shot('dialog');
        await game.page.keyboard.press('Escape');
        await game.Until(async () => !(await game.Shown(STAGE + 'DialogBox')), 5, 'the dialog to close');
        await game.Tap(STAGE + 'New');
        await game.Until(() => game.Shown(STAGE + 'Tutorial/Close'), 15, 'the tutorial');
        await game.Wait(0.5);
        await game.Tap(STAGE + 'Tutorial/Close');
        await game.Wait(1.5);
        await shot('door');
        await game.Tap(STAGE + 'TopBar/HintButtonPlace/HintButton');
        await game.Until(() => game.Shown(STAGE + 'DialogBox/Window/Web/Choice1'), 5, 'the hint question');
        await game.Wait(0.6);
        // On the web "Yes" grants the hint at once and starts the cool-down.
        await game.Tap(STAGE + 'DialogBox/Window/Web/Choice1');
        await game.Until(() => game.Shown(STAGE + 'WebHint/Window'), 5, 'the hint window');
        await game.Wait(1.5);
        await shot('hint');
        assert.deepEqual(game.errors, []);

        const keep = process.env.KARV_WEB_SHOTS;
        if (keep) mkdirSync(keep, {recursive: true});
        for (const name of SHOTS) {
          const web = join(dir.path, `web-${name}.png`), desktop = join(dir.path, `desktop-${name}.png`);
          if (keep) {
            copyFileSync(web, join(keep, `${language}-${name}-web.png`));
            copyFileSync(desktop, join(keep, `${language}-${name}-desktop.png`));
          }
          const d = await Compare(game.page, web, desktop);
          console.log(`${language} ${name}: mean ${d.mean.toFixed(2)}, far ${(100 * d.farShare).toFixed(2)}%`);
          assert.ok(d.sameSize, `${name}: the sizes differ ${d.size}`);
          assert.ok(d.mean <= MEAN_TOLERANCE && d.farShare <= FAR_TOLERANCE,
                    `${language} ${name} differs from the desktop's: mean ${d.mean.toFixed(2)} (at most ${MEAN_TOLERANCE}), ` +
                    `${(100 * d.farShare).toFixed(2)}% far off (at most ${100 * FAR_TOLERANCE}%)`);
        }
        await game.Close();
      } finally {
        dir.remove();
      }
    });
  }
});

if (missing) console.log(`screenshot comparison skipped: ${missing}`);
