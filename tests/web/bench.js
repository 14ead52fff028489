'use strict';
// Figures of the web build in headless Chromium (bench/web-*.sh print them):
//   node tests/web/bench.js size  [--root build-web]
//       what the page and its assets cost on the wire, gzip as the test server sends them;
//   node tests/web/bench.js first [--root build-web] [--runs N]
//       navigation to the first frame the game presents ("combyx-first-frame"), N fresh tabs;
//   node tests/web/bench.js drag  [--root build-web] [--level N] [--steps N] [--out FILE] [--shot PNG]
//       in the game, level N's tray piece (bench/play.sh's) dragged up across the board with DevTools
//       mouse events at 60 a second: the game's update + draw time of each frame it stepped (the
//       page's ?frame-times puts them on the console) and the time of each animation-frame
//       callback of the page. With --out, writes "RAF_MEDIAN_MS GAME_MEDIAN_MS" to FILE (the
//       second "-" when absent); with --shot, a picture of the page half-way through the drag.
const fs = require('fs');
const path = require('path');
const { Browser, sleep } = require('./browser');
const { serve } = require('./server');

function options(argv) {
  const o = { cmd: argv[0], root: 'build-web', runs: 5, level: 225, steps: 150, out: null, shot: null, width: 540, height: 960 };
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

// Navigation to the first frame, in fresh tabs of one browser, its cache off.
async function first(o) {
  return withPage(o, async (browser, server) => {
    const times = [];
    for (let r = 0; r < o.runs; ++r) {
      const page = await browser.newPage({ width: o.width, height: o.height });
      const sent = Date.now();
      await page.navigate(server.url + query(), 120000);
      const { line } = await page.waitForLine(/^combyx-first-frame$/, { timeoutMs: 120000, what: 'the first frame' });
      // The page's own clock: from its navigation's start to the console call.
      const origin = await page.evaluate('performance.timeOrigin');
      const inPage = line.pageTime - origin;
      times.push(inPage);
      console.error(`run ${r + 1}: first frame ${inPage.toFixed(0)} ms after the navigation started (${line.t - sent} ms from the command)`);
      await page.close();
    }
    const m = median(times);
    console.log(`first content: navigation to the first frame ${(m / 1000).toFixed(2)} s (median of ${o.runs}; ` +
      `first ${(times[0] / 1000).toFixed(2)} s, max ${(Math.max(...times) / 1000).toFixed(2)} s) (goal <= 2 s) ${m <= 2000 ? 'ok' : 'OVER'}`);
    return m <= 2000;
  });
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
// Points of the 1080 x 1920 reference: the intro's Start, the Close of the daily
// reward that opens by itself, the lobby card's Play, level 225's green tray piece.
const START = [540, 1309], CLOSE = [955, 496], PLAY = [770, 1524], TRAY = [422, 1450];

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
    const click = async p => {
      await page.mouse('mousePressed', ...at(p));
      await sleep(30);
      await page.mouse('mouseReleased', ...at(p));
    };
    await sleep(9000);
    await click(START);
    await sleep(4000);
    await click(CLOSE);
    await sleep(2000);
    await click(PLAY);
    await sleep(4000);  // the board has flown in

    const before = page.lines.length;
    await page.evaluate('window.__combyxRecording = true');
    await page.mouse('mouseMoved', ...at(TRAY), 0);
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
    await page.mouse('mouseReleased', ...at([TRAY[0] + o.steps * 2, TRAY[1] - o.steps * 4]));
    const raf = await page.evaluate('window.__combyxFrames');
    const game = page.lines.slice(before).map(l => l.text.match(GAME_TIMES)).filter(Boolean).map(m => Number(m[1]) + Number(m[2]));
    if (!raf || raf.length === 0) throw new Error('no animation frame of the page ran during the drag');
    console.log(`page drag (level ${o.level}, canvas ${rect.pw}x${rect.ph} px shown at ${Math.round(rect.w)}x${Math.round(rect.h)}, ` +
      `${o.steps} moves over ${seconds.toFixed(1)} s): ${raf.length} animation frames; their callbacks median ${median(raf).toFixed(3)} ms, ` +
      `99th ${pct(raf, 0.99).toFixed(3)} ms`);
    if (game.length) {
      console.log(`  the game's frames: ${game.length} stepped; update + draw median ${median(game).toFixed(3)} ms, 99th ${pct(game, 0.99).toFixed(3)} ms`);
    } else {
      console.log("  the game's frame times: none on the console (the page does not take ?frame-times)");
    }
    if (o.shot) console.log(`  the page half-way through the drag: ${o.shot}`);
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
