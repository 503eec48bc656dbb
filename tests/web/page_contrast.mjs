// SPDX-License-Identifier: MIT
// 文字をはっきり表示 in the page: with it on, every text of the main window
// (a solved stage: records, move list, result lines) stands 4.5:1 or more
// from its ground, measured on the page's pixels with the WCAG formula,
// normal and under the three colour-vision simulations, its hue within 30
// degrees of the designed one; each letter on its cell likewise against the
// pixels of its box; the option lasts across a reload.
//
//   node page_contrast.mjs SITE_DIR
// VELTRIX_SHOTS=DIR saves the window with the option on as PNG.
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {check, launch, openGame, serve} from './lib.mjs';
import {CTL, menuItem, waitIdle, withPixels} from './page.mjs';
import {clickCell, crlf, freshBlock, importSet} from './records.mjs';

const site = process.argv[2];
const shots = process.env.VELTRIX_SHOTS;
const server = await serve(site);
const browser = await launch();
const scratch = mkdtempSync(join(tmpdir(), 'veltrix-contrast-'));

// Measures each pair of PNGs, a text drawn and without its ink: the ink that
// stands farthest from what lies under it, and its contrast under each vision
// against the ground (the commonest pixel under the text), or for a letter
// (`whole`) against every pixel under it.
function measure(images, visions, whole) {
  const linear = c => (c /= 255) <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  const sims = [null,
    [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413], [-0.011820, 0.042940, 0.968881]],
    [[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216], [-0.003882, -0.048116, 1.051998]],
    [[1.255528, -0.076749, -0.178779], [-0.078411, 0.930809, 0.147602], [0.004733, 0.691367, 0.303900]]];
  const lum = (rgb, v) => {
    let l = rgb.map(linear);
    if (sims[v]) l = sims[v].map(row => Math.min(1, Math.max(0, row[0] * l[0] + row[1] * l[1] + row[2] * l[2])));
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
  };
  const contrast = (a, b, v) => { const x = lum(a, v), y = lum(b, v); return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05); };
  const pixelsOf = img => { const out = []; for (let i = 0; i < img.data.length; i += 4) out.push([img.data[i], img.data[i + 1], img.data[i + 2]]); return out; };
  const hue = ([r, g, b]) => {
    const max = Math.max(r, g, b), min = Math.min(r, g, b), d = max - min;
    if (!d) return {hue: 0, saturation: 0};
    const h = max === r ? ((g - b) / d + 6) % 6 : max === g ? (b - r) / d + 2 : (r - g) / d + 4;
    return {hue: h * 60, saturation: d / max};
  };
  const results = [];
  for (let k = 0; k < images.length; k += 2) {
    const drawn = pixelsOf(images[k]), under = pixelsOf(images[k + 1]);
    let ink = drawn[0], far = 0;
    drawn.forEach((p, i) => { const c = contrast(p, under[i], 0); if (c > far) { far = c; ink = p; } });
    // Against every pixel of what lies under the text.
    const ucount = new Map();
    for (const p of under) ucount.set(p.join(), (ucount.get(p.join()) || 0) + 1);
    const common = [...ucount].sort((a, b) => b[1] - a[1])[0][0].split(',').map(Number);
    const ratios = visions.map(v => whole[k / 2] ? Math.min(...under.map(p => contrast(ink, p, v)))
                                                 : contrast(ink, common, v));
    results.push({ink, ratios, ...hue(ink)});
  }
  return results;
}

try {
  const page = await browser.newPage();
  await openGame(page, server.url);
  await page.evaluate(() => localStorage.clear());
  await importSet(page, scratch, {
    'MENsample.txt': crlf(['1', '3', '2,1,0,0', '0,0,0,0', '0,0,0,0', '0,0,0,0']),
    'BESTsample.txt': crlf(['1', '99,99']),
    'DATAsample.txt': crlf(['0', ...freshBlock()]),
  });
  await page.waitForNavigation({timeout: 10000});
  await openGame(page, server.url);
  await clickCell(page, 'A');
  await clickCell(page, 'C');
  await waitIdle(page);

  const checked = () => page.$eval('.menu-item[data-name="メニュー文字表示"]', e => e.getAttribute('aria-checked'));
  // Each shown text's box: the label drawn, and the same with its text made
  // transparent (what lies under it). Button labels lose their frame line.
  const shoot = async () => {
    // A text without its ink: what lies under it.
    await page.addStyleTag({content: '.no-ink, .no-ink * { color: transparent !important; ' +
                                     '-webkit-text-stroke-color: transparent !important; text-shadow: none !important; }'});
    const boxes = await page.$$eval('.client [data-ctl]', (es, letters) => es
        .filter(e => !e.hidden && e.textContent.trim() && !e.classList.contains('picture') && e.tagName !== 'BUTTON')
        .map(e => {
          const r = e.getBoundingClientRect(), edge = e.dataset.ctl === String(letters) || e.classList.contains('button-label') ? 1 : 0;
          return {ctl: Number(e.dataset.ctl), index: e.dataset.index, x: r.x + edge, y: r.y + edge,
                  width: r.width - 2 * edge, height: r.height - 2 * edge};
        }), CTL.Label2);
    const pngs = [];
    for (const b of boxes) {
      const clip = {x: b.x, y: b.y, width: b.width, height: b.height};
      pngs.push(await page.screenshot({clip, encoding: 'base64'}));
      const control = `.client [data-ctl="${b.ctl}"][data-index="${b.index}"]`;
      await page.$eval(control, e => e.classList.add('no-ink'));
      pngs.push(await page.screenshot({clip, encoding: 'base64'}));
      await page.$eval(control, e => e.classList.remove('no-ink'));
    }
    const measured = await withPixels(browser, pngs, measure, [0, 1, 2, 3], boxes.map(b => b.ctl === CTL.Label2));
    return boxes.map((b, k) => ({...b, ...measured[k]}));
  };

  check(await checked() === 'false', 'the option is off at first');
  const off = await shoot();
  await menuItem(page, 'メニューオプション', 'メニュー文字表示');
  await waitIdle(page);
  check(await checked() === 'true', 'the item is ticked once chosen');
  if (shots) writeFileSync(join(shots, 'page-clear-text-on.png'), await (await page.$('.client')).screenshot());
  const on = await shoot();
  check(on.length === off.length && on.length >= 16 + 15, `every text is measured (${on.length})`);
  const name = t => t.ctl === CTL.Label2 ? `letter ${t.index}` : `control ${t.ctl}/${t.index}`;
  const low = on.filter(t => t.ratios.some(r => r < 4.5));
  for (const t of on) {
    const was = off.find(o => o.ctl === t.ctl && o.index === t.index);
    console.log(`${name(t).padEnd(14)} off ${was.ratios.map(r => r.toFixed(2)).join(' ')}  on ${t.ratios.map(r => r.toFixed(2)).join(' ')}`);
  }
  check(low.length === 0, 'every text and letter stands 4.5:1 from what lies under it, with each vision ' +
        `(below: ${low.map(t => `${name(t)} ${t.ratios.map(r => r.toFixed(2)).join('/')}`).join(', ') || 'none'})`);
  const turned = on.filter(t => {
    const was = off.find(o => o.ctl === t.ctl && o.index === t.index);
    const turn = Math.abs(t.hue - was.hue);
    return was.saturation > 0.2 && Math.min(turn, 360 - turn) > 30;
  });
  check(turned.length === 0, `each text keeps its hue within 30 degrees (turned: ${turned.map(name).join(', ') || 'none'})`);
  check(off.some(t => t.ratios[0] < 3), 'off, the window is as designed (some of its texts stand below 3:1)');

  await page.reload();
  await openGame(page, server.url);
  check(await checked() === 'true', 'the option is still on after a reload');
  const again = await shoot();
  const lowAgain = again.filter(t => t.ratios.some(r => r < 4.5));
  check(lowAgain.length === 0, 'and still draws every text at 4.5:1 or more ' +
        `(below: ${lowAgain.map(t => `${name(t)} ${t.ratios.map(r => r.toFixed(2)).join('/')}`).join(', ') || 'none'})`);
  await menuItem(page, 'メニューオプション', 'メニュー文字表示');
  await waitIdle(page);
  await page.reload();
  await openGame(page, server.url);
  check(await checked() === 'false', 'and off after it is turned off and reloaded');
} finally {
  await browser.close();
  server.close();
  rmSync(scratch, {recursive: true, force: true});
}
