'use strict';
// Figures of the web build in headless Chromium (bench/web-*.sh print them):
//   node tests/web/bench.js size  [--root build-web]
//       what the page and its assets cost on the wire, gzip as the test server sends them;
//   node tests/web/bench.js first [--root build-web] [--runs N]
//       navigation to the first frame the game presents ("combyx-first-frame"), N fresh browsers;
//   node tests/web/bench.js drag  [--root build-web] [--level N] [--steps N] [--out FILE] [--shot PNG]
//       in the game, a tray piece of level N (found by its colour) dragged up across the board with DevTools
//       mouse events at 60 a second: the game's update + draw time of each frame it stepped (the
//       page's ?frame-times puts them on the console) and the time of each animation-frame
//       callback of the page. With --out, writes "RAF_MEDIAN_MS GAME_MEDIAN_MS" to FILE (the
//       second "-" when absent); with --shot, a picture of the page half-way through the drag; with
//       --profile, the main thread's sampled profile of the drag (DevTools' Profiler) to FILE as JSON
//       and its heaviest functions by self time on the console (a --profiling-funcs build names them).
const fs = require('fs');
const path = require('path');
const { Browser, sleep } = require('./browser');
const { serve } = require('./server');

function options(argv) {
  const o = { cmd: argv[0], root: 'build-web', runs: 5, level: 225, steps: 150, out: null, shot: null, profile: null, width: 540, height: 960 };
  for (let i = 1; i < argv.length; ++i) {
    const a = argv[i];
    const next = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === '--root') o.root = next();
    else if (a === '--runs') o.runs = Number(next());
    else if (a === '--level') o.level = Number(next());
    else if (a === '--steps') o.steps = Number(next());
    else if (a === '--out') o.out = next();
    else if (a === '--shot') o.shot = next();
    else if (a === '--profile') o.profile = next();
    else if (a === '--size') [o.width, o.height] = next().split('x').map(Number);
    else throw new Error(`unknown option ${a}`);
  }
  if (!['size', 'first', 'drag'].includes(o.cmd)) throw new Error('usage: bench.js size|first|drag [options]');
  return o;
}

function query(args = []) {
  const q = new URLSearchParams();
  for (const a of args) q.append('arg', a);
  const s = q.toString();
  return `index.html${s ? '?' + s : ''}`;
}

const mb = bytes => (bytes / 1e6).toFixed(2);
const median = xs => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const pct = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(s.length * p))];
};

async function withPage(o, fn) {
  const server = await serve(path.resolve(o.root));
  let browser;
  try {
    browser = await Browser.launch({ width: o.width, height: o.height });
    return await fn(browser, server);
  } finally {
    if (browser) await browser.close();
    await server.close();
  }
}

// The page as a player opens it, until its first frame and 5 s more (anything it fetches late).
async function size(o) {
  return withPage(o, async (browser, server) => {
    const page = await browser.newPage({ width: o.width, height: o.height });
    const wire = new Map();  // requestId -> bytes on the wire (headers and body)
    page.browser.listeners.add(m => {
      if (m.sessionId === page.sessionId && m.method === 'Network.loadingFinished') wire.set(m.params.requestId, m.params.encodedDataLength);
    });
    await page.navigate(server.url + query(), 120000);
    await page.waitForLine(/^combyx-first-frame$/, { timeoutMs: 120000, what: 'the first frame' });
    await sleep(5000);
    const files = new Map();
    for (const s of server.sent) {
      const f = files.get(s.path) || { bytes: 0, raw: 0, count: 0 };
      f.bytes += s.bytes;
      f.raw += s.rawBytes;
      f.count += 1;
      files.set(s.path, f);
    }
    let body = 0, raw = 0;
    for (const [name, f] of [...files].sort((a, b) => b[1].bytes - a[1].bytes)) {
      console.log(`  ${name.padEnd(28)} ${mb(f.raw).padStart(7)} MB, gzip ${mb(f.bytes).padStart(7)} MB${f.count > 1 ? ` (fetched ${f.count} times)` : ''}`);
      body += f.bytes;
      raw += f.raw;
    }
    const onWire = [...wire.values()].reduce((a, b) => a + b, 0);
    console.log(`transfer size of the page with its assets: ${mb(body)} MB gzip (${body} bytes; ${mb(raw)} MB unpacked), ` +
      `${mb(onWire)} MB with headers as Chromium counts it (goal <= 8 MB) ${body <= 8e6 ? 'ok' : 'OVER'}`);
    return body <= 8e6;
  });
}

// Navigation to the first frame, each run in a browser of its own with an empty profile (nothing
// compiled or kept from a run before), after a warm-up page so the browser's own start is not counted.
async function first(o) {
  const server = await serve(path.resolve(o.root));
  try {
    const cold = [], warm = [];
    // One load in a tab: from its navigation's start to the console call, by the page's clock.
    const load = async browser => {
      const page = await browser.newPage({ width: o.width, height: o.height });
      await page.navigate(server.url + 'warm-up', 30000);  // a page (not found) of this site: its renderer is up
      await page.navigate(server.url + query(), 120000);
      const { line } = await page.waitForLine(/^combyx-first-frame$/, { timeoutMs: 120000, what: 'the first frame' });
      const ms = line.pageTime - (await page.evaluate('performance.timeOrigin'));
      await page.close();
      return ms;
    };
    for (let r = 0; r < o.runs; ++r) {
      const browser = await Browser.launch({ width: o.width, height: o.height });
      try {
        cold.push(await load(browser));
        warm.push(await load(browser));  // the browser has seen the page once: its code may be kept
      } finally {
        await browser.close();
      }
      console.error(`run ${r + 1}: first frame ${cold[r].toFixed(0)} ms after the navigation started, ${warm[r].toFixed(0)} ms loaded again`);
    }
    const m = median(cold);
    const s = xs => `median ${(median(xs) / 1000).toFixed(2)} s, fastest ${(Math.min(...xs) / 1000).toFixed(2)} s, slowest ${(Math.max(...xs) / 1000).toFixed(2)} s`;
    console.log(`first content: navigation to the first frame, a fresh browser: ${s(cold)} (${o.runs} runs) (goal <= 2 s) ${m <= 2000 ? 'ok' : 'OVER'}`);
    console.log(`  the page loaded again in the same browser (cache off): ${s(warm)}`);
    return m <= 2000;
  } finally {
    await server.close();
  }
}

// Times every requestAnimationFrame callback while window.__combyxRecording is on.
const FRAME_TIMER = `(() => {
  const raf = window.requestAnimationFrame.bind(window);
  window.__combyxFrames = [];
  window.__combyxRecording = false;
  window.requestAnimationFrame = cb => raf(t => {
    const start = performance.now();
    try { cb(t); } finally { if (window.__combyxRecording) window.__combyxFrames.push(performance.now() - start); }
  });
})();`;

const GAME_TIMES = /^(\d+\.\d+) (\d+\.\d+) (\d+\.\d+)$/;
// Points of the 1080 x 1920 reference: the intro's Start, the Close of the daily reward that opens
// by itself, a point of that box's white face (the lobby behind it is not white there), the lobby
// card's Play.
const START = [540, 1309], CLOSE = [955, 496], REWARD_FACE = [540, 560], PLAY = [770, 1524];
const white = ([r, g, b]) => Math.min(r, g, b) > 235;

// A point of a tray piece: a strongly coloured pixel of the tray (the tray is pale) whose
// neighbours are too, scanned in the reference from the tray's left (its path up and right then
// crosses the board).
const FIND_PIECE = `(() => { const c = document.querySelector('canvas'); const p = document.createElement('canvas');
  p.width = c.width; p.height = c.height; const x = p.getContext('2d', { willReadFrequently: true }); x.drawImage(c, 0, 0);
  const d = x.getImageData(0, 0, c.width, c.height).data;
  const vivid = (rx, ry) => { const i = 4 * (Math.floor(ry * c.height / 1920) * c.width + Math.floor(rx * c.width / 1080));
    return Math.max(d[i], d[i + 1], d[i + 2]) - Math.min(d[i], d[i + 1], d[i + 2]) > 60; };
  for (let rx = 80; rx < 1000; rx += 8) for (let ry = 1000; ry < 1700; ry += 8)
    if (vivid(rx, ry) && vivid(rx + 12, ry) && vivid(rx, ry + 12) && vivid(rx - 12, ry) && vivid(rx, ry - 12)) return [rx, ry];
  return null; })()`;

async function until(test, timeoutMs) {
  for (const end = Date.now() + timeoutMs; Date.now() < end; await sleep(250)) if (await test()) return true;
  return false;
}

// The heaviest functions of a DevTools CPU profile by self time, with their share of the busy time.
function reportProfile(profile, file) {
  fs.writeFileSync(file, JSON.stringify(profile));
  const byId = new Map(profile.nodes.map(n => [n.id, n]));
  const self = new Map();
  const deltas = profile.timeDeltas;
  for (let i = 0; i < profile.samples.length; ++i) {
    const n = byId.get(profile.samples[i]);
    const dt = (deltas[i + 1] ?? 0) / 1000;  // ms until the next sample
    const name = n.callFrame.functionName || `(${n.callFrame.url.split('/').pop() || 'anonymous'})`;
    self.set(name, (self.get(name) || 0) + dt);
  }
  const idle = new Set(['(idle)', '(program)', '(garbage collector)']);
  const busy = [...self].filter(([k]) => !idle.has(k)).reduce((a, [, v]) => a + v, 0);
  console.log(`  profile of the drag (${file}): ${busy.toFixed(0)} ms busy on the page's main thread; by self time:`);
  for (const [name, ms] of [...self].filter(([k]) => !idle.has(k)).sort((a, b) => b[1] - a[1]).slice(0, 40))
    console.log(`    ${ms.toFixed(1).padStart(8)} ms ${(100 * ms / busy).toFixed(1).padStart(5)} %  ${name}`);
}

// A piece dragged in the game as a player plays it: the record seeded by an autoplay of the level
// before (kept by the page), then the plain page: Start, the reward's Close, Play, and the drag.
async function drag(o) {
  return withPage(o, async (browser, server) => {
    const page = await browser.newPage({ width: o.width, height: o.height, onNewDocument: FRAME_TIMER });
    await page.navigate(server.url + query(['--autoplay', '--from', String(o.level - 1), '--count', '1']), 120000);
    const { match } = await page.waitForLine(/^combyx-exit (-?\d+)$/, { timeoutMs: 240000, what: `the autoplay of level ${o.level - 1}` });
    if (match[1] !== '0') throw new Error(`seeding level ${o.level}: the autoplay exited with ${match[1]}\n${page.tail()}`);

    await page.navigate(server.url + 'index.html?frame-times', 120000);
    await page.waitForLine(/^combyx-first-frame$/, { timeoutMs: 120000, what: 'the first frame' });
    const rect = await page.canvas();
    if (!rect || rect.w === 0) throw new Error('the page has no canvas to drag on');
    const at = ([rx, ry]) => [rect.x + (rx * rect.w) / 1080, rect.y + (ry * rect.h) / 1920];
    // The pointer moves there first, as a mouse does: the game presses where the pointer last was.
    const click = async p => {
      await page.mouse('mouseMoved', ...at(p), 0);
      await sleep(30);
      await page.mouse('mousePressed', ...at(p));
      await sleep(30);
      await page.mouse('mouseReleased', ...at(p));
    };
    // Start, until the game leaves the intro (it loads the record then).
    if (!(await until(async () => (await click(START), await page.waitForLine(/LOAD PLAYER/, { timeoutMs: 1500, what: 'the record loaded' }).then(() => true, () => false)), 60000)))
      throw new Error(`the intro's Start did not start the game in 60 s\n${page.tail()}`);
    if (await until(async () => white(await page.pixel(...REWARD_FACE)), 10000)) {
      await sleep(1500);  // it has popped in: its Close takes input where it will stay
      await click(CLOSE);
      if (!(await until(async () => !white(await page.pixel(...REWARD_FACE)), 10000))) throw new Error('the daily reward did not close');
    }
    await sleep(1500);
    await click(PLAY);
    let grab = null;
    await until(async () => (grab = await page.evaluate(FIND_PIECE)) !== null, 15000);
    if (!grab) throw new Error(`no tray piece of level ${o.level} found on the page`);
    await sleep(3000);  // the board has settled
    grab = await page.evaluate(FIND_PIECE);
    const TRAY = grab;

    if (o.profile) {
      await page.send('Profiler.enable');
      await page.send('Profiler.setSamplingInterval', { interval: 100 });
      await page.send('Profiler.start');
    }
    const before = page.lines.length;
    await page.evaluate('window.__combyxRecording = true');
    await page.mouse('mouseMoved', ...at(TRAY), 0);
    await sleep(50);
    await page.mouse('mousePressed', ...at(TRAY));
    const t0 = Date.now();
    for (let i = 1; i <= o.steps; ++i) {
      await page.mouse('mouseMoved', ...at([TRAY[0] + i * 2, TRAY[1] - i * 4]));
      if (i === Math.floor(o.steps / 2) && o.shot) await page.screenshot(o.shot);
      const wait = t0 + i * 16 - Date.now();
      if (wait > 0) await sleep(wait);
    }
    const seconds = (Date.now() - t0) / 1000;
    await page.evaluate('window.__combyxRecording = false');
    if (o.profile) reportProfile((await page.send('Profiler.stop')).profile, o.profile);
    await page.mouse('mouseReleased', ...at([TRAY[0] + o.steps * 2, TRAY[1] - o.steps * 4]));
    const raf = await page.evaluate('window.__combyxFrames');
    const split = page.lines.slice(before).map(l => l.text.match(GAME_TIMES)).filter(Boolean).map(m => m.slice(1, 4).map(Number));
    const game = split.map(([update, draw]) => update + draw);
    if (!raf || raf.length === 0) throw new Error('no animation frame of the page ran during the drag');
    console.log(`page drag (level ${o.level}, canvas ${rect.pw}x${rect.ph} px shown at ${Math.round(rect.w)}x${Math.round(rect.h)}, ` +
      `${o.steps} moves over ${seconds.toFixed(1)} s): ${raf.length} animation frames; their callbacks median ${median(raf).toFixed(3)} ms, ` +
      `99th ${pct(raf, 0.99).toFixed(3)} ms`);
    if (game.length) {
      console.log(`  the game's frames: ${game.length} stepped; update + draw median ${median(game).toFixed(3)} ms, 99th ${pct(game, 0.99).toFixed(3)} ms ` +
        `(medians: update ${median(split.map(t => t[0])).toFixed(3)}, draw ${median(split.map(t => t[1])).toFixed(3)}, ` +
        `of it the UI's build ${median(split.map(t => t[2])).toFixed(3)} ms)`);
    } else {
      console.log("  the game's frame times: none on the console (the page does not take ?frame-times)");
    }
    if (o.shot) console.log(`  the piece taken at (${TRAY.join(', ')}) of the reference; the page half-way through the drag: ${o.shot}`);
    if (o.out) fs.writeFileSync(o.out, `${median(raf).toFixed(4)} ${game.length ? median(game).toFixed(4) : '-'}\n`);
    return true;
  });
}

let o;
try {
  o = options(process.argv.slice(2));
} catch (e) {
  console.error(`bench: ${e.message}`);
  process.exit(2);
}
const watchdog = setTimeout(() => {
  console.error('bench: the run took more than 10 minutes');
  process.exit(1);
}, 10 * 60 * 1000);
watchdog.unref();
({ size, first, drag })[o.cmd](o).then(
  ok => process.exit(ok ? 0 : 1),
  e => {
    console.error(`bench ${o.cmd}: FAILED: ${e.message}`);
    process.exit(1);
  },
);
