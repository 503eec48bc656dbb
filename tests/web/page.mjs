// SPDX-License-Identifier: MIT
// Reading and driving the game's page in the browser tests.
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {fail} from './lib.mjs';

// What the page and the game agree on, as the build wrote it from the C++
// (CTL, MARK, BOARD_KEYS, …): the site every test is given first.
export const contract = await import(pathToFileURL(join(process.argv[2], 'contract.js')).href);
export const {BOARD_KEYS, CTL, MARK, MARKS} = contract;

const selector = (ctl, index = 0) => `.client [data-ctl="${ctl}"][data-index="${index}"]`;

// The text a control shows, trimmed; null while it is hidden.
export async function textOf(page, ctl, index = 0) {
  return page.$eval(selector(ctl, index), e => (e.hidden ? null : e.textContent.trim()));
}

export async function waitIdle(page) {
  await page.waitForFunction(() => !VX.busy, {timeout: 10000});
}

// The middle of a cell's picture, in page pixels.
export async function cellCentre(page, letter) {
  const box = await (await page.$(selector(CTL.Image1, letter.charCodeAt(0) - 65))).boundingBox();
  return {x: box.x + box.width / 2, y: box.y + box.height / 2};
}

export async function menuItem(page, menu, item) {
  await page.click(`.menu[data-name="${menu}"] .menu-title`);
  await page.click(`.menu[data-name="${menu}"] .menu-item[data-name="${item}"]`);
}

// The box of the message or dialog that is open, or null.
export async function openBox(page) {
  return page.$eval('body', () => {
    const box = document.querySelector('.modal');
    return box ? box.textContent : null;
  });
}

export async function closeBox(page) {
  await page.waitForSelector('.modal .push', {timeout: 10000});
  await page.click('.modal .push');
}

// Every control of the client area: where it lies (client pixels), what
// it is, whether it shows, and its ground.
export async function boxes(page) {
  return page.$$eval('.client > :not(.board), .client .gridcell > *', elements => elements.map(e => ({
    id: e.dataset.ctl + '/' + e.dataset.index,
    kind: e.classList.contains('picture') ? 'picture' : e.classList.contains('button-label') ? 'button' : 'text',
    left: e.offsetLeft, top: e.offsetTop, width: e.offsetWidth, height: e.offsetHeight,
    shown: !e.hidden, text: e.textContent,
  })));
}

// Runs compare([a, b], ...args) in a blank page of the browser over the
// pixels of two PNG files given in base64 (ImageData, as stored: no gamma or
// colour profile applied, for the X shot has gAMA).
export async function withPixels(browser, pngs, compare, ...args) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (pngs, source, args) => {
      const load = async b64 => {
        const bytes = Uint8Array.from(atob(b64), c => c.charCodeAt(0));
        return createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                 {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
      };
      const pixels = img => {
        const c = document.createElement('canvas');
        c.width = img.width; c.height = img.height;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        return g.getImageData(0, 0, img.width, img.height);
      };
      const images = [];
      for (const b64 of pngs) images.push(pixels(await load(b64)));
      return new Function('return ' + source)()(images, ...args);
    }, pngs, compare.toString(), args);
  } finally {
    await page.close();
  }
}

// Compares the page's client area with the desktop's start-up window (its
// menu bar above), in a blank page of the browser: pictures and ground
// must be the same pixels; a text's ink (its pixels off the ground) is
// measured by how far its bounding box lies from the desktop's.
export async function compareImages(browser, desktopB64, pageB64, controls) {
  return withPixels(browser, [desktopB64, pageB64], ([d, p], controls) => {
      const menu = d.height - p.height;  // the desktop shot has its menu bar
      if (d.width !== p.width || menu < 0) return {size: `${d.width}x${d.height} vs ${p.width}x${p.height}`};
      const at = (img, x, y, dy) => 4 * ((y + dy) * img.width + x);
      const same = (x, y) => {
        const a = at(d, x, y, menu), b = at(p, x, y, 0);
        return d.data[a] === p.data[b] && d.data[a + 1] === p.data[b + 1] && d.data[a + 2] === p.data[b + 2];
      };
      const inside = (c, x, y) => x >= c.left && x < c.left + c.width && y >= c.top && y < c.top + c.height;
      const shown = controls.filter(c => c.shown);
      const texts = shown.filter(c => c.kind !== 'picture' && c.text.length);
      const pictures = shown.filter(c => c.kind === 'picture');

      let pictureDiffs = 0, groundDiffs = 0, groundPixels = 0;
      const firstDiffs = [];
      for (let y = 0; y < p.height; ++y) {
        for (let x = 0; x < p.width; ++x) {
          if (texts.some(c => inside(c, x, y))) continue;  // a letter over a cell is text
          const ok = same(x, y);
          if (pictures.some(c => inside(c, x, y))) { if (!ok) { ++pictureDiffs; if (firstDiffs.length < 8) firstDiffs.push([x, y, ...d.data.slice(at(d, x, y, menu), at(d, x, y, menu) + 3), ...p.data.slice(at(p, x, y, 0), at(p, x, y, 0) + 3)].join(',')); } }
          else { ++groundPixels; if (!ok) ++groundDiffs; }
        }
      }
      // Ink: pixels far from the box's ground, the ground read at its corner
      // on the page.
      const ink = (img, c, dy) => {
        const g = at(p, c.left + 1, c.top + 1, 0);
        const ground = [p.data[g], p.data[g + 1], p.data[g + 2]];
        let x0 = 1e9, y0 = 1e9, x1 = -1, y1 = -1;
        const edge = c.kind === 'button' ? 1 : 0;  // the frame is no ink
        for (let y = c.top + edge; y < c.top + c.height - edge; ++y)
          for (let x = c.left + edge; x < c.left + c.width - edge; ++x) {
            const i = at(img, x, y, dy);
            const off = Math.abs(img.data[i] - ground[0]) + Math.abs(img.data[i + 1] - ground[1]) +
                        Math.abs(img.data[i + 2] - ground[2]);
            if (off > 192) { x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y); }
          }
        return x1 < 0 ? null : [x0, y0, x1, y1];
      };
      const textResults = texts.map(c => {
        const a = ink(d, c, menu), b = ink(p, c, 0);
        const offBy = a && b ? Math.max(...a.map((v, k) => Math.abs(v - b[k]))) : 999;
        return {id: c.id, text: c.text, desktop: a, page: b, offBy};
      });
      return {size: 'same', pictures: pictures.length, pictureDiffs, firstDiffs, groundDiffs, groundPixels, texts: textResults};
  }, controls);
}

export {fail};
