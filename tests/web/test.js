'use strict';
// The web build played in headless Chromium, as scripts/test-web runs it:
//  1. a new player: the page autoplays the two tutorial levels and levels 1-3 (the game's own
//     autoplay through the real screens); each level must end on its result screen with two stars;
//  2. the same page reloaded, the same browser profile: a script plays a returning player, who
//     gets the daily reward instead of the tutorial and whose lobby card offers level 4, so the
//     record written in the first run came back from the page's persistent storage;
//  3. the same page without a driver: a touch on the intro's Start button reaches the game;
//  4. pictures of the page as the browser shows it: the intro, a level being played, a result,
//     and the plain page after the touch.
//   node tests/web/test.js --root build-web --shots build-web/screenshots
const fs = require('fs');
const path = require('path');
const { Browser, sleep } = require('./browser');
const { serve } = require('./server');

const LEVELS = 3;
// A returning player (the record of run 1): the intro, the day's reward, the lobby at level 4.
// The script waits on the intro long enough for the picture of it.
const RETURNING = `
wait 7
expect screen Intro
screenshot intro
wait 4
tap Intro/Start
wait 4
expect screen DailyReward
tap DailyReward/Content/Close
wait 2
expect screen Lobby
expect text Lobby/Card/Level "Level ${LEVELS + 1}"
`;

function options(argv) {
  const o = { root: 'build-web', shots: 'build-web/screenshots', startSeconds: 90, verbose: false };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    if (a === '--root') o.root = argv[++i];
    else if (a === '--shots') o.shots = argv[++i];
    else if (a === '--start-seconds') o.startSeconds = Number(argv[++i]);
    else if (a === '--verbose') o.verbose = true;
    else throw new Error(`unknown option ${a}`);
  }
  return o;
}

function pageUrl(base, { args = [], script } = {}) {
  const q = new URLSearchParams();
  for (const a of args) q.append('arg', a);
  if (script !== undefined) q.append('script', script);
  const s = q.toString();
  return `${base}index.html${s ? '?' + s : ''}`;
}

// The exit line of the program; fails when it is not 0, or when the run named a fault on the
// console (`faults`) whatever its status said.
async function expectExit(page, timeoutMs, what, faults) {
  const { match } = await page.waitForLine(/^combyx-exit (-?\d+)$/, { timeoutMs, what: `the end of ${what}` });
  if (match[1] !== '0') throw new Error(`${what} exited with ${match[1]}\n${page.tail()}`);
  const named = page.lines.filter(l => faults.test(l.text)).map(l => `  ${l.text}`);
  if (named.length) throw new Error(`${what} exited with 0 but said:\n${named.join('\n')}`);
  const title = await page.evaluate('document.title');
  if (title !== 'combyx-exit 0') throw new Error(`${what}: the page's title is "${title}", not "combyx-exit 0"`);
}

// The picture the script asked for has been written: the page shows that screen now.
async function waitForScriptShot(page, name, timeoutMs) {
  const probe = `(() => { const fs = typeof FS !== 'undefined' ? FS : (typeof Module !== 'undefined' && Module.FS);
    if (!fs) return null; try { return fs.analyzePath(${JSON.stringify(name)}).exists; } catch (e) { return false; } })()`;
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const seen = await page.evaluate(probe);
    if (seen === null) return false;  // the page keeps its file system to itself
    if (seen) return true;
    if (page.lines.some(l => /^combyx-exit /.test(l.text))) break;
    await sleep(100);
  }
  throw new Error(`waiting for the script's picture ${name}: not written in ${timeoutMs / 1000} s\n${page.tail()}`);
}

async function run(o) {
  const root = path.resolve(o.root);
  for (const f of ['index.html']) {
    if (!fs.existsSync(path.join(root, f))) throw new Error(`${path.join(o.root, f)} is missing: build the page first (scripts/build-web)`);
  }
  fs.rmSync(o.shots, { recursive: true, force: true });
  fs.mkdirSync(o.shots, { recursive: true });
  const server = await serve(root);
  let browser;
  try {
    browser = await Browser.launch({ log: path.join(o.shots, 'chromium.log') });
    const page = await browser.newPage();
    const consoleLog = [];
    page.onLine = line => {
      consoleLog.push(`[${line.level}] ${line.text}`);
      if (o.verbose) console.log(`  page: [${line.level}] ${line.text}`);
    };
    const start = o.startSeconds * 1000;

    // 1. A new player's autoplay.
    console.log(`test-web: new player, autoplay of the tutorial and levels 1-${LEVELS}`);
    let t0 = Date.now();
    await page.navigate(pageUrl(server.url, { args: ['--autoplay', '--count', String(LEVELS)] }), start);
    await page.waitForLine(/^combyx-first-frame$/, { timeoutMs: start, what: 'the first frame' });
    console.log(`test-web: first frame after ${((Date.now() - t0) / 1000).toFixed(1)} s`);
    let from = 0;
    for (const n of [1, 2]) {
      const { line } = await page.waitForLine(/^tutorial \d+$/, { timeoutMs: 120000, what: `tutorial level ${n}`, from });
      from = page.lines.indexOf(line) + 1;
    }
    for (let level = 1; level <= LEVELS; ++level) {
      const { match, line } = await page.waitForLine(new RegExp(`^level ${level}: .*rating (\\d+)`), { timeoutMs: 120000, what: `the result of level ${level}`, from });
      from = page.lines.indexOf(line) + 1;
      if (match[1] !== '2') throw new Error(`level ${level} ended with rating ${match[1]}, not 2\n${page.tail()}`);
      console.log(`test-web: ${line.text}`);
      if (level === 1) {
        // The line comes when the result takes input; Next follows half a second later.
        await page.screenshot(path.join(o.shots, 'result.png'));
        await sleep(3400);  // level 2 has flown in and its pieces are being dragged
        await page.screenshot(path.join(o.shots, 'level.png'));
      }
    }
    await expectExit(page, 60000, 'the autoplay', /^autoplay: /);
    console.log(`test-web: autoplay passed in ${((Date.now() - t0) / 1000).toFixed(1)} s`);
    await sleep(500);  // the last sync of the persistent folder settles

    // 2. The page again: a returning player.
    console.log('test-web: reloaded, a returning player');
    t0 = Date.now();
    await page.navigate(pageUrl(server.url, { script: RETURNING }), start);
    await page.waitForLine(/^combyx-first-frame$/, { timeoutMs: start, what: 'the first frame after the reload' });
    if (await waitForScriptShot(page, 'intro.png', 60000)) {
      await page.screenshot(path.join(o.shots, 'intro.png'));
    } else {
      // Without a view into the page's files: the intro waits from 7 s to 11 s of game time.
      await sleep(9000);
      await page.screenshot(path.join(o.shots, 'intro.png'));
    }
    await expectExit(page, 120000, 'the returning player\'s script', /^\S*page\.script:\d+: /);
    console.log(`test-web: returning player passed in ${((Date.now() - t0) / 1000).toFixed(1)} s (record kept across the reload)`);

    // 3. The page as a player opens it (no driver): a finger on the intro's Start reaches the game,
    //    which loads the player's record as it leaves the intro ("LOAD PLAYER" on its log).
    console.log('test-web: the plain page, a touch on the intro\'s Start');
    t0 = Date.now();
    await page.navigate(pageUrl(server.url), start);
    await page.waitForLine(/^combyx-first-frame$/, { timeoutMs: start, what: 'the first frame of the plain page' });
    const rect = await page.canvas();
    if (!rect || rect.w === 0) throw new Error('the page has no canvas');
    const START = [540, 1309];  // the intro's Start button in the 1080 x 1920 reference
    const at = [rect.x + (START[0] * rect.w) / 1080, rect.y + (START[1] * rect.h) / 1920];
    let loaded = null;
    for (const end = Date.now() + 60000; !loaded && Date.now() < end;) {
      await page.touch(...at);
      loaded = await page.waitForLine(/LOAD PLAYER/, { timeoutMs: 1500, what: 'the record loaded' }).catch(() => null);
    }
    if (!loaded) throw new Error(`touches on the intro's Start (${at.map(Math.round).join(', ')} in the page) did not start the game in 60 s\n${page.tail()}`);
    await sleep(3000);
    await page.screenshot(path.join(o.shots, 'after-start.png'));
    console.log(`test-web: the touch started the game after ${((Date.now() - t0) / 1000).toFixed(1)} s`);

    if (page.errors.length) throw new Error(`the page threw:\n  ${page.errors.join('\n  ')}`);
    fs.writeFileSync(path.join(o.shots, 'console.txt'), consoleLog.join('\n') + '\n');
    console.log(`test-web: pictures in ${o.shots}: intro.png, level.png, result.png, after-start.png`);
  } finally {
    if (browser) await browser.close();
    await server.close();
  }
}

// Every path ends the browser; a watchdog ends a run that hangs in spite of the waits' bounds.
const watchdog = setTimeout(() => {
  console.error('test-web: FAILED: the whole run took more than 15 minutes');
  process.exit(1);
}, 15 * 60 * 1000);
watchdog.unref();

let o;
try {
  o = options(process.argv.slice(2));
} catch (e) {
  console.error(`test-web: ${e.message}`);
  process.exit(2);
}
run(o).then(
  () => {
    console.log('test-web: passed');
    process.exit(0);
  },
  e => {
    console.error(`test-web: FAILED: ${e.message}`);
    process.exit(1);
  },
);
