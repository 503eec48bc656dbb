// SPDX-License-Identifier: MIT
// What the browser tests share: the built site served on 127.0.0.1 on a
// free port, and the system's Chromium, headless, with a profile of its own.
import {execFileSync} from 'node:child_process';
import {createHash} from 'node:crypto';
import {createServer} from 'node:http';
import {mkdtempSync, readFileSync, rmSync, statSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {extname, join, normalize} from 'node:path';

export const SKIP = 77;

export function fail(message) {
  console.error('FAILED: ' + message);
  process.exit(1);
}

export function check(condition, message) {
  if (!condition) fail(message);
  console.log('ok: ' + message);
}

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.woff2': 'font/woff2', '.txt': 'text/plain',
};

// Serves dir as a static host would, with an ETag and Last-Modified on
// each file and 304 for a copy the browser still has; `offline` makes every
// request fail, rewrite[path] = text => text serves a file changed, `dir`
// set to another folder publishes that one at the same address,
// mounts['/next/'] = folder publishes a second copy under that path, and
// post(path, request, response) takes the POST requests. `log` lists the
// GET requests answered: {time (Date.now()), path, status, bytes of body}.
export async function serve(dir) {
  const server = createServer((request, response) => {
    if (server.offline || server.lost.has(new URL(request.url, 'http://x').pathname)) {
      request.socket.destroy();
      return;
    }
    if (request.method === 'POST') { server.post(new URL(request.url, 'http://x'), request, response); return; }
    const rewrite = server.rewrite[new URL(request.url, 'http://x').pathname];
    let path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (path.endsWith('/')) path += 'index.html';
    const mount = Object.keys(server.mounts).find(prefix => path.startsWith(prefix));
    const root = mount ? server.mounts[mount] : server.dir;
    if (mount) path = path.slice(mount.length - 1);
    const file = normalize(join(root, path));
    if (!file.startsWith(normalize(root))) { response.writeHead(403).end(); return; }
    const time = Date.now();
    try {
      const stat = statSync(file);
      if (!stat.isFile()) throw new Error('not a file');
      const raw = readFileSync(file);
      const bytes = rewrite ? Buffer.from(rewrite(raw.toString('utf8'))) : raw;
      const etag = '"' + createHash('sha256').update(bytes).digest('base64url').slice(0, 22) + '"';
      const headers = {'Content-Type': types[extname(file)] || 'application/octet-stream', 'ETag': etag,
                       'Last-Modified': stat.mtime.toUTCString()};
      if (request.headers['if-none-match'] === etag) {
        response.writeHead(304, headers).end();
        server.log.push({time, path, status: 304, bytes: 0});
        return;
      }
      response.writeHead(200, headers);
      response.end(bytes);
      server.log.push({time, path, status: 200, bytes: bytes.length});
    } catch {
      response.writeHead(404).end();
      server.log.push({time, path, status: 404, bytes: 0});
    }
  });
  server.log = [];
  server.offline = false;
  server.lost = new Set();  // paths that never arrive, as over a broken network
  server.rewrite = {};
  server.dir = dir;
  server.mounts = {};
  server.post = (url, request, response) => response.writeHead(405).end();
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  server.url = `http://127.0.0.1:${server.address().port}/`;
  return server;
}

export function findProgram(names) {
  for (const name of names) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  return null;
}
export const findChromium = () => findProgram(['chromium', 'chromium-browser']);

// Puppeteer from tests/web/node_modules (scripts/install-deps web puts it
// there); the browser is the system's own: Chromium over DevTools, or with
// `firefox` Debian's Firefox ESR over WebDriver BiDi. `profile`: a profile
// folder the caller keeps (and removes), reused from one launch to the
// next; `downloads`: where Firefox saves downloads, unasked. `language`:
// the browser's, so the page speaks Japanese unless a test asks another.
export async function launch({profile: kept, firefox = false, downloads, language = 'ja-JP'} = {}) {
  let puppeteer;
  try {
    puppeteer = (await import('puppeteer-core')).default;
  } catch {
    fail('puppeteer-core is missing: run scripts/install-deps web');
  }
  const executablePath = firefox ? findProgram(['firefox-esr']) : findChromium();
  if (!executablePath) fail(`no ${firefox ? 'firefox-esr' : 'chromium'} on PATH: run scripts/install-deps web`);
  const profile = kept || mkdtempSync(join(tmpdir(), firefox ? 'veltrix-firefox-' : 'veltrix-chromium-'));
  let browser;
  if (firefox) {
    const prefs = {'intl.accept_languages': `${language},${language.split('-')[0]}`};
    if (downloads) Object.assign(prefs, {'browser.download.folderList': 2, 'browser.download.dir': downloads,
      'browser.download.useDownloadDir': true, 'browser.download.always_ask_before_handling_new_types': false,
      'browser.helperApps.neverAsk.saveToDisk': 'application/octet-stream,application/zip'});
    browser = await puppeteer.launch({browser: 'firefox', executablePath, headless: true, userDataDir: profile,
                                      extraPrefsFirefox: prefs, defaultViewport: {width: 800, height: 700}});
  } else {
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
                  '--window-size=800,700', '--force-color-profile=srgb', `--lang=${language}`,
                  `--accept-lang=${language},${language.split('-')[0]}`];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    browser = await puppeteer.launch({executablePath, args, headless: true,
                                      defaultViewport: {width: 800, height: 700}});
  }
  const close = browser.close.bind(browser);
  browser.close = async () => { await close(); if (!kept) rmSync(profile, {recursive: true, force: true}); };
  return browser;
}

// Opens the game and waits until the board is drawn. A first visit is a new
// player's, whom the guide greets by itself: the page's settings say it was
// seen, as a player's would after closing it (`guide` lets it open).
export async function openGame(page, url, {guide = false} = {}) {
  if (!guide && !page.guideSeen) {
    page.guideSeen = true;
    await page.evaluateOnNewDocument(() => {
      try {
        // The settings of the copy the page is (storage.js's settingsPrefix).
        const scope = new URL('./', location.href).pathname;
        const prefix = scope === '/' ? 'veltrix.' : 'veltrix' + scope + '.';
        if (location.protocol.startsWith('http')) localStorage.setItem(prefix + 'GuideSeen', '1');
      } catch { /* none */ }
    });
  }
  const errors = [];
  page.on('pageerror', e => errors.push(String(e)));
  page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(url);
  await page.waitForFunction(() => document.body.classList.contains('ready'), {timeout: 10000})
    .catch(() => fail('the board was not drawn: ' + errors.join(' | ')));
  return errors;
}
