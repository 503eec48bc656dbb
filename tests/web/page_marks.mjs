// SPDX-License-Identifier: MIT
// The page's marks beside the desktop's, on the board of the window test
// that shot them (A face-up, B, E and J face-down): A selected with
// 選択を枠で示す on, then with the keyboard cursor on B as well, then with
// the hint's disc on a landing cell too. Outside the
// cells' letters, every pixel of the board must be the desktop's but on the
// edges of the landing rings: the desktop's stroker lays a ring's edges on
// curves that approximate the circle, the page on the circle itself, so a
// pixel whose centre lies within a pixel of an edge may fall either way.
//
//   node page_marks.mjs SITE_DIR DESKTOP_FRAMED_PNG DESKTOP_CURSOR_PNG DESKTOP_HINT_PNG
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {check, launch, openGame, serve} from './lib.mjs';
import {CTL, MARK, MARKS, boxes, menuItem, waitIdle, withPixels} from './page.mjs';
import {clickCell, crlf, freshBlock, importSet} from './records.mjs';

const [site, framedPng, cursorPng, hintPng] = process.argv.slice(2);
const server = await serve(site);
const browser = await launch();
const scratch = mkdtempSync(join(tmpdir(), 'veltrix-marks-'));

// Board pixels that differ, the letters' boxes left out.
// The edges of the landing rings and of the hint's disc, in pixels of the
// board's 64-pixel cells.
const edgesOf = rings => rings.flatMap(({radius, pen}) => [radius - pen / 2, radius + pen / 2]);
const ringEdges = edgesOf([MARKS.landingLight, MARKS.landingDark]);
const discEdges = edgesOf([MARKS.hintEdge]);

// rings: the circles drawn, each its middle and edges.
function compareBoard(desktopPng, pageShot, letters, board, rings) {
  return withPixels(browser, [readFileSync(desktopPng).toString('base64'), pageShot], ([d, p], letters, board, rings) => {
    const menu = d.height - p.height;  // the desktop's grab has its menu bar
    const onEdge = (x, y) => rings.some(({cx, cy, edges}) => {
      const r = Math.hypot(x + 0.5 - cx, y + 0.5 - cy);
      return edges.some(edge => Math.abs(r - edge) < 1);
    });
    let compared = 0, differ = 0, edges = 0;
    const first = [];
    for (let y = board.top; y < board.top + board.height; ++y)
      for (let x = board.left; x < board.left + board.width; ++x) {
        if (letters.some(c => x >= c.left && x < c.left + c.width && y >= c.top && y < c.top + c.height)) continue;
        const a = 4 * ((y + menu) * d.width + x), b = 4 * (y * p.width + x);
        ++compared;
        if (d.data[a] !== p.data[b] || d.data[a + 1] !== p.data[b + 1] || d.data[a + 2] !== p.data[b + 2]) {
          if (onEdge(x, y)) { ++edges; continue; }
          ++differ;
          if (first.length < 6) first.push(`${x},${y}`);
        }
      }
    return {compared, differ, edges, first};
  }, letters, board, rings);
}

try {
  const page = await browser.newPage();
  await openGame(page, server.url);
  await page.evaluate(() => localStorage.clear());
  await importSet(page, scratch, {
    'MENsample.txt': crlf(['1', '1', '2,1,0,0', '1,0,0,0', '0,1,0,0', '0,0,0,0']),
    'BESTsample.txt': crlf(['1', '99,99']),
    'DATAsample.txt': crlf(['0', ...freshBlock()]),
  });
  await page.waitForNavigation({timeout: 10000});
  await openGame(page, server.url);

  const controls = await boxes(page);
  const letters = controls.filter(c => c.id.startsWith(CTL.Label2 + '/'));
  const cells = controls.filter(c => c.id.startsWith(CTL.Image1 + '/'));
  const board = {left: Math.min(...cells.map(c => c.left)), top: Math.min(...cells.map(c => c.top))};
  board.width = Math.max(...cells.map(c => c.left + c.width)) - board.left;
  board.height = Math.max(...cells.map(c => c.top + c.height)) - board.top;
  const shoot = async () => (await page.$('.client')).screenshot({encoding: 'base64'});

  await clickCell(page, 'A');
  await waitIdle(page);
  await menuItem(page, 'メニューオプション', 'メニュー枠表示');
  await waitIdle(page);
  const circles = (marks, bit, edges) => marks.map((m, i) => [m, i]).filter(([m]) => m & bit)
      .map(([, i]) => cells.find(c => c.id === `${CTL.Image1}/${i}`))
      .map(c => ({cx: c.left + c.width / 2, cy: c.top + c.height / 2, edges}));
  const cases = [['the frame and the ring', framedPng], ['the cursor too', cursorPng], ["the hint's disc too", hintPng]];
  for (const [what, png] of cases) {
    if (png === cursorPng) {
      for (const k of ['Backspace', 'ArrowRight', 'ArrowRight']) { await page.keyboard.press(k); await waitIdle(page); }
      await clickCell(page, 'A');
      await waitIdle(page);
    }
    if (png === hintPng) {
      await page.keyboard.down('Control');
      await page.keyboard.press('h');
      await page.keyboard.up('Control');
      await waitIdle(page);
    }
    const marks = await page.$$eval(`.client [data-ctl="${CTL.Image1}"]`, es => es.map(e => Number(e.dataset.marks)));
    check(circles(marks, MARK.landing, []).length === 2, 'A has its two landing cells, C and I');
    // Under the hint's disc a landing ring is hidden: there only the disc's
    // edges may fall either way.
    const landing = circles(marks.map(m => (m & MARK.hint ? 0 : m)), MARK.landing, ringEdges);
    const discs = circles(marks, MARK.hint, discEdges);
    const hinted = marks.flatMap((m, i) => (m & MARK.hint ? ['ABCDEFGHIJKLMNOP'[i]] : [])).join('');
    check(hinted === (png === hintPng ? 'I' : ''), `the hint's disc is on ${hinted || 'no cell'}`);
    const r = await compareBoard(png, await shoot(), letters, board, [...landing, ...discs]);
    check(r.compared > 50000 && r.differ === 0 && r.edges < 64,
          `${what}: the board is the desktop's pixel for pixel outside the letters and the rings' edges ` +
          `(${r.differ} of ${r.compared} differ${r.first.length ? ': ' + r.first.join(' ') : ''}; ` +
          `${r.edges} on the rings' edges)`);
  }
} finally {
  await browser.close();
  server.close();
  rmSync(scratch, {recursive: true, force: true});
}
