// SPDX-License-Identifier: MIT
// The window on a phone: in Chromium's phone emulation (a mobile viewport,
// touch) held upright and sideways, and on a desktop, every control of the
// window and of a box open over it lies inside what is visible, nothing
// scrolls, stage 1 is solved by taps and a box's OK is tapped.
//
//   node page_phone.mjs SITE_DIR [SHOTS_DIR]
import {join} from 'node:path';
import {check, launch, openGame, serve} from './lib.mjs';
import {CTL, textOf, waitIdle} from './page.mjs';

const [site, shots] = process.argv.slice(2);
const server = await serve(site);
const browser = await launch();

const screens = [
  {name: 'phone upright', width: 390, height: 844, mobile: true},
  {name: 'small phone', width: 360, height: 640, mobile: true},
  {name: 'smallest', width: 320, height: 480, mobile: true},
  {name: 'phone sideways', width: 844, height: 390, mobile: true},
  {name: 'desktop', width: 1280, height: 720, mobile: false},
];

// Every shown element of the window (menus closed, boxes open) that lies
// outside the visible area, and whether the page scrolls.
const outside = page => page.evaluate(() => {
  const view = window.visualViewport;
  const W = Math.min(view.width, document.documentElement.clientWidth);
  const H = Math.min(view.height, document.documentElement.clientHeight);
  const out = [];
  for (const e of document.querySelectorAll('#window *')) {
    if (e.closest('.menu-items')) continue;  // a closed menu's items
    const r = e.getBoundingClientRect();
    if (!r.width || !r.height || !e.getClientRects().length) continue;
    if (r.left < -0.5 || r.top < -0.5 || r.right > W + 0.5 || r.bottom > H + 0.5)
      out.push(`${e.className || e.tagName} ${e.dataset.ctl ?? ''}/${e.dataset.index ?? ''} ` +
               `${[r.left, r.top, r.right, r.bottom].map(v => v.toFixed(1)).join(',')}`);
  }
  const s = document.scrollingElement;
  return {out, scrolls: s.scrollWidth > s.clientWidth || s.scrollHeight > s.clientHeight,
          size: `${W.toFixed(0)}x${H.toFixed(0)}`};
});
const centre = async (page, selector) => {
  const r = await page.$eval(selector, e => { const b = e.getBoundingClientRect(); return [b.x + b.width / 2, b.y + b.height / 2]; });
  return {x: r[0], y: r[1]};
};
const tap = async (page, selector, mobile) => {
  const {x, y} = await centre(page, selector);
  if (mobile) await page.touchscreen.tap(x, y); else await page.mouse.click(x, y);
};

try {
  for (const screen of screens) {
    const page = await browser.newPage();
    await page.setViewport({width: screen.width, height: screen.height, isMobile: screen.mobile,
                            hasTouch: screen.mobile, deviceScaleFactor: screen.mobile ? 3 : 1});
    await openGame(page, server.url);
    const start = await outside(page);
    check(!start.out.length && !start.scrolls,
          `${screen.name} ${screen.width}x${screen.height}: the whole window is visible (${start.size}) ` +
          `${start.out.join('; ')}`);
    if (shots) await page.screenshot({path: join(shots, `phone-${screen.width}x${screen.height}.png`)});

    // Stage 1 by taps: K over J onto I.
    for (const cell of ['K', 'I']) {
      await tap(page, `.client [data-ctl="${CTL.Image1}"][data-index="${cell.charCodeAt(0) - 65}"]`, screen.mobile);
      await waitIdle(page);
    }
    check(await textOf(page, CTL.Label22) === 'クリア　おめでとう！', `${screen.name}: stage 1 is solved by taps`);

    // The rules box, open over the window: all of it visible, its OK tapped.
    await tap(page, '.menu[data-name="メニューヘルプ"] .menu-title', screen.mobile);
    await tap(page, '.menu-item[data-name="メニュールール"]', screen.mobile);
    await page.waitForSelector('.modal', {timeout: 15000});
    const box = await outside(page);
    if (shots) await page.screenshot({path: join(shots, `phone-${screen.width}x${screen.height}-rules.png`)});
    check(!box.out.length && !box.scrolls, `${screen.name}: the rules box is visible whole ${box.out.join('; ')}`);
    await tap(page, '.modal .dialog .push', screen.mobile);
    await page.waitForFunction(() => !document.querySelector('.modal'), {timeout: 15000});
    await waitIdle(page);
    check((await outside(page)).out.length === 0, `${screen.name}: its OK, tapped, closes it`);
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
