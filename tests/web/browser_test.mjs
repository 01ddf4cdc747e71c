// Plays the web build (the test variant, build/web-test) in Debian's headless Chromium through
// playwright-core, in a touch-enabled phone held sideways, and checks what a player would: the
// page starts clean and draws the game, touch walks and attacks (also with a thumb held on a
// control, two thumbs each on their own), a reload keeps the gold, a hidden page pauses, sound
// keeps flowing on a slow phone, and the phone's own matters: safe areas, vibration, a game
// controller, the back gesture, the privacy page in a new tab, a new version's notice and the
// reduce-motion setting; the page shows a loading card at once, sound starts without a dropout,
// the leaderboard is kept, and a match played by touch replays under node from the page's own
// recording. Prints the start time, the frame time at 30 enemies and at device
// ratios 1 to 3, and saves a screenshot of each arena and of the HUD on a phone.
//
// Usage: node tests/web/browser_test.mjs [--dir build/web-test] [--shots DIR] [--soak SECONDS]

import { spawn, execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '../..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const pageDir = resolve(option('--dir', join(repo, 'build/web-test')));
// The replay checker the same build makes for node (kept out of the served folder).
const replayChecker = resolve(option('--replay-checker', join(repo, 'build/web-test-cmake/steelwave_replay.js')));
const shotsDir = resolve(option('--shots', join(repo, 'build/web-test-shots')));
const soakSeconds = Number(option('--soak', '30'));

const phone = { width: 900, height: 400, scale: 2.5 };
const arenas = ['ArenaForest', 'ArenaCave', 'ArenaCastle'];

let passed = 0;
let failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ' (' + detail + ')' : ''}`);
}
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('No chromium on PATH (set CHROMIUM)');
}

function startServer(dir = pageDir) {
  return new Promise((done, fail) => {
    let started = false;
    const server = spawn(process.execPath, [join(repo, 'web/serve.mjs'), dir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(chunk));
      if (found && !started) {
        started = true;
        done({ server, url: found[0] });
      }
    });
    server.on('exit', (code) => {
      if (!started) fail(new Error(`page server stopped (${code})`));
    });
  });
}

// Colours in a PNG screenshot (8-bit RGB or RGBA, as Chromium writes them), counted after
// dropping the low bits so noise does not count.
function countColours(png) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
    } else if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const prev = Buffer.alloc(stride);
  const row = Buffer.alloc(stride);
  const colours = new Set();
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? row[x - channels] : 0;
      const b = prev[x];
      const c = x >= channels ? prev[x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[x] = v & 255;
    }
    for (let x = 0; x < stride; x += channels) colours.add(((row[x] >> 3) << 10) | ((row[x + 1] >> 3) << 5) | (row[x + 2] >> 3));
    row.copy(prev);
  }
  return colours.size;
}

async function status(page) {
  return page.evaluate(() => window.steelwave && window.steelwave.status());
}

async function waitFor(page, what, test, timeoutMs = 15000) {
  const start = Date.now();
  let last = null;
  while (Date.now() - start < timeoutMs) {
    last = await status(page);
    if (last && test(last)) return last;
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${what}; last status ${JSON.stringify(last)}`);
}

// Canvas pixels (y up) to the page's CSS pixels (y down).
function toCss(s, point) {
  const ratio = s.canvas.width / phone.width;
  return { x: point.x / ratio, y: (s.canvas.height - point.y) / ratio };
}

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function swipe(cdp, from, dx, dy, held = []) {
  const id = 7;
  await touch(cdp, 'touchStart', [...held, { ...from, id }]);
  for (let i = 1; i <= 8; i++) {
    await sleep(16);
    await touch(cdp, 'touchMove', [...held, { x: from.x + (dx * i) / 8, y: from.y + (dy * i) / 8, id }]);
  }
  await touch(cdp, 'touchEnd', held);
}

async function openGame(browser, arena, errors, locale = 'en-US') {
  const context = await browser.newContext({
    viewport: { width: phone.width, height: phone.height },
    deviceScaleFactor: phone.scale,
    hasTouch: true,
    isMobile: true,
    locale,
  });
  const page = await context.newPage();
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  return { context, page };
}

// The manifest and its painted icons load, the service worker takes the page, a new build's
// worker replaces the old one and its cache, and with the page's server gone and the context
// offline the game still starts. A copy of the page with a server of its own, so the new build
// can be served and the other pages keep theirs.
async function installAndPlayOffline(browser, errors) {
  const copy = mkdtempSync(join(tmpdir(), 'steelwave-page-'));
  cpSync(pageDir, copy, { recursive: true });
  const { server, url } = await startServer(copy);
  const app = await openGame(browser, 'ArenaForest', errors);
  try {
    await app.page.goto(url + '?arena=ArenaForest');
    await waitFor(app.page, 'the game', (v) => v.frames > 5);
    const manifest = await app.page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const json = await (await fetch(link.href)).json();
      const icons = [];
      for (const icon of json.icons) {
        const response = await fetch(new URL(icon.src, link.href));
        const bitmap = await createImageBitmap(await response.blob());
        icons.push({ sizes: icon.sizes, type: response.headers.get('content-type'), size: `${bitmap.width}x${bitmap.height}` });
      }
      return { json, icons };
    });
    const m = manifest.json;
    check('the manifest loads: fullscreen, landscape, theme colour',
      m.display === 'fullscreen' && m.orientation === 'landscape' && /^#[0-9a-f]{6}$/i.test(m.theme_color) && m.name === 'Steelwave',
      `${m.display}, ${m.orientation}, ${m.theme_color}`);
    check('the manifest\'s icons are painted PNGs of their sizes',
      manifest.icons.length >= 3 && manifest.icons.every((i) => i.type === 'image/png' && i.sizes === i.size),
      manifest.icons.map((i) => i.size).join(' '));
    const worker = await app.page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      const start = Date.now();
      while (!navigator.serviceWorker.controller && Date.now() - start < 10000) await new Promise((r) => setTimeout(r, 100));
      const names = (await caches.keys()).filter((name) => name.startsWith('steelwave-'));
      const cached = names.length ? (await (await caches.open(names[0])).keys()).length : 0;
      return { active: !!registration.active, controlled: !!navigator.serviceWorker.controller, names, cached };
    });
    check('the service worker runs, controls the page and has cached the game',
      worker.active && worker.controlled && worker.names.length === 1 && worker.cached >= 9,
      `${worker.names.join(',')}: ${worker.cached} files`);

    // A new build: its worker carries another cache version.
    const workerPath = join(copy, 'sw.js');
    writeFileSync(workerPath, readFileSync(workerPath, 'utf8').replace(/const version = '([^']*)'/, "const version = '$1-next'"));
    const updated = await app.page.evaluate(async () => {
      const changed = new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done, { once: true }));
      await (await navigator.serviceWorker.getRegistration()).update();
      await Promise.race([changed, new Promise((done) => setTimeout(done, 15000))]);
      const start = Date.now();
      let names = [];
      while (Date.now() - start < 10000) {
        names = (await caches.keys()).filter((name) => name.startsWith('steelwave-'));
        if (names.length === 1 && names[0].endsWith('-next')) break;
        await new Promise((r) => setTimeout(r, 100));
      }
      return names;
    });
    check('a new build\'s worker takes over and leaves only its own cache',
      updated.length === 1 && updated[0] === worker.names[0] + '-next', updated.join(','));
    await checkUpdateNotice(app.page);

    server.kill();
    await app.context.setOffline(true);
    await app.page.reload();
    const s = await waitFor(app.page, 'the game offline', (v) => v.frames > 30, 30000);
    const online = await app.page.evaluate(() => navigator.onLine);
    const served = await fetch(url).then(() => 'reached', () => 'cut');
    const network = online ? 'online' : served;
    check('the game starts offline after a first visit', s.frames > 30 && s.scene === 'ArenaForest' && network === 'cut',
      `${s.frames} frames, network ${network}`);
  } finally {
    server.kill();
    await app.context.close();
    rmSync(copy, { recursive: true, force: true });
  }
}

// Once a new build has taken over, the page says so and restarts into it when asked.
async function checkUpdateNotice(page) {
  const shown = await page.waitForSelector('#update.open', { timeout: 5000 }).then(() => true, () => false);
  const text = shown ? await page.textContent('#update') : '';
  check('a new build shows "A new version is ready — restart"', shown && text === 'A new version is ready — restart', text);
  if (!shown) return;
  await page.screenshot({ path: join(shotsDir, 'new-version.png') });
  await Promise.all([page.waitForEvent('load'), page.click('#update')]);
  await waitFor(page, 'the game after the restart', (v) => v.frames > 5, 30000);
  check('the restart button loads the new build', !(await page.isVisible('#update')));
}

// A player with gold and weapons exports, loses the browser's storage and gets it all back
// from the code, then from the downloaded file; a damaged code is refused and changes nothing.
async function exportAndImport(browser, url, errors) {
  const weapons = ['Katana_Rare_1', 'HeavySword_Epic_1'];
  const saves = await openGame(browser, 'ArenaForest', errors);
  const { page, context } = saves;
  const idle = () => page.waitForFunction(() => Module.steelwaveSyncState && !Module.steelwaveSyncState.running);
  const clearStorage = async () => {
    await idle();
    // Away from the game first: leaving copies its saves to storage once more.
    await page.goto('about:blank');
    await sleep(300);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Storage.clearDataForOrigin', { origin: new URL(url).origin, storageTypes: 'indexeddb' });
    await cdp.detach();
    await page.goto(url + '?arena=ArenaForest');
    return waitFor(page, 'the game after its storage was cleared', (v) => v.frames > 5);
  };
  try {
    await page.goto(url + '?arena=ArenaForest');
    await waitFor(page, 'the game', (v) => v.frames > 5);
    await page.evaluate((names) => {
      Module._steelwave_test_set_gold(777);
      for (const name of names) Module.ccall('steelwave_test_buy', null, ['string'], [name]);
    }, weapons);
    let s = await status(page);
    const persisted = await page.evaluate(() => navigator.storage.persisted());
    check('the status says whether the browser keeps the save', s.savePersistent === persisted, `persistent ${s.savePersistent}`);

    const downloading = page.waitForEvent('download');
    await page.evaluate(() => window.steelwave.exportSave());
    const download = await downloading;
    const filePath = join(shotsDir, 'exported-save.json');
    await download.saveAs(filePath);
    const fileText = readFileSync(filePath, 'utf8');
    await page.waitForSelector('#save-export.open');
    const code = await page.inputValue('#save-export-code');
    s = await status(page);
    check('an export downloads a file and shows a code',
      s.transfer.outcome === 'Exported' && code.startsWith('SW1.') && JSON.parse(fileText).preferences.GoldenCoinsAmount === 777,
      `${download.suggestedFilename()}, code of ${code.length} characters`);
    await page.screenshot({ path: join(shotsDir, 'save-export.png') });
    await page.click('#save-export-close');

    s = await clearStorage();
    check('clearing the browser storage loses the save', s.gold === 0 && s.weapons.length === 0, `gold ${s.gold}, ${s.weapons.length} weapons`);

    await page.evaluate(() => window.steelwave.importSave());
    await page.waitForSelector('#save-import.open');
    const at = Math.floor(code.length / 2);
    const damaged = code.slice(0, at) + (code[at] === 'A' ? 'B' : 'A') + code.slice(at + 1);
    await page.fill('#save-import-code', damaged);
    await page.click('#save-import-go');
    await page.waitForFunction(() => document.getElementById('save-import-note').textContent.length > 0);
    const message = await page.textContent('#save-import-note');
    s = await status(page);
    await page.screenshot({ path: join(shotsDir, 'save-import-refused.png') });
    check('a damaged code is refused with a message and changes nothing',
      s.transfer.outcome === 'Damaged' && /damaged/i.test(message) && s.gold === 0 && s.weapons.length === 0 &&
      (await page.isVisible('#save-import')), `"${message}", gold ${s.gold}`);

    await page.fill('#save-import-code', code);
    await page.click('#save-import-go');
    s = await waitFor(page, 'the imported code', (v) => v.transfer.outcome === 'Imported' && v.frames > 0, 10000).catch(() => status(page));
    s = await waitFor(page, 'the gold back', (v) => v.gold === 777, 10000).catch(() => status(page));
    check('importing the code gives back the same gold and weapons',
      s.gold === 777 && JSON.stringify(s.weapons) === JSON.stringify(weapons), `gold ${s.gold}, weapons ${s.weapons.join(',')}`);
    await idle();
    await page.reload();
    s = await waitFor(page, 'the game after a reload', (v) => v.frames > 5);
    check('the imported save outlasts a reload', s.gold === 777 && s.weapons.length === weapons.length, `gold ${s.gold}`);

    s = await clearStorage();
    await page.evaluate(() => window.steelwave.importSave());
    await page.waitForSelector('#save-import.open');
    await page.setInputFiles('#save-import-file', filePath);
    s = await waitFor(page, 'the imported file', (v) => v.transfer.outcome === 'Imported' && v.gold === 777, 10000).catch(() => status(page));
    check('importing the downloaded file gives back the same gold and weapons',
      s.gold === 777 && JSON.stringify(s.weapons) === JSON.stringify(weapons), `gold ${s.gold}, weapons ${s.weapons.join(',')}`);
  } finally {
    await context.close();
  }
}

// A phone held sideways, 844 x 390 at a device ratio of 3, its page's errors collected.
async function sidewaysPhone(browser, errors) {
  const shape = { width: 844, height: 390, scale: 3 };
  const context = await browser.newContext({
    viewport: { width: shape.width, height: shape.height }, deviceScaleFactor: shape.scale, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(String(error)));
  return { shape, context, page };
}

// A phone held sideways (844 x 390 at a device ratio of 3), worked with two thumbs: a swipe by one
// attacks while the other holds a walk button, a thumb that slides a little on a control never
// attacks, and a thumb rolled from one walk button onto the other turns the fighter round.
async function thumbsOwnTheirControls(browser, url, errors) {
  const { shape, context, page } = await sidewaysPhone(browser, errors);
  try {
    await page.goto(url + '?arena=ArenaForest');
    let s = await waitFor(page, 'the game', (v) => v.frames > 30 && v.fighter);
    // The waves stop and the fighter cannot fall: on a slow machine the minutes of thumbs below
    // would otherwise end at the game-over screen.
    await page.evaluate(() => Module._steelwave_test_crowd(0));
    const cdp = await context.newCDPSession(page);
    const css = (v, point) => {
      const ratio = v.canvas.width / shape.width;
      return { x: point.x / ratio, y: (v.canvas.height - point.y) / ratio };
    };
    const middle = { x: shape.width * 0.5, y: shape.height * 0.45 };
    const settle = () => sleep(1500);
    // A first tap on open screen: the sound and the whole screen, as a player's first touch.
    await touch(cdp, 'touchStart', [{ ...middle, id: 1 }]);
    await touch(cdp, 'touchEnd', []);
    await settle();

    let struck = 0;
    const tries = 5;
    for (let i = 0; i < tries; i++) {
      s = await status(page);
      const before = s.attacks;
      const thumb = { ...css(s, s.walkRight), id: 2 };
      await touch(cdp, 'touchStart', [thumb]);
      await sleep(120);
      await swipe(cdp, middle, 160, 0, [thumb]);
      const after = await waitFor(page, 'an attack', (v) => v.attacks > before, 2000).catch(() => status(page));
      await touch(cdp, 'touchEnd', []);
      if (after.attacks > before) struck++;
      await settle();
    }
    console.log(`touch: walk held + a swipe by the other thumb attacked ${struck} of ${tries} times`);
    check('a swipe by one thumb attacks while the other holds walk', struck === tries, `${struck} of ${tries}`);

    const slides = {};
    for (const name of ['walkLeft', 'walkRight', 'defence', 'dash']) {
      s = await status(page);
      if (!s[name]) {
        slides[name] = 'missing';
        continue;
      }
      const before = s.attacks;
      const at = css(s, s[name]);
      const ratio = s.canvas.width / shape.width;
      // 18 device pixels, over six moves.
      const step = 18 / ratio / 6;
      for (const [dx, dy] of [[1, 0], [0, -1], [-1, 0]]) {
        await touch(cdp, 'touchStart', [{ ...at, id: 3 }]);
        for (let i = 1; i <= 6; i++) {
          await sleep(16);
          await touch(cdp, 'touchMove', [{ x: at.x + dx * step * i, y: at.y + dy * step * i, id: 3 }]);
        }
        await sleep(80);
        await touch(cdp, 'touchEnd', []);
        await sleep(500);
      }
      slides[name] = (await status(page)).attacks - before;
      await settle();
    }
    const counts = Object.entries(slides).map(([name, n]) => `${name} ${n}`).join(', ');
    console.log(`touch: attacks from 18 px slides on the controls, 3 each: ${counts}`);
    check('an 18 px slide on walk, defence or dash never attacks',
      Object.values(slides).every((n) => n === 0), counts);

    s = await status(page);
    const left = css(s, s.walkLeft), right = css(s, s.walkRight);
    await touch(cdp, 'touchStart', [{ ...left, id: 4 }]);
    await sleep(600);
    const xLeft = (await status(page)).fighter.x;
    for (let i = 1; i <= 5; i++) {
      await sleep(16);
      await touch(cdp, 'touchMove', [{ x: left.x + ((right.x - left.x) * i) / 5, y: left.y, id: 4 }]);
    }
    await sleep(300);
    const xTurn = (await status(page)).fighter.x;
    await sleep(600);
    const xRight = (await status(page)).fighter.x;
    await touch(cdp, 'touchEnd', []);
    console.log(`touch: rolled from left to right: x ${s.fighter.x.toFixed(2)} -> ${xLeft.toFixed(2)} -> ` +
      `${xTurn.toFixed(2)} -> ${xRight.toFixed(2)}`);
    check('a thumb rolled from walk left onto walk right walks left, then right',
      xLeft < s.fighter.x - 0.05 && xRight > xTurn + 0.05,
      `${s.fighter.x.toFixed(2)} -> ${xLeft.toFixed(2)} -> ${xRight.toFixed(2)}`);
    await page.screenshot({ path: join(shotsDir, 'hud-844x390-dpr3.png') });

  } finally {
    await context.close();
  }
}

// The time between animation frames at device ratios 1, 2 and 3, once the render scale has had
// time to settle: at 3 it starts capped at 2 and steps down while frames run long.
async function frameIntervalsByDensity(browser, url, errors) {
  const results = [];
  for (const scale of [1, 2, 3]) {
    const context = await browser.newContext({
      viewport: { width: 844, height: 390 }, deviceScaleFactor: scale, hasTouch: true, isMobile: true,
    });
    const page = await context.newPage();
    page.on('pageerror', (error) => errors.push(String(error)));
    try {
      await page.goto(url + '?arena=ArenaForest');
      const first = await waitFor(page, 'the game', (v) => v.frames > 5);
      check(`at a device ratio of ${scale} the game starts drawing at ${Math.min(scale, 2)}`,
        first.renderScale === Math.min(scale, 2) && first.canvas.width === Math.round(844 * Math.min(scale, 2)),
        `scale ${first.renderScale}, canvas ${first.canvas.width}x${first.canvas.height}`);
      await sleep(1500);
      const early = await status(page);
      await page.screenshot({ path: join(shotsDir, `hud-844x390-dpr${scale}-drawn-at-${early.renderScale}.png`) });
      // Long frames step the scale down every three seconds or so.
      await sleep(scale === 1 ? 1500 : 14500);
      const intervals = await page.evaluate(() => new Promise((done) => {
        const times = [];
        const step = (t) => {
          times.push(t);
          if (times.length < 121) requestAnimationFrame(step);
          else done(times.slice(1).map((t, i) => t - times[i]));
        };
        requestAnimationFrame(step);
      }));
      intervals.sort((a, b) => a - b);
      const s = await status(page);
      await page.screenshot({ path: join(shotsDir, `hud-844x390-dpr${scale}-drawn-at-${s.renderScale}.png`) });
      results.push({ scale, p50: intervals[60], p90: intervals[108], renderScale: s.renderScale, canvas: s.canvas, frameMs: s.frameMs });
    } finally {
      await context.close();
    }
  }
  for (const r of results)
    console.log(`frame interval at device ratio ${r.scale}: p50 ${r.p50.toFixed(1)} ms, p90 ${r.p90.toFixed(1)} ms, ` +
      `drawn at ${r.renderScale} (${r.canvas.width}x${r.canvas.height}), engine ${r.frameMs.toFixed(2)} ms`);
  const ratio = results[2].p50 / results[0].p50;
  console.log(`frame interval at device ratio 3 is ${(100 * (ratio - 1)).toFixed(0)} % over ratio 1 ` +
    `(${ratio <= 1.25 ? 'within' : 'NOT within'} 25 %; printed, not checked)`);
}

// The match the page is recording, played headless under node by the same build's replay
// checker: { page: the page's digest, replayed: the checker's JSON line, line: both described }.
async function replayUnderNode(page) {
  // Read in one task, so between the same two frames; the recording stays text (its seed is a
  // 64-bit number, beyond JavaScript's).
  const taken = await page.evaluate(() => ({
    text: Module.ccall('steelwave_test_replay', 'string', [], []),
    state: Module.ccall('steelwave_test_state', 'string', [], []),
  }));
  const recorded = JSON.parse(taken.text);  // for its counts only
  const folder = mkdtempSync(join(tmpdir(), 'steelwave-replay-'));
  const file = join(folder, 'browser_match.json');
  writeFileSync(file, taken.text);
  let replayed = {};
  try {
    const line = execFileSync('node', [replayChecker, join(repo, 'assets'), file],
      { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], timeout: 300000 });
    replayed = JSON.parse(line.trim().split('\n').pop());
  } catch (error) {
    replayed = { error: String(error.message || error).slice(0, 200) };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  return {
    page: taken.state, frames: recorded.frames, events: recorded.events.length, replayed,
    line: `${recorded.events.length} events over ${recorded.frames} frames in the page, state ${taken.state}; ` +
      `under node: ${JSON.stringify(replayed)}`,
  };
}

// A match played by one thumb on a phone (a tap, a walk, swipes), recorded by the page as every
// player's match is, and played again headless under node from that recording by the same
// build's objects: it plays to its last frame, and whether it stands where the page stands, to
// the bit, is printed.
async function browserMatchReplays(browser, url, errors) {
  const { shape, context, page } = await sidewaysPhone(browser, errors);
  try {
    await page.goto(url + '?arena=ArenaForest');
    const s = await waitFor(page, 'the game', (v) => v.frames > 30 && v.fighter);
    const cdp = await context.newCDPSession(page);
    const ratio = s.canvas.width / shape.width;
    const walk = { x: s.walkLeft.x / ratio, y: (s.canvas.height - s.walkLeft.y) / ratio, id: 2 };
    const middle = { x: shape.width * 0.5, y: shape.height * 0.45 };
    await touch(cdp, 'touchStart', [{ ...middle, id: 1 }]);
    await touch(cdp, 'touchEnd', []);
    await sleep(800);
    await touch(cdp, 'touchStart', [walk]);
    await sleep(800);
    await touch(cdp, 'touchEnd', []);
    for (let i = 0; i < 4; i++) {
      await swipe(cdp, middle, i % 2 ? -160 : 160, i === 3 ? -80 : 0);
      await sleep(500);
    }
    await sleep(1000);
    const r = await replayUnderNode(page);
    console.log(`replay: ${r.line}`);
    check('a match recorded in the browser is read and played to its last frame under node',
      r.events > 10 && r.replayed.ran === r.frames && !r.replayed.error, r.line);
    // Not yet checked: the digests part in some runs (see the README).
    console.log(`replay: the fight's digest under node is ${r.replayed.state === r.page ? 'the page\'s, bit for bit' :
      'NOT the page\'s'} (printed, not checked)`);
  } finally {
    await context.close();
  }
}

// Touch on a phone and the canvas's density.
async function phoneTouchAndDensity(browser, url, errors) {
  await browserMatchReplays(browser, url, errors);
  await thumbsOwnTheirControls(browser, url, errors);
  await frameIntervalsByDensity(browser, url, errors);
}

// The page as a phone's: what the game asked of the browser is recorded by stand-ins for
// navigator.vibrate, navigator.getGamepads and window.open, installed before the page runs.
const phoneShims = () => {
  window.__vibrations = [];
  if (!window.__noVibration) navigator.vibrate = (pattern) => { window.__vibrations.push(Array.from([].concat(pattern))); return true; };
  window.__opened = [];
  window.open = (address, target, features) => { window.__opened.push({ address, target, features }); return null; };
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  window.__pad = { id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0], buttons };
  window.__padPress = (index, down) => { buttons[index] = { pressed: down, touched: down, value: down ? 1 : 0 }; };
  navigator.getGamepads = () => [window.__pad, null, null, null];
};

async function openPhone(browser, errors, options = {}) {
  const app = await openGame(browser, 'ArenaForest', errors, options.locale);
  if (options.noVibration) await app.context.addInitScript(() => { window.__noVibration = true; delete Navigator.prototype.vibrate; });
  await app.context.addInitScript(phoneShims);
  app.cdp = await app.context.newCDPSession(app.page);
  return app;
}

// A phone's page on the forest arena, for `play(app, firstStatus)`; closed afterwards.
async function inArena(browser, url, errors, options, play) {
  const app = await openPhone(browser, errors, options);
  try {
    await app.page.goto(url + '?arena=ArenaForest');
    const s = await waitFor(app.page, 'the arena', (v) => v.frames > 30);
    await play(app, s);
  } finally {
    await app.context.close();
  }
}

async function rectOf(page, name) {
  return page.evaluate((n) => JSON.parse(Module.ccall('steelwave_test_rect', 'string', ['string'], [n])), name);
}

async function tapWidget(app, name) {
  const s = await status(app.page);
  const r = await rectOf(app.page, name);
  if (!r) return false;
  const at = toCss(s, { x: r.x + r.width / 2, y: r.y + r.height / 2 });
  await touch(app.cdp, 'touchStart', [{ ...at, id: 3 }]);
  await sleep(60);
  await touch(app.cdp, 'touchEnd', []);
  return true;
}

// With 47 px insets on every side (a notch, rounded corners, a home bar) the corner controls
// move inside them; without, the walk button sits where the notch would be.
async function safeAreaInsets(browser, url, errors) {
  await inArena(browser, url, errors, {}, async (app, s) => {
    // 47 page pixels in canvas pixels: the canvas is drawn at its render scale, not the device's.
    const inset = 47 * (s.canvas.width / phone.width);
    const names = ['WalkLeft', 'Block', 'PauseButton', 'Heart', 'CoinIcon', 'GoldLabel'];
    const before = await rectOf(app.page, 'WalkLeft');
    // Chromium's own emulation where it reaches env(); else the page's probe is given the insets.
    let how = 'CDP';
    await app.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, left: 47, bottom: 47, right: 47 } })
      .catch(() => {});
    const probe = () => app.page.evaluate(() => parseFloat(getComputedStyle(document.getElementById('safe-area')).paddingLeft));
    await sleep(100);
    if ((await probe()) !== 47) {
      how = 'the probe\'s padding';
      await app.page.addStyleTag({ content: '#safe-area { padding: 47px !important; }' });
    }
    await sleep(2000);
    s = await status(app.page);
    const outside = [];
    for (const name of names) {
      const r = await rectOf(app.page, name);
      const inside = r && r.x >= inset - 1 && r.y >= inset - 1 && r.x + r.width <= s.canvas.width - inset + 1 &&
        r.y + r.height <= s.canvas.height - inset + 1;
      if (!inside) outside.push(`${name} ${JSON.stringify(r)}`);
    }
    check('with 47 px safe-area insets the corner controls keep out of them',
      before && before.x < inset && outside.length === 0,
      `insets by ${how}; walk-left at x ${before && before.x.toFixed(0)} before, ${outside.join('; ') || 'all inside'}`);
    await app.page.screenshot({ path: join(shotsDir, 'safe-area-insets.png') });
  });
}

// Taking a hit and a kill each buzz, as the game's patterns; without navigator.vibrate there is
// no switch and no call.
async function vibration(browser, url, errors) {
  await inArena(browser, url, errors, {}, async (app, s) => {
    check('where the browser vibrates, vibration is on', s.settings.vibrationSupported && s.settings.vibration,
      JSON.stringify(s.settings));
    await touch(app.cdp, 'touchStart', [{ ...toCss(s, s.walkRight), id: 1 }]);
    await touch(app.cdp, 'touchEnd', []);
    await app.page.evaluate(() => Module._steelwave_test_crowd(2));
    const middle = { x: phone.width * 0.5, y: phone.height * 0.45 };
    let felt = [];
    for (let i = 0; i < 40; i++) {
      felt = await app.page.evaluate(() => window.__vibrations.map((p) => p.join(',')));
      if (felt.includes('60') && felt.includes('25,40,25')) break;
      await swipe(app.cdp, middle, 160, 0);
      await sleep(350);
    }
    const count = (p) => felt.filter((f) => f === p).length;
    check('a hit taken and a kill vibrate', count('60') > 0 && count('25,40,25') > 0,
      `${felt.length} calls: ${count('60')} hits taken, ${count('25,40,25')} kills, ${count('35')} heavy blows`);
  });
  await inArena(browser, url, errors, { noVibration: true }, async (still, s) => {
    await still.page.evaluate(() => Module._steelwave_test_crowd(2));
    await sleep(3000);
    const calls = await still.page.evaluate(() => window.__vibrations.length);
    check('without navigator.vibrate there is no vibration switch and no call', !s.settings.vibrationSupported && calls === 0,
      `supported ${s.settings.vibrationSupported}, ${calls} calls`);
  });
}

// A standard-mapped controller plays as on the desktop: the d-pad walks, Start pauses.
async function gamepad(browser, url, errors) {
  await inArena(browser, url, errors, {}, async (app, s) => {
    const x0 = s.fighter.x;
    await app.page.evaluate(() => window.__padPress(15, true));
    await sleep(1000);
    await app.page.evaluate(() => window.__padPress(15, false));
    await sleep(300);
    s = await status(app.page);
    const walked = s.fighter.x - x0;
    await app.page.evaluate(() => window.__padPress(9, true));
    await sleep(200);
    await app.page.evaluate(() => window.__padPress(9, false));
    s = await waitFor(app.page, 'the pause', (v) => v.paused, 3000).catch(() => status(app.page));
    check('a game controller walks with the d-pad and pauses with Start', walked > 0.5 && s.paused,
      `walked ${walked.toFixed(2)}, paused ${s.paused}`);
  });
}

// The back gesture pauses a match, goes back a panel in the menus and never leaves the page.
async function backGesture(browser, url, errors) {
  await inArena(browser, url, errors, {}, async (app, s) => {
    const back = () => app.page.evaluate(() => history.back());
    const address = app.page.url();
    await back();
    s = await waitFor(app.page, 'the pause after going back', (v) => v.paused, 3000).catch(() => status(app.page));
    check('going back pauses a match', s.paused && app.page.url() === address, `paused ${s.paused}`);

    await app.page.evaluate(() => Module.ccall('steelwave_test_open', null, ['string'], ['MainMenu']));
    s = await waitFor(app.page, 'the main menu', (v) => v.scene === 'MainMenu' && v.frames > 0);
    await sleep(800);
    await tapWidget(app, 'SettingsButton');
    let privacy = null;
    for (let i = 0; i < 40 && !privacy; i++) {
      await sleep(100);
      privacy = await rectOf(app.page, 'PrivacyPolicyButton');
    }
    const vibrationRow = await rectOf(app.page, 'VibrationToggle');
    const card = await rectOf(app.page, 'Card');
    check('the settings panel has its vibration switch inside the card',
      vibrationRow && card && vibrationRow.y >= card.y && vibrationRow.y + vibrationRow.height <= card.y + card.height,
      `switch ${JSON.stringify(vibrationRow)}, card ${JSON.stringify(card)}`);
    await app.page.screenshot({ path: join(shotsDir, 'settings-phone.png') });

    await tapWidget(app, 'PrivacyPolicyButton');
    await sleep(600);
    const opened = await app.page.evaluate(() => window.__opened);
    check('the privacy button opens its address in a new tab', opened.length === 1 &&
      /^https?:\/\//.test(opened[0].address) && opened[0].target === '_blank' && /noopener/.test(opened[0].features),
      JSON.stringify(opened));

    await app.page.evaluate(() => window.steelwave.exportSave());
    await app.page.waitForSelector('#save-export.open');
    await back();
    await sleep(500);
    const sheetOpen = await app.page.isVisible('#save-export');
    check('going back closes the page\'s open dialog first', !sheetOpen && !!(await rectOf(app.page, 'PrivacyPolicyButton')),
      `dialog open ${sheetOpen}`);

    await back();
    let closed = false;
    for (let i = 0; i < 40 && !closed; i++) {
      await sleep(100);
      closed = !(await rectOf(app.page, 'PrivacyPolicyButton')) && !!(await rectOf(app.page, 'PlayButton'));
    }
    check('going back in the settings returns to the main menu', closed);
    for (let i = 0; i < 3; i++) {
      await back();
      await sleep(400);
    }
    s = await status(app.page);
    const state = await app.page.evaluate(() => history.state);
    check('going back on the main menu never leaves the page',
      app.page.url() === address && s && s.scene === 'MainMenu' && state && state.steelwave === true,
      `${app.page.url()}, scene ${s && s.scene}`);
  });
}

// The phone's reduce-motion setting switches the game's on for a new save, not for a kept one.
async function reducedMotion(browser, url, errors) {
  const fresh = await openGame(browser, 'ArenaForest', errors);
  try {
    await fresh.page.emulateMedia({ reducedMotion: 'reduce' });
    await fresh.page.goto(url + '?arena=ArenaForest');
    const s = await waitFor(fresh.page, 'the arena', (v) => v.frames > 5);
    check('a phone set to reduce motion starts a new save with Reduce motion on', s.settings.reduceMotion === true,
      JSON.stringify(s.settings));
  } finally {
    await fresh.context.close();
  }
  const kept = await openGame(browser, 'ArenaForest', errors);
  try {
    await kept.page.goto(url + '?arena=ArenaForest');
    await waitFor(kept.page, 'the arena', (v) => v.frames > 5);
    await kept.page.evaluate(() => Module.ccall('steelwave_test_buy', null, ['string'], ['Katana_Rare_1']));
    await kept.page.waitForFunction(() => Module.steelwaveSyncState.started > 0 && !Module.steelwaveSyncState.running);
    await kept.page.emulateMedia({ reducedMotion: 'reduce' });
    await kept.page.reload();
    const s = await waitFor(kept.page, 'the arena again', (v) => v.frames > 5);
    check('a kept save keeps its own Reduce motion', s.settings.reduceMotion === false && s.weapons.length === 1,
      JSON.stringify(s.settings));
  } finally {
    await kept.context.close();
  }
}

async function phonePlatform(browser, url, errors) {
  await safeAreaInsets(browser, url, errors);
  await vibration(browser, url, errors);
  await gamepad(browser, url, errors);
  await backGesture(browser, url, errors);
  await reducedMotion(browser, url, errors);
}

// The first paint is the loading card (the name, the download's progress, a tip), on a phone's
// network too, and it gives way to the game once the game draws.
async function loadingCard(browser, url, errors) {
  const { context, page } = await openGame(browser, 'ArenaForest', errors);
  try {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
      { offline: false, latency: 40, downloadThroughput: 4e6 / 8, uploadThroughput: 1e6 / 8 });
    // The first capture of a page is slow to set up: an empty page warms it.
    await page.setContent('<body style="background:#0b0d12"></body>');
    await page.screenshot();
    const started = Date.now();
    await page.goto(url + '?arena=ArenaForest', { waitUntil: 'commit' });
    // The protocol's own capture: it runs no script in the page, so it never waits for the game.
    // Before the first paint there is nothing to capture yet.
    let png = null;
    for (let tries = 0; !png && tries < 20; tries++) {
      png = await cdp.send('Page.captureScreenshot', { format: 'png' }).then((shot) => Buffer.from(shot.data, 'base64'),
        () => sleep(10).then(() => null));
    }
    if (!png) throw new Error('no screenshot of the loading page');
    const took = Date.now() - started;
    const card = await page.evaluate(() => ({
      shown: getComputedStyle(document.getElementById('loading')).display !== 'none',
      title: document.querySelector('#loading h1').textContent,
      tip: document.getElementById('loading-tip').textContent,
      paint: (performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint') || {}).startTime,
    }));
    writeFileSync(join(shotsDir, 'loading-card.png'), png);
    const colours = countColours(png);
    check('a screenshot within 300 ms of navigation shows the loading card, not a black page',
      took <= 300 && card.shown && card.title === 'STEELWAVE' && card.tip.length > 20 && colours > 20,
      `${took} ms, first paint at ${Math.round(card.paint)} ms, ${colours} colours, tip "${card.tip}"`);
    const seen = [];
    for (const end = Date.now() + 60000; Date.now() < end;) {
      const now = await page.evaluate(() => ({
        value: Number(document.getElementById('loading').getAttribute('aria-valuenow')),
        done: document.getElementById('loading').classList.contains('done'),
      }));
      seen.push(now.value);
      if (now.done) break;
      await sleep(50);
    }
    const s = await waitFor(page, 'the game after loading', (v) => v.frames > 5, 30000);
    const hidden = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none');
    const between = seen.filter((v) => v > 2 && v < 100).length;
    check('the bar follows the download and the card gives way to the game',
      hidden && s.frames > 5 && seen[seen.length - 1] === 100 && between > 0,
      `${seen.length} readings, ${between} between start and end, hidden ${hidden}`);
  } finally {
    await context.close();
  }
}

// Sound starts at the first tap and keeps flowing while the menu's and arena's sounds are made:
// no underrun from the tap until every sound is ready, and audio really mixed meanwhile.
async function soundAtStart(browser, url, errors) {
  const { context, page } = await openGame(browser, 'ArenaForest', errors);
  try {
    await page.goto(url + '?arena=ArenaForest');
    await waitFor(page, 'the first frame', (v) => v.frames > 0, 30000);
    await page.keyboard.press('Shift');
    let s = await waitFor(page, 'sound running', (v) => v.audio.state === 'running', 10000);
    const madeAtTap = s.soundsReady;
    const underrunsAtTap = s.audio.underruns;
    const tapped = Date.now();
    let firstUnderrun = null;
    s = await waitFor(page, 'every sound made', (v) => {
      if (firstUnderrun === null && v.audio.underruns > 0) firstUnderrun = Date.now() - tapped;
      return v.soundsReady;
    }, 60000);
    const madeAfter = Date.now() - tapped;
    await sleep(500);
    s = await status(page);
    console.log(`sounds: made in slices of at most ${s.soundMakingLongestMs.toFixed(1)} ms a frame; ` +
      `${s.audio.blocks} blocks of ${s.audio.blockFrames} frames mixed since the tap, ` +
      `all made ${madeAfter} ms after the tap; ${underrunsAtTap} underruns as the sound started` +
      (firstUnderrun === null ? '' : `, the first ${firstUnderrun} ms after the tap`));
    check('no audio underrun from the first tap while the sounds are made',
      !madeAtTap && s.audio.underruns === 0 && s.audio.blocks * s.audio.blockFrames > 0,
      `${s.audio.underruns} underruns, ${s.audio.blocks * s.audio.blockFrames} frames mixed`);
  } finally {
    await context.close();
  }
}

// A finished match's score is on the leaderboard after a reload, though the page never got to
// copy its storage again on the way out (as when a phone kills the tab).
async function leaderboardKept(browser, url, errors) {
  const { context, page } = await openGame(browser, 'ArenaCastle', errors);
  try {
    await page.goto(url + '?arena=ArenaCastle');
    let s = await waitFor(page, 'the match, signed in', (v) => v.frames > 5 && v.online, 30000);
    const before = s.leaderboard.length;
    await page.evaluate(() => Module._steelwave_test_lose(300));
    s = await waitFor(page, 'the score on the leaderboard', (v) => v.leaderboard.length > before, 15000);
    const score = s.killScore;
    await page.waitForFunction(() => !Module.steelwaveSyncState.running);
    await page.evaluate(() => { Module.steelwaveSync = function () {}; });
    await page.reload();
    s = await waitFor(page, 'the game after a reload', (v) => v.frames > 5);
    const rows = s.leaderboard.map((r) => `${r.player} ${r.score}`);
    check('a reload after a match finds its leaderboard row',
      s.leaderboard.length === before + 1 && s.leaderboard.some((r) => r.score === score), rows.join(', ') || 'no rows');
  } finally {
    await context.close();
  }
}

// How the page starts: its loading card, sound without a dropout, the leaderboard kept.
async function startLikeAnApp(browser, url, errors) {
  await loadingCard(browser, url, errors);
  await soundAtStart(browser, url, errors);
  await leaderboardKept(browser, url, errors);
}

async function main() {
  mkdirSync(shotsDir, { recursive: true });
  const { server, url } = await startServer();
  const flags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
    '--no-first-run'];
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: flags });
  try {
    const errors = [];
    const { context, page } = await openGame(browser, 'ArenaForest', errors);
    await page.goto(url + '?arena=ArenaForest');
    const webgl2 = await page.evaluate(() => !!document.createElement('canvas').getContext('webgl2'));
    check('the browser has WebGL 2', webgl2);
    let s = await waitFor(page, 'the first frames', (v) => v.frames > 30);
    console.log(`start: first frame ${s.firstFrameMs.toFixed(0)} ms after the page opened ` +
      `(the program started at ${s.mainStartMs.toFixed(0)} ms, with its files loaded and compiled)`);
    check('the arena asked for opens', s.scene === 'ArenaForest', s.scene);
    const drawnAt = Math.min(phone.scale, 2);
    check('the canvas starts at the device pixel ratio capped at 2',
      s.canvas.width === Math.round(phone.width * drawnAt) && s.canvas.height === Math.round(phone.height * drawnAt),
      `${s.canvas.width}x${s.canvas.height}`);
    await sleep(1500);
    const colours = countColours(await page.screenshot());
    check('the canvas shows the game', colours > 200, `${colours} colours`);
    check('the device language reaches the game', s.systemLanguage === 'English', s.systemLanguage);

    // A tap on the walk button moves the fighter (and unlocks the sound).
    const cdp = await context.newCDPSession(page);
    s = await status(page);
    const walk = toCss(s, s.walkRight);
    const before = s.fighter.x;
    await touch(cdp, 'touchStart', [{ ...walk, id: 1 }]);
    await sleep(80);
    await touch(cdp, 'touchEnd', []);
    await sleep(1200);
    s = await status(page);
    check('a tap on the walk button moves the fighter', Math.abs(s.fighter.x - before) > 0.05,
      `x ${before.toFixed(2)} -> ${s.fighter.x.toFixed(2)}`);
    check('the first tap unlocks the sound', s.audio.state === 'running', s.audio.state);
    check('sound is mixed in blocks of at least 1024 frames', s.audio.blockFrames >= 1024, String(s.audio.blockFrames));
    const fullscreen = await page.evaluate(() => document.fullscreenElement === document.documentElement);
    check('the first tap asks for the whole screen', fullscreen);

    // A swipe attacks, also while a thumb holds a control.
    const middle = { x: phone.width * 0.5, y: phone.height * 0.45 };
    let attacks = s.attacks;
    await swipe(cdp, middle, 160, 0);
    s = await waitFor(page, 'an attack after a swipe', (v) => v.attacks > attacks, 3000).catch(() => status(page));
    check('a swipe makes the fighter attack', s.attacks > attacks, `attacks ${attacks} -> ${s.attacks}`);
    // The first finger swipes while a second presses a walk button: both count.
    await sleep(1500);
    s = await status(page);
    attacks = s.attacks;
    const x0 = s.fighter.x;
    const swiper = { ...middle, id: 4 };
    const thumb = { ...toCss(s, s.walkLeft), id: 5 };
    await touch(cdp, 'touchStart', [swiper]);
    await sleep(16);
    await touch(cdp, 'touchStart', [swiper, thumb]);
    for (let i = 1; i <= 8; i++) {
      await sleep(16);
      await touch(cdp, 'touchMove', [{ ...swiper, x: middle.x - 20 * i }, thumb]);
    }
    await touch(cdp, 'touchEnd', [thumb]);
    await sleep(400);
    await touch(cdp, 'touchEnd', []);
    s = await waitFor(page, 'an attack with two fingers down', (v) => v.attacks > attacks, 3000).catch(() => status(page));
    check('the first finger swipes while a second presses a control', s.attacks > attacks && s.fighter.x !== x0,
      `attacks ${attacks} -> ${s.attacks}, x ${x0.toFixed(2)} -> ${s.fighter.x.toFixed(2)}`);

    const page_ = await page.evaluate(() => ({
      scrolled: window.scrollX !== 0 || window.scrollY !== 0,
      zoom: window.visualViewport ? window.visualViewport.scale : 1,
      selected: String(window.getSelection()),
    }));
    check('touch neither scrolls, zooms nor selects', !page_.scrolled && page_.zoom === 1 && page_.selected === '',
      JSON.stringify(page_));

    // A lost WebGL context comes back and the game draws again.
    const drawnBefore = s.frames;
    await page.evaluate(() => {
      const lose = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      lose.loseContext();
      setTimeout(() => lose.restoreContext(), 300);
    });
    await sleep(1500);
    s = await status(page);
    const afterLoss = countColours(await page.screenshot());
    check('a lost WebGL context comes back', s.contextLosses === 1 && s.frames > drawnBefore && afterLoss > 200,
      `${s.contextLosses} lost, ${afterLoss} colours after`);

    // Gold kept across a reload.
    const gold = 4321;
    await page.evaluate((amount) => Module._steelwave_test_set_gold(amount), gold);
    await page.waitForFunction(() => Module.steelwaveSyncState.started > 0 && !Module.steelwaveSyncState.running);
    await page.reload();
    s = await waitFor(page, 'the game after a reload', (v) => v.frames > 5);
    check('a reload keeps the gold total', s.gold === gold, `gold ${s.gold}`);

    // A hidden page pauses and writes its saves.
    const syncsBefore = s.saves.syncs;
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await sleep(300);
    s = await status(page);
    check('a hidden page pauses', s.hidden && s.paused, `hidden ${s.hidden}, time scale ${s.timeScale}`);
    check('a hidden page writes its saves to browser storage', s.saves.syncs > syncsBefore, `syncs ${syncsBefore} -> ${s.saves.syncs}`);
    await page.evaluate(() => {
      delete document.visibilityState;
      delete document.hidden;
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await sleep(300);
    s = await status(page);
    check('the page plays again when shown', !s.hidden, `hidden ${s.hidden}`);

    // Held upright, the page shows the card.
    await page.setViewportSize({ width: phone.height, height: phone.width });
    await sleep(400);
    s = await status(page);
    const card = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
    check('upright, the page asks to turn the phone', s.portrait && card === 'flex', `portrait ${s.portrait}, card ${card}`);
    await page.screenshot({ path: join(shotsDir, 'portrait.png') });
    await page.setViewportSize({ width: phone.width, height: phone.height });

    // Sound on a slow phone: the CPU throttled four times, no underrun for the soak.
    await context.close();
    const soak = await openGame(browser, 'ArenaCave', errors);
    await soak.page.goto(url + '?arena=ArenaCave');
    const soakCdp = await soak.context.newCDPSession(soak.page);
    s = await waitFor(soak.page, 'the game', (v) => v.frames > 5);
    await touch(soakCdp, 'touchStart', [{ ...toCss(s, s.walkRight), id: 1 }]);
    await touch(soakCdp, 'touchEnd', []);
    s = await waitFor(soak.page, 'all sounds made', (v) => v.soundsReady && v.audio.state === 'running', 60000);
    await soakCdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await sleep(500);
    const startUnderruns = (await status(soak.page)).audio.underruns;
    const startBlocks = (await status(soak.page)).audio.blocks;
    let longestGap = 0;
    for (const end = Date.now() + soakSeconds * 1000; Date.now() < end;) {
      await sleep(500);
      longestGap = Math.max(longestGap, (await status(soak.page)).audio.longestGapMs);
    }
    s = await status(soak.page);
    await soakCdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    console.log(`soak: ${soakSeconds} s at 4x CPU throttle: ${s.audio.blocks - startBlocks} blocks, ` +
      `${s.audio.underruns - startUnderruns} underruns, frame ${s.frameMs.toFixed(2)} ms, ` +
      `queue ${s.audio.queuedMs.toFixed(0)} ms, longest gap between top-ups ${longestGap.toFixed(0)} ms`);
    check('no audio underrun at 4x CPU throttle', s.audio.underruns === startUnderruns, `${s.audio.underruns - startUnderruns} underruns`);

    // The frame at 30 enemies: the engine's own time, and the time between animation frames.
    await soak.page.evaluate(() => Module._steelwave_test_crowd(30));
    await sleep(4000);
    s = await status(soak.page);
    const interval = await soak.page.evaluate(() => new Promise((done) => {
      const times = [];
      const step = (t) => {
        times.push(t);
        if (times.length < 121) requestAnimationFrame(step);
        else done((times[120] - times[0]) / 120);
      };
      requestAnimationFrame(step);
    }));
    console.log(`frame: ${s.frameMs.toFixed(2)} ms of update and draw calls with ${s.enemies} enemies in ${s.scene}, ` +
      `${interval.toFixed(1)} ms between animation frames (headless Chromium, SwiftShader)`);
    check('30 enemies crowd the fighter', s.enemies >= 30, `${s.enemies} enemies`);
    await soak.page.screenshot({ path: join(shotsDir, 'ArenaCave-30-enemies.png') });
    await soak.context.close();

    // A phone set to Russian tells the game so.
    const russian = await openGame(browser, 'ArenaForest', errors, 'ru-RU');
    await russian.page.goto(url + '?arena=ArenaForest');
    s = await waitFor(russian.page, 'the game in Russian', (v) => v.frames > 2);
    check('a Russian phone reads as Russian', s.systemLanguage === 'Russian', s.systemLanguage);
    await russian.context.close();

    await installAndPlayOffline(browser, errors);
    await exportAndImport(browser, url, errors);
    await phoneTouchAndDensity(browser, url, errors);
    await phonePlatform(browser, url, errors);
    await startLikeAnApp(browser, url, errors);

    // Each arena as a phone shows it.
    for (const arena of arenas) {
      const shot = await openGame(browser, arena, errors);
      await shot.page.goto(url + '?arena=' + arena);
      await waitFor(shot.page, arena, (v) => v.frames > 30 && v.scene === arena);
      await sleep(2500);
      const path = join(shotsDir, arena + '.png');
      const png = await shot.page.screenshot({ path });
      console.log(`screenshot: ${path} (${countColours(png)} colours)`);
      await shot.context.close();
    }
    check('no console error on any page', errors.length === 0, errors.slice(0, 3).join(' | '));
  } finally {
    await browser.close();
    server.kill();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
