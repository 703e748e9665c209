// The web build in headless Chromium, played by touch like a phone: the
// splash, the consent screen, the menu, the level list, the horse and the
// first mission, whose introduction is tapped through and whose rider's name
// is typed; the horse is ridden with the joystick while a second finger drags
// the look pad; the back gesture quits; then the page is reloaded and the
// saved progress must come back from IndexedDB. Screenshots of every step go
// to the output folder.
//
//   node tests/web/browser-test.mjs --url URL --out DIR [--chromium PATH] [--limit SECONDS]
//
// Every wait is bounded; a failure names the step it happened in, and past
// --limit (default 900 s) a watchdog kills Chromium and fails the run.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { Browser } from './cdp.mjs';
import { Verdict, sleep } from './verdict.mjs';
import { decodePng, regionDifference } from './png.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((acc, a, i, all) => {
  if (a.startsWith('--')) acc.push([a.slice(2), all[i + 1]]);
  return acc;
}, []));
const url = args.url;
const out = args.out;
const chromium = args.chromium || 'chromium';
const limitMs = Number(args.limit || 900) * 1000;
if (!url || !out || !(limitMs > 0)) {
  console.error('usage: browser-test.mjs --url URL --out DIR [--chromium PATH] [--limit SECONDS]');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

// A phone held sideways.
const W = 915, H = 412;
const figures = {};
const verdict = new Verdict();
const check = (ok, what) => verdict.check(ok, what);
const step = (name) => verdict.step(name);

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'hoofbeat-web-'));
const browser = Browser.launch(chromium, [
  '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
  '--no-first-run', '--no-default-browser-check', '--disable-background-timer-throttling',
  '--disable-renderer-backgrounding', `--user-data-dir=${profile}`, `--window-size=${W},${H}`,
]);

const watchdog = setTimeout(() => {
  console.log(`FAIL step "${verdict.currentStep}": the whole test ran past ${limitMs / 1000} s; Chromium killed`);
  browser.kill();
  fs.rmSync(profile, { recursive: true, force: true });
  console.log(`${verdict.passes} passed, ${verdict.failures + 1} failed`);
  process.exit(1);
}, limitMs);
watchdog.unref();

async function openPage() {
  const page = await browser.newPage();
  await page.send('Runtime.enable');
  await page.send('Page.enable');
  await page.send('Emulation.setDeviceMetricsOverride', {
    width: W, height: H, deviceScaleFactor: 1, mobile: true,
    screenOrientation: { type: 'landscapePrimary', angle: 90 },
  });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  return page;
}

async function shot(page, name) {
  fs.writeFileSync(path.join(out, `${name}.png`), await page.screenshot());
}

// Frames the game has shown; it counts them itself, once per browser frame.
const frames = (page) => page.evaluate('(window.Module && Module.hbFrames) || 0');
const workMs = (page) => page.evaluate('(window.Module && Module.hbWorkMs) || 0');

// A CPU profile's busy time in ms: waits inside getParameter (the one WebGL
// call the game makes that waits for the GPU) apart from everything else.
function busyTimes(profile) {
  const fn = new Map(profile.nodes.map((n) => [n.id, n.callFrame.functionName]));
  let code = 0, gpuWait = 0;
  profile.samples.forEach((id, i) => {
    const ms = (profile.timeDeltas[i] || 0) / 1000, name = fn.get(id);
    if (name === '(idle)' || name === '(program)' || name === '(garbage collector)') return;
    if (name === 'getParameter') gpuWait += ms; else code += ms;
  });
  return { code, gpuWait };
}
async function waitFrames(page, n) {
  const start = await frames(page);
  await page.waitFor(`(window.Module && Module.hbFrames || 0) >= ${start + n}`, 60000, `${n} frames`);
}

// At least n frames and at least ms of time: the screen's own animations run
// on the clock, so a fast page must not be looked at before they end.
async function settle(page, n, ms) {
  await Promise.all([waitFrames(page, n), sleep(ms)]);
}

// A tap at (x, y), or on the middle of the UI object at path x.
async function tap(page, x, y, id = 1) {
  if (typeof x === 'string') [x, y] = await page.middle(x);
  await page.touch('touchStart', [{ x, y, id }]);
  await waitFrames(page, 3);
  await page.touch('touchEnd', []);
  await waitFrames(page, 3);
}

async function load(page) {
  const t0 = Date.now();
  await page.send('Page.navigate', { url });
  await page.waitFor('window.Module && Module.hbFrames > 0', 120000, 'first frame');
  return Date.now() - t0;
}

// What is tapped and compared, by the scenes' object paths: the game says
// where each is on the screen. The ad's Close is the host's own, in the
// middle of the 915 x 412 landscape screen.
const ACCEPT = '/Canvas/Consent/Box/Accept', CONSENT_OK = '/Canvas/Consent/Box/OK', PLAY = '/Canvas/MainMenuPanel/Play';
const AD_CLOSE = [457, 245];
const LEVEL_1 = '/Canvas/LevelSelectionPanel/LV1_4/Level1', RIDE = '/Canvas/Next';
const NEXT = '/Canvas/Intro/Guide/Bubble/SkipButton', NAME_FIELD = '/Canvas/Intro/NameEntry/Field';
const NAME_OK = '/Canvas/Intro/NameEntry/OkButton';
const HUD = '/Canvas/GamePlayPanel';
const NAME_DIALOG = '/Canvas/Intro/NameEntry', PAUSE_BOX = '/Canvas/PausePanel/Box', RESUME = '/Canvas/PausePanel/Box/Resume';
const MENU_TITLE = '/Canvas/MainMenuPanel/Banner';
const NAME = 'Rider7';

const png = async (page) => decodePng(await page.screenshot());
const savedPrefs = (page) => page.evaluate(
  "(function() { try { return new TextDecoder('latin1').decode(FS.readFile('/save/prefs.sqlite')); } catch (e) { return 'no save: ' + e; } })()");

// The test-mode interstitial fills the screen with one dark colour around
// its Close button; closes it when it is up.
async function closeAd(page) {
  const p = await png(page);
  const at = (x, y) => [0, 1, 2].map((c) => p.pixels[(y * p.width + x) * p.channels + c]);
  const dark = [at(60, 60), at(850, 60), at(60, 350), at(850, 350)].every(([r, g, b]) => r < 40 && g < 40 && b < 50);
  if (dark) {
    await tap(page, ...AD_CLOSE);
    await sleep(1500);
  }
  return dark;
}

// From the main menu to the first mission: Play, the level list, level 1,
// the horse, Ride, closing the interstitials on the way.
async function menuToMission(page, prefix) {
  step(`${prefix}: Play, to the level list`);
  await tap(page, PLAY);
  await sleep(3000);
  let ads = Number(await closeAd(page));
  await sleep(1500);
  await shot(page, `${prefix}-levels`);
  step(`${prefix}: level 1, to the horse`);
  await tap(page, LEVEL_1);
  await sleep(3000);
  ads += Number(await closeAd(page));
  await sleep(3000);
  await shot(page, `${prefix}-horse`);
  step(`${prefix}: Ride, to the mission`);
  await tap(page, RIDE);
  await sleep(3000);
  ads += Number(await closeAd(page));
  await sleep(4000);
  await shot(page, `${prefix}-mission`);
  console.log(`     ${ads} interstitials closed on the way to the mission`);
}

// Taps Next through the mission's introduction.
async function throughIntroduction(page) {
  for (let i = 0; i < 12; i++) await tap(page, NEXT);
}

try {
  step('opening the page');
  const page = await openPage();
  step('loading the page to its first frame');
  figures.firstFrameMs = await load(page);
  figures.firstFrameInPageMs = Math.round(await page.evaluate('Module.hbFirstFrame'));
  const size = await page.evaluate('[canvas.width, canvas.height]');
  check(size[0] === W && size[1] === H, `the canvas fills the screen (${size})`);
  const audioBefore = await page.evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');

  // The splash, then the consent screen; the frame rate over five seconds of it
  // (and later of the mission).
  step('splash and consent screen');
  await waitFrames(page, 30);
  await shot(page, '01-splash');
  const f0 = await frames(page), t0 = Date.now();
  await sleep(5000);
  figures.fps = +(((await frames(page)) - f0) / ((Date.now() - t0) / 1000)).toFixed(1);
  await shot(page, '02-consent');
  const consent = await png(page);

  step('Accept and OK on the consent screen');
  await tap(page, ACCEPT);
  const audioAfter = await page.evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
  check(audioBefore !== 'running' && audioAfter === 'running', `sound starts with the first touch (${audioBefore} -> ${audioAfter})`);
  await tap(page, CONSENT_OK);
  await sleep(9000);
  await shot(page, '03-menu');
  const menu = await png(page);
  const menuTitle = await page.rect(MENU_TITLE);
  check(regionDifference(consent, menu, menuTitle) > 20, 'Accept and OK lead from the consent screen to the menu');

  await menuToMission(page, '04');
  step('through the mission introduction');
  await throughIntroduction(page);
  await shot(page, '05-name-entry');
  const entry = await png(page);
  const nameDialog = await page.rect(NAME_DIALOG);

  step('typing the rider name');
  await tap(page, NAME_FIELD);
  // The tap itself focuses the page's input element: a phone shows its keyboard for nothing else.
  check(await page.evaluate("document.activeElement && document.activeElement.id === 'keyboard'"),
    'a tap on the name field focuses the input element the phone types into');
  for (const c of NAME) {
    await page.send('Input.dispatchKeyEvent', { type: 'keyDown', text: c, key: c, unmodifiedText: c });
    await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: c });
    await waitFrames(page, 2);
  }
  await waitFrames(page, 5);
  await shot(page, '06-name-typed');
  await tap(page, NAME_OK);
  // The letterbox of the introduction slides away meanwhile.
  await settle(page, 30, 2500);
  await shot(page, '07-mission');
  const still = await png(page);
  check(regionDifference(entry, still, nameDialog) > 20, 'OK closes the name entry');
  check((await savedPrefs(page)).includes(NAME), 'the name is in the save folder once OK is tapped');

  // As played: a finger rests on the joystick (a mission left alone runs at
  // the calm rate, 30 frames a second).
  step('mission frame rate');
  const stick = await page.middle(`${HUD}/Joystick`);
  await page.touch('touchStart', [{ x: stick[0], y: stick[1], id: 1 }]);
  await waitFrames(page, 10);
  await page.send('Profiler.enable');
  await page.send('Profiler.start');
  const m0 = await frames(page), mt = Date.now(), w0 = await workMs(page);
  await sleep(5000);
  const m1 = await frames(page);
  const busy = busyTimes((await page.send('Profiler.stop')).profile);
  figures.missionFps = +((m1 - m0) / ((Date.now() - mt) / 1000)).toFixed(1);
  // A frame of the game's, from the page handing it over to its return, and
  // of that what the main thread spent in the game's code and waiting for
  // the GPU (a WebGL query that waits for the drawing queued before it).
  const n = Math.max(1, m1 - m0);
  figures.missionFrameMs = +(((await workMs(page)) - w0) / n).toFixed(2);
  figures.missionCodeMs = +(busy.code / n).toFixed(2);
  figures.missionGpuWaitMs = +(busy.gpuWait / n).toFixed(2);
  await page.touch('touchEnd', []);
  await waitFrames(page, 5);

  // Out of sight (another tab in front) and held upright behind the notice,
  // the mission stops on its pause panel and the sound is muted; back, it
  // waits on that panel and the sound plays again.
  const audioState = () => page.evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
  const logged = (text) => page.console.filter((l) => l.includes(text)).length;
  for (const [what, hide, show] of [
    ['hidden behind another tab', async () => {
      const other = await browser.newPage();
      return other;
    }, async (other) => {
      await browser.send('Target.closeTarget', { targetId: other.targetId });
      await page.send('Page.bringToFront');
    }],
    ['held upright', async () => {
      await page.send('Emulation.setDeviceMetricsOverride', {
        width: H, height: W, deviceScaleFactor: 1, mobile: true, screenOrientation: { type: 'portraitPrimary', angle: 0 },
      });
    }, async () => {
      await page.send('Emulation.setDeviceMetricsOverride', {
        width: W, height: H, deviceScaleFactor: 1, mobile: true, screenOrientation: { type: 'landscapePrimary', angle: 90 },
      });
    }],
  ]) {
    step(`the mission ${what}`);
    const before = await png(page);
    const pauses = logged('Page hidden: the mission pauses');
    const token = await hide();
    await sleep(1200);
    const f0 = await frames(page);
    await sleep(1500);
    const ran = (await frames(page)) - f0;
    check(ran === 0 && logged('Page hidden: the mission pauses') === pauses + 1 && (await audioState()) !== 'running',
      `${what}, the mission pauses and the sound is muted (${ran} frames in 1.5 s, sound ${await audioState()})`);
    await show(token);
    await settle(page, 20, 1500);
    await closeAd(page);
    await settle(page, 10, 500);
    await shot(page, `07-${what.split(' ')[0]}-back`);
    check((await audioState()) === 'running' && regionDifference(before, await png(page), await page.rect(PAUSE_BOX)) > 20,
      `back from being ${what}, the pause panel waits and the sound plays (${await audioState()})`);
    await tap(page, RESUME);
    await settle(page, 20, 1000);
  }

  // Two fingers at once: the joystick pushed forward and the look pad dragged,
  // then a third on Run.
  step('riding with joystick, look pad and Run at once');
  await waitFrames(page, 10);
  const JOYSTICK = await page.middle(`${HUD}/Joystick`), RUN = await page.middle(`${HUD}/RunButton`);
  const pad = await page.rect(`${HUD}/TrackPad`);
  const LOOK = [pad.x + pad.w * 0.3, pad.y + pad.h * 0.35];
  const idle = await png(page);
  await page.touch('touchStart', [{ x: JOYSTICK[0], y: JOYSTICK[1], id: 1 }]);
  await page.touch('touchMove', [{ x: JOYSTICK[0], y: JOYSTICK[1] - 55, id: 1 }]);
  await page.touch('touchStart', [{ x: JOYSTICK[0], y: JOYSTICK[1] - 55, id: 1 }, { x: LOOK[0], y: LOOK[1], id: 2 }]);
  for (let i = 1; i <= 20; i++) {
    await page.touch('touchMove', [{ x: JOYSTICK[0], y: JOYSTICK[1] - 55, id: 1 }, { x: LOOK[0] + i * 4, y: LOOK[1], id: 2 }]);
    await waitFrames(page, 2);
  }
  await page.touch('touchStart', [{ x: JOYSTICK[0], y: JOYSTICK[1] - 55, id: 1 }, { x: LOOK[0] + 80, y: LOOK[1], id: 2 },
    { x: RUN[0], y: RUN[1], id: 3 }]);
  await waitFrames(page, 60);
  await shot(page, '08-riding');
  const riding = await png(page);
  await page.touch('touchEnd', []);
  await waitFrames(page, 10);
  const view = { x: 250, y: 150, w: 400, h: 150 };
  const moved = regionDifference(idle, riding, view);
  console.log(`     view change while riding ${moved.toFixed(1)}`);
  check(moved > 8, 'joystick and look pad together move the view');

  // Turning the phone: the canvas follows the new screen.
  step('resizing the screen');
  await page.send('Emulation.setDeviceMetricsOverride', {
    width: 740, height: 360, deviceScaleFactor: 1, mobile: true, screenOrientation: { type: 'landscapePrimary', angle: 90 },
  });
  await waitFrames(page, 10);
  const resized = await page.evaluate('[canvas.width, canvas.height]');
  check(resized[0] === 740 && resized[1] === 360, `the canvas follows a resize (${resized})`);
  await page.send('Emulation.setDeviceMetricsOverride', {
    width: W, height: H, deviceScaleFactor: 1, mobile: true, screenOrientation: { type: 'landscapePrimary', angle: 90 },
  });
  await waitFrames(page, 10);

  // The browser's back gesture is the phone's back key, which on the mission
  // screen quits the game; the page stays and offers a new start.
  step('the back gesture');
  await page.evaluate('history.back()');
  await page.waitFor('Module.hbEnded === true', 10000, 'the game ends on the back gesture');
  await shot(page, '09-back');
  check((await page.evaluate('location.pathname')).endsWith('/hoofbeat.html'), 'the back gesture quits the game and the page stays');

  // Reload: the save comes back from IndexedDB. The consent is not asked
  // again, and the mission knows the rider.
  step('reloading the page');
  figures.reloadFirstFrameMs = await load(page);
  await waitFrames(page, 30);
  const reloaded = await savedPrefs(page);
  // Kept for a look with sqlite3 when the name is missing.
  if (!reloaded.includes(NAME)) fs.writeFileSync(path.join(out, 'prefs-after-reload.sqlite'), Buffer.from(reloaded, 'latin1'));
  check(reloaded.includes(NAME), 'after a reload the save folder holds the name again');
  await sleep(9000);
  await shot(page, '10-menu-after-reload');
  check(regionDifference(menu, await png(page), menuTitle) < 4, 'after a reload the menu comes without the consent screen');
  await menuToMission(page, '11');
  step('the mission after the reload');
  await throughIntroduction(page);
  await settle(page, 20, 2500);
  await shot(page, '12-after-reload');
  const again = await png(page);
  check(regionDifference(entry, again, nameDialog) > 20, 'after a reload the mission does not ask for the name again');
  // The plate's text alone: an empty plate differs from the named one by about 14.
  const plate = await page.rect(`${HUD}/Status/NamePlate`);
  check(regionDifference(still, again, { x: plate.x, y: plate.y, w: Math.min(60, plate.w), h: plate.h }) < 4, 'after a reload the name plate shows the name');
  if (page.errors.length) console.log(page.errors.join('\n'));
  check(page.errors.length === 0, 'the page threw nothing');
} catch (e) {
  verdict.failStep(e.message || e);
  if (e.stack) console.log(e.stack);
} finally {
  clearTimeout(watchdog);
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`figures: ${JSON.stringify(figures)}`);
fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
verdict.summary();
process.exit(verdict.failures ? 1 : 0);
