// The page's text layout (browser/js/pre.js) in the browser itself: the rich-text markup the engine
// hands over, lines broken at the width by the Japanese rules the desktop's layout follows (no line
// starts with a closing mark or a small kana, none ends with an opening bracket), words wrapped at
// spaces and broken anywhere when longer than the line, and line starts counted in characters.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';

import {Launch, Missing, OpenGame, Serve} from './harness.mjs';

const missing = Missing();

describe('texts laid out by the canvas', {skip: missing || false}, () => {
  let server, browser, game;
  before(async () => {
    server = await Serve();
    browser = await Launch();
    game = await OpenGame(browser, server.url, 'ja');
  });
  after(async () => {
    await game?.Close();
    await browser?.close();
    server?.stop();
  });

  // The lines of `markup` at `width` pixels (font 20 px): each line's text and first character.
  const Lines = (markup, width) => game.page.evaluate((m, w) => {
    const layout = KarvWeb.Layout(m, 20, w, 0, false, 1);
    return {starts: layout.starts, lines: layout.lines.map(l => l.runs.map(r => r.text).join('')), width: layout.width,
            runs: layout.lines.flatMap(l => l.runs.map(r => ({text: r.text, font: r.font, colour: r.colour})))};
  }, markup, width);
  const charWidth = (ch, px = 20) => game.page.evaluate((c, p) => KarvWeb.Width(KarvWeb.Font({size: 0}, p, false), c), ch, px);

  test('Japanese lines never start with a closing mark or an iteration mark, nor end with an opening bracket', async () => {
    const w = await charWidth('あ');
    const cases = [
      // text, characters that fit on a line, what no line may start with / end with
      {text: 'ドアの向こうの白い部屋に何か落ちている。', fit: 19},  // the full stop would start line 2
      {text: 'ヒントを見ますか？はい、見ます。', fit: 9},
      {text: '次は人々の部屋', fit: 4},  // 々 may not start a line
      {text: 'abcdefghij。', fit: 3},  // a word broken anywhere still keeps the full stop
      {text: 'つぎは「あかいへや」です', fit: 3},  // 「 may not end a line
    ];
    const NO_START = '、。，．・：；？！）」』々…';
    for (const c of cases) {
      const {lines} = await Lines(c.text, w * c.fit + 0.5);
      assert.equal(lines.join(''), c.text, 'nothing is lost or repeated');
      assert.ok(lines.length > 1, `${c.text} wraps`);
      for (let i = 1; i < lines.length; i++)
        assert.ok(!NO_START.includes(lines[i][0]), `line ${i + 1} of ${c.text} starts with ${lines[i][0]}: ${lines}`);
      for (const line of lines.slice(0, -1))
        assert.ok(!'「（『'.includes(line[line.length - 1]), `a line of ${c.text} ends with an opening bracket: ${lines}`);
    }
  });

  test('English wraps at spaces; a word longer than the line breaks anywhere; a line end is kept', async () => {
    const w = await charWidth('m');
    const text = 'Tap whatever looks interesting, then turn with the arrows.';
    let {lines, starts} = await Lines(text, w * 12);
    assert.ok(lines.length > 1, 'the sentence wraps');
    assert.equal(lines.map(l => l.trim()).join(' '), text, 'it breaks at spaces only, and loses nothing');
    assert.ok(lines.every(l => !l.startsWith(' ')), 'no line starts with the space it broke at');
    const measured = await game.page.evaluate(ls => ls.map(l => KarvWeb.Scratch().measureText(l.trim()).width), lines);
    assert.ok(measured.every(m => m <= w * 12 + 1), `every line fits: ${measured}`);
    ({lines} = await Lines('x'.repeat(40), w * 10));
    assert.ok(lines.length >= 3 && lines.join('') === 'x'.repeat(40), `the long word is broken: ${lines}`);
    ({lines, starts} = await Lines('一行目\n二行目', 1000));
    assert.deepEqual(lines, ['一行目', '二行目']);
    assert.deepEqual(starts, [0, 4], 'line starts count characters, the line end among them');
    ({starts} = await Lines('😀&lt;b&gt;\nA', 1000));
    assert.deepEqual(starts, [0, 5], 'a character outside the basic plane and an entity each count once');
  });

  test('the rich-text markup becomes runs of their own font and colour', async () => {
    const {runs} = await Lines('<b>強</b><i>斜</i><span size="30720">大</span><span foreground="#ff0000">赤</span>並', 1000);
    assert.deepEqual(runs.map(r => r.text), ['強', '斜', '大', '赤', '並']);
    assert.match(runs[0].font, /^bold 20\.000px/);
    assert.match(runs[1].font, /^italic 20\.000px/);
    assert.match(runs[2].font, /^30\.000px/);
    assert.equal(runs[3].colour, '#ff0000');
    assert.equal(runs[4].colour, null);
  });
});

if (missing) console.log(`text layout tests skipped: ${missing}`);
