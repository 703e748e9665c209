// The web page as a phone meets it, in headless Chromium: a link shared with
// tracking tags, the canvas at the phone's pixel ratio, what a first and a
// repeat visit download, a start with no network after one visit, a second
// tab of the same save, the first frame on slow networks, and controls large
// enough for a finger. Screenshots at 844 x 390, device scale 3, go to the
// output folder.
//
//   node tests/web/page-test.mjs --url URL --out DIR --count FILE [--chromium PATH] [--limit SECONDS]
//
// FILE is the page server's list of bodies sent (scripts/serve-web with
// HB_SERVE_COUNT): what a visit transferred is read from it.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { Browser } from './cdp.mjs';
import { Verdict, sleep } from './verdict.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((acc, a, i, all) => {
  if (a.startsWith('--')) acc.push([a.slice(2), all[i + 1]]);
  return acc;
}, []));
const { url, out, count } = args;
const limitMs = Number(args.limit || 600) * 1000;
if (!url || !out || !count) {
  console.error('usage: page-test.mjs --url URL --out DIR --count FILE [--chromium PATH] [--limit SECONDS]');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

const W = 844, H = 390, SCALE = 3, PIXEL_CAP = 2;
const FIRST_VISIT_LIMIT = 3 * 1000 * 1000;
const MIN_TARGET = 44;  // CSS pixels: a fingertip
const figures = {};
const verdict = new Verdict();
const check = (ok, what) => verdict.check(ok, what);
const step = (name) => verdict.step(name);

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'hoofbeat-page-'));
const browser = Browser.launch(args.chromium || 'chromium', [
  '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
  '--no-first-run', '--no-default-browser-check', `--user-data-dir=${profile}`, `--window-size=${W},${H}`,
]);
const watchdog = setTimeout(() => {
  console.log(`FAIL step "${verdict.currentStep}": the whole test ran past ${limitMs / 1000} s; Chromium killed`);
  browser.kill();
  console.log(`${verdict.passes} passed, ${verdict.failures + 1} failed`);
  process.exit(1);
}, limitMs);
watchdog.unref();

// Bodies the server has sent since `mark` (a position in its list).
const countMark = () => (fs.existsSync(count) ? fs.statSync(count).size : 0);
function bytesSince(mark) {
  if (!fs.existsSync(count)) return { bytes: 0, files: [] };
  const text = fs.readFileSync(count, 'utf8').slice(mark);
  const lines = text.split('\n').filter(Boolean).map((l) => l.split(' '));
  return { bytes: lines.reduce((n, [, size]) => n + Number(size), 0), files: lines.map(([p]) => p) };
}

async function phone(page, width = W, height = H, scale = SCALE) {
  await page.send('Emulation.setDeviceMetricsOverride', {
    width, height, deviceScaleFactor: scale, mobile: true,
    screenOrientation: width > height ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 },
  });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
}

// A tab in a profile of its own (a first visit), or in `context`.
async function openPage(context) {
  const contextId = context || (await browser.send('Target.createBrowserContext', {})).browserContextId;
  const page = await browser.newPage(contextId);
  page.contextId = contextId;
  await page.send('Runtime.enable');
  await page.send('Page.enable');
  await page.send('Network.enable');
  await phone(page);
  return page;
}

const frames = (page) => page.evaluate('(window.Module && Module.hbFrames) || 0');
async function firstFrame(page, address, timeoutMs = 120000) {
  const t0 = Date.now();
  await page.send('Page.navigate', { url: address });
  await page.waitFor('window.Module && Module.hbFrames > 0', timeoutMs, 'first frame');
  return Date.now() - t0;
}
async function shot(page, name) {
  fs.writeFileSync(path.join(out, `${name}.png`), await page.screenshot());
}
// The service worker has kept every part of this version.
const offlineReady = (page) => page.waitFor(`(async () => {
  const reg = await navigator.serviceWorker.getRegistration();
  if (!reg || !reg.active) return false;
  const keys = (await caches.keys()).filter((k) => k.startsWith('hoofbeat-'));
  if (keys.length !== 1) return false;
  return (await (await caches.open(keys[0])).keys()).length >= 8;
})()`, 60000, 'the offline copy');

// Network conditions for the page and for its service worker, which fetches on its own.
async function network(page, conditions) {
  const c = { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1, ...conditions };
  await page.send('Network.emulateNetworkConditions', c);
  const { targetInfos } = await browser.send('Target.getTargets', {});
  for (const t of targetInfos.filter((i) => i.type === 'service_worker' && i.browserContextId === page.contextId)) {
    const { sessionId } = await browser.send('Target.attachToTarget', { targetId: t.targetId, flatten: true });
    await browser.send('Network.enable', {}, sessionId);
    await browser.send('Network.emulateNetworkConditions', c, sessionId);
  }
}

try {
  // A link as a chat app passes it on: the game starts, the tags are left out.
  step('a shared link with tracking tags, first visit');
  const a = await openPage();
  let mark = countMark();
  figures.firstFrameMs = await firstFrame(a, `${url}?utm_source=chat&fbclid=abc123`);
  await a.waitFor('Module.hbFrames > 30', 30000, 'frames after the first');
  check(a.console.some((l) => l.includes("ignored the address's parameter 'utm_source'")) &&
        a.console.some((l) => l.includes("ignored the address's parameter 'fbclid'")) &&
        !a.console.some((l) => l.includes('unknown option')), 'a link with tracking tags starts the game; the tags are logged and left out');

  step('the canvas at the pixel ratio');
  const size = await a.evaluate('[canvas.width, canvas.height, window.devicePixelRatio]');
  check(size[0] === W * PIXEL_CAP && size[1] === H * PIXEL_CAP,
    `the canvas has ${PIXEL_CAP} pixels a CSS pixel on a screen of ${SCALE} (${size[0]}x${size[1]})`);
  await sleep(1500);
  await shot(a, 'page-01-splash');

  step('what a first visit transfers');
  await offlineReady(a);
  const first = bytesSince(mark);
  figures.firstVisitBytes = first.bytes;
  check(first.bytes > 0 && first.bytes <= FIRST_VISIT_LIMIT, `a first visit transfers ${first.bytes} bytes (at most ${FIRST_VISIT_LIMIT})`);
  check(first.files.filter((f) => /\.(wasm|data)(\.br|\.gz)?$/.test(f)).length === 2, `the code and content come once each (${first.files.join(' ')})`);

  step('a repeat visit');
  mark = countMark();
  figures.repeatFirstFrameMs = await firstFrame(a, url);
  await sleep(1500);
  const repeat = bytesSince(mark);
  figures.repeatVisitBytes = repeat.bytes;
  check(repeat.bytes === 0, `a repeat visit transfers nothing (${repeat.bytes} bytes: ${repeat.files.join(' ')})`);

  step('a start with no network');
  await network(a, { offline: true });
  figures.offlineFirstFrameMs = await firstFrame(a, url, 30000);
  check(figures.offlineFirstFrameMs > 0, 'with no network the game starts from the copy of the last visit');
  await network(a, {});
  await a.waitFor('Module.hbFrames > 200', 60000, 'the consent screen');
  await shot(a, 'page-02-consent');

  // A second tab of the same save waits; asked, it takes over once the first
  // has written what it had.
  step('a second tab');
  const b = await openPage(a.contextId);
  await b.send('Page.navigate', { url });
  await b.waitFor('window.Module && Module.hbRefused === true', 60000, 'the second tab refused');
  await shot(b, 'page-03-second-tab');
  const bFrames0 = await frames(b);
  await sleep(1000);
  check(await b.evaluate("getComputedStyle(document.getElementById('elsewhere')).display !== 'none'") &&
        (await frames(b)) === bFrames0 && bFrames0 === 0, 'a second tab says the game is open elsewhere and does not start');
  const marker = `written-${Date.now()}`;
  await a.evaluate(`FS.writeFile('/save/marker', '${marker}')`);
  await b.evaluate("document.getElementById('elsewhere-play').click()");
  await b.waitFor('window.Module && Module.hbFrames > 10', 60000, 'the second tab takes over');
  check(await a.evaluate('Module.hbYielded === true'), 'the first tab stops when the second takes over');
  check((await b.evaluate("(() => { try { return FS.readFile('/save/marker', {encoding: 'utf8'}); } catch (e) { return String(e); } })()")) === marker,
    'the second tab reads what the first had written');
  await browser.send('Target.closeTarget', { targetId: a.targetId });

  // The first frame of a first visit over slow phone networks.
  for (const [name, mbit] of [['9Mbit', 9], ['1.6Mbit', 1.6]]) {
    step(`first frame at ${mbit} Mbit/s`);
    const p = await openPage();
    await network(p, { latency: 60, downloadThroughput: (mbit * 1e6) / 8, uploadThroughput: 750000 / 8 });
    figures[`firstFrameMs_${name}`] = await firstFrame(p, url, 180000);
    const [loaded, total] = await p.evaluate('[Module.hbLoaded, Module.hbTotal]');
    check(loaded === total && total > 4e6, `at ${mbit} Mbit/s the progress counted all ${total} bytes of code and content`);
    await browser.send('Target.closeTarget', { targetId: p.targetId });
  }
  // Fingertip-sized controls on the phone: every control a tap can reach on
  // these screens is at least 44 CSS pixels each way, on the screen, and
  // clear of the others.
  const scenes = [];
  for (const scene of ['Consent', 'MainMenu', 'VehicleSelection']) {
    step(`the controls of ${scene} at ${W}x${H}`);
    const p = await openPage();
    await p.send('Page.navigate', { url: `${url}?scene=${scene}` });
    await p.waitFor('window.Module && Module.hbFrames > 60', 60000, `${scene} running`);
    await sleep(1500);
    await shot(p, `page-04-${scene}`);
    const controls = (await p.controls()).filter((c) => c.reached);
    const small = controls.filter((c) => Math.min(c.w, c.h) < MIN_TARGET - 0.05).map((c) => `${c.path} ${c.w.toFixed(0)}x${c.h.toFixed(0)}`);
    const off = controls.filter((c) => c.x < 0 || c.y < 0 || c.x + c.w > W + 0.5 || c.y + c.h > H + 0.5).map((c) => c.path);
    const overlapping = controls.flatMap((c, i) => controls.slice(i + 1)
      .filter((d) => c.x < d.x + d.w && d.x < c.x + c.w && c.y < d.y + d.h && d.y < c.y + c.h).map((d) => `${c.path} & ${d.path}`));
    figures[`smallestControlPx_${scene}`] = +Math.min(...controls.map((c) => Math.min(c.w, c.h))).toFixed(1);
    check(controls.length >= 2 && !small.length && !off.length && !overlapping.length,
      `${scene}: ${controls.length} controls, each at least ${MIN_TARGET} CSS px, on the screen and apart` +
      `${small.length ? `; small: ${small.join(', ')}` : ''}${off.length ? `; off the screen: ${off.join(', ')}` : ''}` +
      `${overlapping.length ? `; overlapping: ${overlapping.join(', ')}` : ''}`);
    scenes.push(p);
    await browser.send('Target.closeTarget', { targetId: p.targetId });
  }

  const errors = [a, b, ...scenes].flatMap((p) => p.errors);
  if (errors.length) console.log(errors.join('\n'));
  check(errors.length === 0, 'the pages threw nothing');
} catch (e) {
  verdict.failStep(e.message || e);
  if (e.stack) console.log(e.stack);
} finally {
  clearTimeout(watchdog);
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`figures: ${JSON.stringify(figures)}`);
fs.writeFileSync(path.join(out, 'page-figures.json'), JSON.stringify(figures, null, 2) + '\n');
verdict.summary();
process.exit(verdict.failures ? 1 : 0);
