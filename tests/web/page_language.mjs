// SPDX-License-Identifier: MIT
// The page in English: a first visit from an English browser meets the
// guide "How to play" and closes it with Escape, never to see it again by
// itself; stage 1 is solved and a refusal read in English, with the records
// stored as a Japanese page stores them; 言語 / Language switches at once
// to Japanese and <html lang> follows; no Japanese character shows in
// English but the language item's caption.
//
//   node page_language.mjs SITE_DIR
import {check, launch, openGame, serve} from './lib.mjs';
import {CTL, cellCentre, closeBox, menuItem, openBox, textOf, waitIdle} from './page.mjs';
import {stored} from './records.mjs';

const site = process.argv[2];
const server = await serve(site);
const japanese = /[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]/;

// Stage 1 of the shipped library: K over J onto I. First a landing cell
// that is none (a refusal), then the jump.
async function playStageOne(page) {
  const k = await cellCentre(page, 'K');
  await page.mouse.click(k.x, k.y);
  await waitIdle(page);
  const a = await cellCentre(page, 'A');
  await page.mouse.click(a.x, a.y);
  await page.waitForSelector('.modal .message', {timeout: 10000});
  const refusal = await page.$eval('.modal .message', e => e.textContent);
  await closeBox(page);
  await waitIdle(page);
  await page.mouse.click(k.x, k.y);
  await waitIdle(page);
  const i = await cellCentre(page, 'I');
  await page.mouse.click(i.x, i.y);
  await waitIdle(page);
  return refusal;
}

const records = {};
for (const language of ['en-US', 'ja-JP']) {
  const browser = await launch({language});
  try {
    const page = await browser.newPage();
    await openGame(page, server.url, {guide: true});
    if (language === 'en-US') {
      check(await page.evaluate(() => document.documentElement.lang) === 'en', 'an English browser gets <html lang="en">');
      await page.waitForSelector('.modal .caption span', {timeout: 10000});
      check(await page.$eval('.modal .caption span', e => e.textContent) === 'How to play',
            'a first visit opens the guide "How to play"');
      const guide = await openBox(page);
      check(guide.includes('Goal') && guide.includes('Frame the Selection') && !japanese.test(guide),
            `the guide in English: ${guide.slice(0, 60)}…`);
      await page.keyboard.press('Escape');
      check(await openBox(page) === null, 'Escape closes the guide');
      await page.reload();
      await openGame(page, server.url, {guide: true});
      await waitIdle(page);
      check(await openBox(page) === null, 'after a reload the guide does not open by itself again');

      const shown = await page.$eval('body', b => b.innerText.replace(/言語 \/ Language/g, ''));
      check(!japanese.test(shown), `no Japanese character on the English page: ${shown.match(japanese)}`);
      check(await textOf(page, CTL.Label3) === 'Stage' && await textOf(page, CTL.Label18) === 'Undo',
            'the labels in English');
      const refusal = await playStageOne(page);
      check(refusal === 'This piece cannot land there.\n\nIt must jump over other pieces.', `the refusal in English: ${refusal}`);
      check(await textOf(page, CTL.Label22) === 'Solved! Well done!', 'the solve in English');
      records.en = await stored(page);

      await menuItem(page, 'メニューオプション', 'メニュー言語');
      await waitIdle(page);
      check(await page.evaluate(() => document.documentElement.lang) === 'ja', 'the language item turns <html lang> to ja');
      const again = [await textOf(page, CTL.Label3), await textOf(page, CTL.Label18), await textOf(page, CTL.Label22)];
      check(again.join('|') === '第|１手戻し|クリア　おめでとう！', `everything on the window in Japanese at once: ${again}`);
      check(await page.$eval('.menu[data-name="メニューパズル"] .menu-title', e => e.textContent) === 'パズル',
            'the menus in Japanese');
      check(await page.evaluate(() => localStorage.getItem('veltrix.Language')) === 'ja', 'the choice is kept');
    } else {
      await page.waitForSelector('.modal', {timeout: 10000});
      const guide = await openBox(page);
      check(guide !== null && guide.includes('遊び方'), 'a Japanese first visit opens 遊び方');
      await page.keyboard.press('Enter');
      check(await openBox(page) === null, 'Return closes the guide');
      await playStageOne(page);
      records.ja = await stored(page);
    }
  } finally {
    await browser.close();
  }
}
check(records.en.join('') === records.ja.join(''), 'the records stored in English are those stored in Japanese, byte for byte');
server.close();
