// SPDX-License-Identifier: MIT
// The page by keyboard and screen reader: the tree a screen reader gets
// (DevTools' accessibility tree), Tab in the desktop's order, buttons that
// take their own keys, the menu bar by keys, stage 1 played by keys alone
// with the live region's words, a box that keeps the focus and gives it
// back, the piece-set dialog and the overview by keys, and the editor
// finished by keys; in Japanese and in English.
//
//   node page_a11y.mjs SITE_DIR
// VELTRIX_SHOTS=DIR saves the window with the focus ring shown as PNG.
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {check, fail, launch, openGame, serve} from './lib.mjs';
import {CTL, MARK, cellCentre, textOf, waitIdle} from './page.mjs';

const site = process.argv[2];
const shots = process.env.VELTRIX_SHOTS;
const data = join(fileURLToPath(new URL('.', import.meta.url)), '../../data');
const stageCount = Number(readFileSync(join(data, 'MENsample.txt'), 'latin1').split('\r\n')[0]);
const server = await serve(site);

const ctlName = Object.fromEntries(Object.entries(CTL).map(([name, n]) => [n, name]));

async function press(page, key, ...modifiers) {
  for (const m of modifiers) await page.keyboard.down(m);
  await page.keyboard.press(key);
  for (const m of [...modifiers].reverse()) await page.keyboard.up(m);
  await waitIdle(page);
}
// What has the focus: its control (or role) and the name it is read by.
const focused = page => page.evaluate(ctlName => {
  const e = document.activeElement;
  const what = e.dataset.ctl !== undefined ? ctlName[e.dataset.ctl] : e.getAttribute('role') || e.type || e.tagName;
  const label = e.closest('label');
  return {what, name: e.getAttribute('aria-label') || (label || e).textContent.trim()};
}, ctlName);
// Shift+Tab `back` times, then what each of `count` stops is, Tab by Tab.
async function tabRoad(page, back, count) {
  for (let k = 0; k < back; ++k) await press(page, 'Tab', 'Shift');
  const road = [];
  for (let k = 0; k < count; ++k) {
    if (k) await press(page, 'Tab');
    road.push((await focused(page)).what);
  }
  return road;
}
// Chooses `item` of menu `menu` (their names as read) by keys alone: F10,
// Right to the menu, Down into it and down to the item, Return.
async function menuByKeys(page, menu, item) {
  await press(page, 'F10');
  for (let k = 0; k < 4 && (await focused(page)).name !== menu; ++k) await press(page, 'ArrowRight');
  await press(page, 'ArrowDown');
  for (let k = 0; k < 12 && !(await focused(page)).name.startsWith(item); ++k) await press(page, 'ArrowDown');
  if (!(await focused(page)).name.startsWith(item)) fail(`no item "${item}" in the menu "${menu}" by keys`);
  await page.keyboard.press('Enter');  // the game may wait in a box: not idle
}
const live = page => page.evaluate(() => {
  const region = document.querySelector('[aria-live="polite"][role="status"]');
  return region ? region.textContent : '';
});
const marksOf = page => page.$$eval(`.client [data-ctl="${CTL.Image1}"]`, es => es.map(e => Number(e.dataset.marks || 0)));

// The accessibility tree: each node with its role, name, description,
// properties and its children, the ignored ones passed through.
async function axTree(page) {
  const cdp = await page.createCDPSession();
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map(n => [n.nodeId, n]));
  const kids = n => (n.childIds || []).flatMap(id => {
    const k = byId.get(id);
    return !k ? [] : k.ignored ? kids(k) : [k];
  });
  const wrap = n => ({
    role: n.role && n.role.value, name: n.name ? n.name.value : '',
    description: n.description ? n.description.value : '',
    props: Object.fromEntries((n.properties || []).map(p => [p.name, p.value.value])),
    get kids() { return kids(n).map(wrap); },
  });
  const all = nodes.filter(n => !n.ignored).map(wrap);
  return {all, find: (role, name) => all.filter(n => n.role === role && (name === undefined || n.name === name))};
}

// The words of one language: what the page says, as a player reads it.
const words = {
  ja: {
    board: 'マス目', close: '閉じる', cellA: 'A：空き', cellB: 'B：空き', cellK: 'K：表', cellKSelected: 'K：表（選択中）',
    cellJ: 'J：裏', cellILanding: 'I：空き（着地点）', cellI: 'I：表',
    selected: 'Kを選択。着地点：I',
    solved: 'KからIまで。J：表\nクリア　おめでとう！\nBest solution!\nあなたの記録更新！\nMOVE：1　JUMP：1',
    hint: 'ヒント：KからIまで', choose: '面を選択する', undo: '１手戻し', restart: 'やり直し', puzzle: 'パズル', options: 'オプション',
    pieces: '駒の変更', choosePieces: '駒を選んで下さい', turtle: 'カメ', turtleDown: 'カメ：裏', coinsUp: 'お金：表', discs: '白黒',
    help: 'ヘルプ', version: 'バージョン情報', credit: '「VELTRIX」 by VELTRIX Team', select: 'パズル面選択', prompt: `入力(0～ ${stageCount})`,
  },
  en: {
    board: 'Board', close: 'Close', cellA: 'A: empty', cellB: 'B: empty', cellK: 'K: face-up', cellKSelected: 'K: face-up (selected)',
    cellJ: 'J: face-down', cellILanding: 'I: empty (landing cell)', cellI: 'I: face-up',
    selected: 'K selected. It can land on I.',
    solved: 'K to I. J: face-up\nSolved! Well done!\nBest solution!\nNew personal best!\nMOVE: 1  JUMP: 1',
    hint: 'Hint: K to I', choose: 'Choose a Stage…', undo: 'Undo', restart: 'Restart', puzzle: 'Game', options: 'Options',
    pieces: 'Change Pieces', choosePieces: 'Choose your pieces', turtle: 'Turtle', turtleDown: 'Turtle: face-down',
    coinsUp: 'Coins: face-up', discs: 'Discs',
    help: 'Help', version: 'About VELTRIX', credit: '“VELTRIX” by VELTRIX Team', select: 'Choose a Stage', prompt: `Stage number, 1 to ${stageCount}:`,
  },
};

async function run(language) {
  const w = words[language];
  const browser = await launch({language: language === 'ja' ? 'ja-JP' : 'en-US'});
  try {
    const page = await browser.newPage();
    await openGame(page, server.url);
    const say = what => `${language}: ${what}`;

    // --- the tree ----------------------------------------------------------
    let tree = await axTree(page);
    const [grid] = tree.find('grid', w.board);
    const rows = grid ? grid.kids : [];
    const cells = rows.map(r => r.kids.map(c => c.kids.map(k => `${k.role} ${k.name}`).join('+')));
    check(rows.length === 4 && rows.every(r => r.role === 'row') && cells.every(r => r.length === 4) &&
          cells[0][0] === `button ${w.cellA}` && cells[2][1] === `button ${w.cellJ}` && cells[2][2] === `button ${w.cellK}`,
          say(`the board is a grid of four rows of four cells, each one button named as it reads (${JSON.stringify(cells[2])})`));
    check(tree.find('button', w.cellK).length === 1 && !tree.all.some(n => n.role === 'StaticText' && n.name === 'K'),
          say('each cell is in the tree once: its letter is part of it'));
    check([w.undo, w.restart, 'BACK', 'NEXT'].every(name => tree.find('button', name).some(n => n.props.focusable)),
          say('BACK, NEXT and the two play buttons are focusable buttons'));
    const [bar] = tree.find('menubar');
    check(bar && bar.kids.map(k => `${k.role} ${k.name} ${k.props.hasPopup}`).join('|') ===
          [w.puzzle, w.options, w.help].map(n => `menuitem ${n} menu`).join('|'),
          say('the menus are a menu bar of titles that open menus'));

    // --- the focus starts on the board; Tab goes the desktop's way ------------
    check((await focused(page)).what === 'Image1', say('the focus starts on the board'));
    const ring = () => page.$eval('.board-ring', e => getComputedStyle(e).display !== 'none');
    check(!(await ring()), say('no focus ring before a key is pressed'));
    const road = await tabRoad(page, 2, 5);
    check(road.join(' ') === 'Label5 Label6 Image1 Label18 Label19',
          say(`Tab goes BACK, NEXT, the board, １手戻し, やり直し (${road.join(' ')})`));
    for (let k = 0; k < 3; ++k) await press(page, 'Tab', 'Shift');
    const shadow = await page.$eval(`.client [data-ctl="${CTL.Label6}"]`, e => getComputedStyle(e).boxShadow);
    check(shadow.includes('inset'), say('a focused label-button shows a line inside its frame once the keyboard is used'));
    if (shots && language === 'ja') await (await page.$('.client')).screenshot({path: join(shots, 'page-focus-next.png')});

    // A focused button takes Space and Return; a letter does nothing there;
    // Page Up works anywhere.
    await press(page, 'Space');
    check(await textOf(page, CTL.Label1) === '2', say('Space on a focused NEXT goes to stage 2'));
    await press(page, 'Enter');
    check(await textOf(page, CTL.Label1) === '3', say('Return on it goes to stage 3'));
    await press(page, 'k');
    check(!(await marksOf(page)).some(m => m & MARK.selected), say('a letter typed on a button clicks no cell'));
    await press(page, 'PageUp');
    await press(page, 'PageUp');
    check(await textOf(page, CTL.Label1) === '1' && (await focused(page)).what === 'Label6',
          say('Page Up is BACK wherever the focus is'));

    // --- stage 1 by keys alone ---------------------------------------------------
    await press(page, 'Tab');
    check((await focused(page)).what === 'Image1' && await ring(), say('Tab reaches the board, which shows its ring'));
    if (shots && language === 'ja') await (await page.$('.client')).screenshot({path: join(shots, 'page-focus-board.png')});
    const a = await cellCentre(page, 'A');
    await page.mouse.click(a.x, a.y);
    await waitIdle(page);
    check(!(await ring()) && (await focused(page)).what === 'Image1', say('a mouse press hides the ring, the focus stays on the board'));
    const walk = [];
    for (const key of ['ArrowRight', 'ArrowRight', 'ArrowDown', 'ArrowDown']) {
      await press(page, key);
      walk.push((await focused(page)).name);
    }
    check(walk[0] === w.cellB && walk[3] === w.cellK && (await marksOf(page))[10] & MARK.cursor,
          say(`the cursor keys move the focus with the cursor, cell by cell (${walk.join(' / ')})`));
    await press(page, 'Space');
    check((await focused(page)).name === w.cellKSelected && await live(page) === w.selected,
          say(`Space selects K: "${await live(page)}"`));
    await press(page, 'ArrowLeft');
    const onJ = (await focused(page)).name;
    await press(page, 'ArrowLeft');
    const onI = (await focused(page)).name;
    check(onJ === w.cellJ && onI === w.cellILanding, say(`the cells on the way read ${onJ}, ${onI}`));
    await press(page, 'Enter');
    check(await live(page) === w.solved, say(`Return jumps and the solve is said word for word: ${JSON.stringify(await live(page))}`));
    check((await focused(page)).name === w.cellI, say('the focus stays on the cell landed on'));
    await press(page, 'r', 'Control');
    await press(page, 'h', 'Control');
    check(await live(page) === w.hint, say(`a hint is said: "${await live(page)}"`));

    // --- the menu bar by keys, a box that keeps the focus ------------------------
    await press(page, 'F10');
    let at = await focused(page);
    check(at.what === 'menuitem' && at.name === w.puzzle && !(await page.$('.menu.open')),
          say('F10 lights the first menu\'s title and opens nothing'));
    const hinted = JSON.stringify(await marksOf(page));
    await press(page, 'k');
    check(JSON.stringify(await marksOf(page)) === hinted && (await focused(page)).name === w.puzzle,
          say('a letter typed on the menu bar does nothing'));
    await press(page, 'ArrowLeft');
    await press(page, 'ArrowUp');
    at = await focused(page);
    if (shots && language === 'ja') await page.screenshot({path: join(shots, 'page-focus-menu.png')});
    check(at.what === 'menuitem' && at.name.startsWith(w.version) && await page.$('.menu.open[data-name="メニューヘルプ"]'),
          say(`Left lights the last menu, Up opens it on its last item, which takes the focus (${at.name})`));
    tree = await axTree(page);
    check(tree.find('menu', w.help).length === 1, say('the open menu is a menu named by its title'));
    await press(page, 'Escape');
    check((await focused(page)).name === w.help && !(await page.$('.menu.open')), say('Escape closes the menu, its title lit'));
    await press(page, 'Escape');
    check((await focused(page)).what === 'Image1', say('Escape again gives the focus back to the board'));
    await press(page, 'F10');
    await press(page, 'ArrowLeft');
    await press(page, 'ArrowUp');
    await page.keyboard.press('Enter');  // the game waits in the box
    await page.waitForSelector('.modal');
    tree = await axTree(page);
    const [box] = tree.find('alertdialog');
    check(box && box.name === w.version && box.description.startsWith(w.credit) && box.props.modal === true,
          say(`the version box is a modal alert dialog named by its caption and described by its text`));
    check(tree.find('button', w.close).length === 1, say(`its close button is named "${w.close}"`));
    if (shots && language === 'ja') await page.screenshot({path: join(shots, 'page-focus-box.png')});
    const round = [];
    for (let k = 0; k < 3; ++k) { await page.keyboard.press('Tab'); round.push((await focused(page)).name); }
    check(round.join(' ') === `${w.close} OK ${w.close}`, say(`Tab goes round the box's own buttons (${round.join(' ')})`));
    await page.keyboard.press('Escape');
    await waitIdle(page);
    check(!(await page.$('.modal')) && (await focused(page)).what === 'Image1', say('closed, it gives the focus back to the board'));

    // The stage-select entry is named by its prompt.
    await menuByKeys(page, w.puzzle, w.choose);
    await page.waitForSelector('.modal input.entry');
    tree = await axTree(page);
    check(tree.find('dialog', w.select).length === 1 && tree.find('textbox', w.prompt).length === 1,
          say(`the stage-select dialog is named "${w.select}", its entry "${w.prompt}"`));
    await page.keyboard.type('5');
    await press(page, 'Enter');
    check(await textOf(page, CTL.Label1) === '5' && (await focused(page)).what === 'Image1',
          say('a stage chosen by keys, the focus is back on the board'));

    // The piece-set dialog: its pictures named by set and face, its options
    // one stop that the arrows go along.
    const pictureOf = () => page.$eval(`.client [data-ctl="${CTL.Image1}"][data-index="9"]`, e => e.dataset.picture);
    const before = await pictureOf();
    await menuByKeys(page, w.options, w.pieces);
    await page.waitForSelector('.modal input[type="radio"]');
    tree = await axTree(page);
    const [pieces] = tree.find('dialog', w.pieces);
    check(pieces && pieces.description === w.choosePieces && tree.find('image', w.turtleDown).length === 1 &&
          tree.find('image', w.coinsUp).length === 1,
          say(`the piece-set dialog is named and described, each picture by its set and face (${w.turtleDown}, ${w.coinsUp})`));
    const stops = [];
    for (let k = 0; k < 3; ++k) { await page.keyboard.press('Tab'); stops.push((await focused(page)).name); }
    check(stops.join(' / ') === `${w.close} / ${w.turtle} / OK`,
          say(`Tab goes round the close button, the options as one stop, and OK (${stops.join(' / ')})`));
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');  // the game waits in the dialog: not idle
    await page.keyboard.up('Shift');
    await page.keyboard.press('ArrowDown');
    check((await focused(page)).name === w.discs, say('Down goes to the next set'));
    if (shots && language === 'en') await page.screenshot({path: join(shots, 'page-focus-pieces.png')});
    await page.keyboard.press('Enter');
    await waitIdle(page);
    check(!(await page.$('.modal')) && await pictureOf() !== before && (await focused(page)).what === 'Image1',
          say('Return takes the set; the focus is back on the board'));

    // --- every other dialog, the overview, the editor finished by keys alone ------
    if (language === 'ja') {
      // [menu, item, the dialog's role, the start of its description]
      for (const [menu, item, role, text] of [[w.help, '遊び方', 'dialog', '●目的：'],
                                              [w.help, 'ルールの説明', 'dialog', '●目的'],
                                              [w.puzzle, '新しい面', 'dialog', '難易度を選んで下さい']]) {
        await menuByKeys(page, menu, item);
        await page.waitForSelector('.modal');
        tree = await axTree(page);
        const [dialog] = tree.find(role, item);
        check(dialog && dialog.props.modal === true && dialog.description.startsWith(text) &&
              tree.find('button', w.close).length === 1,
              `"${item}" is a modal ${role} named by its caption, described by "${dialog && dialog.description.slice(0, 20)}…"`);
        await page.keyboard.press('Escape');
        await waitIdle(page);
        check(!(await page.$('.modal')) && (await focused(page)).what === 'Image1', `Escape closes "${item}", the focus back on the board`);
      }

      await menuByKeys(page, w.puzzle, '面の一覧');
      await page.waitForSelector('.overview .card');
      await page.waitForFunction(() => document.querySelector('.overview').contains(document.activeElement));
      await page.keyboard.press('Escape');
      await waitIdle(page);
      check(!(await page.$('.overview')) && (await focused(page)).what === 'Image1',
            'the overview, opened by keys, takes the focus and gives it back to the board');

      await menuByKeys(page, w.options, '面エディタ');
      await waitIdle(page);
      const shown = ctl => page.$eval(`.client [data-ctl="${ctl}"]`, e => !e.hidden);
      check(await shown(CTL.Command1) && (await focused(page)).what === 'Image1', 'the editor is open, the focus on its board');
      const pictures = () => page.$$eval(`.client [data-ctl="${CTL.Image1}"]`, es => es.map(e => e.dataset.picture));
      const blank = (await pictures())[0];
      for (const letter of 'afg') await press(page, letter);
      const drawn = (await pictures()).map((p, i) => p !== blank ? 'ABCDEFGHIJKLMNOP'[i] : '').join('');
      check(drawn === 'AFG', `the letters draw the pieces of A, F and G (${drawn})`);
      const editorRoad = await tabRoad(page, 2, 6);
      check(editorRoad.join(' ') === 'Command1 Command2 Image1 Command3 Command4 Label7',
            `in the editor Tab goes OK, DEL, the board, コピー, 貼り付け, 難易度 (${editorRoad.join(' ')})`);
      const level = await textOf(page, CTL.Label8);
      check((await focused(page)).what === 'Label7', 'Tab reaches 難易度');
      await press(page, 'Space');
      check(await textOf(page, CTL.Label8) !== level, `Space on 難易度 steps the difficulty (${level} → ${await textOf(page, CTL.Label8)})`);
      for (let k = 0; k < 5; ++k) await press(page, 'Tab', 'Shift');
      check((await focused(page)).what === 'Command1', 'Shift+Tab goes back to OK');
      await page.keyboard.press('Enter');
      await page.waitForFunction(ok => document.querySelector(ok).hidden, {timeout: 10000},
                                 `.client [data-ctl="${CTL.Command1}"]`);
      await waitIdle(page);
      check(await textOf(page, CTL.Label1) === String(stageCount + 1) && (await focused(page)).what === 'Image1',
            `Return on OK adds the drawing as stage ${stageCount + 1}; the focus goes back to the board`);
    }
  } finally {
    await browser.close();
  }
}

try {
  await run('ja');
  await run('en');
} finally {
  server.close();
}
