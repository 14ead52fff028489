'use strict';
// Headless Chromium driven over the DevTools protocol through --remote-debugging-pipe: commands
// are written to the browser's fd 3 and answers read from its fd 4, each a JSON text ended by NUL.
// No packages: the protocol is plain JSON.
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

function findChromium() {
  for (const name of [process.env.CHROMIUM, 'chromium', 'chromium-browser', 'google-chrome']) {
    if (!name) continue;
    try {
      return execFileSync('sh', ['-c', `command -v "${name.replace(/"/g, '')}"`], { encoding: 'utf8' }).trim();
    } catch {
      // next name
    }
  }
  throw new Error('no chromium found (scripts/install-deps --web installs it)');
}

// Browsers still running when this process ends, for whatever reason: their groups are killed.
const running = new Set();
process.on('exit', () => {
  for (const b of running) {
    b.killGroup('SIGKILL');
    fs.rmSync(b.profile, { recursive: true, force: true });
  }
});
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) process.on(signal, () => process.exit(1));

class Browser {
  // Starts the browser with a profile of its own (kept across pages and reloads, removed at close).
  static async launch({ width = 540, height = 960, log } = {}) {
    const b = new Browser();
    b.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'combyx-web-profile-'));
    b.logFile = log || path.join(b.profile, 'chromium.log');
    let logFd;
    try {
      logFd = fs.openSync(b.logFile, 'a');
    } catch (e) {
      fs.rmSync(b.profile, { recursive: true, force: true });
      throw e;
    }
    const args = [
      '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--disable-dev-shm-usage',
      '--remote-debugging-pipe', `--user-data-dir=${b.profile}`, `--window-size=${width},${height}`,
      '--no-first-run', '--no-default-browser-check', '--disable-extensions', '--disable-sync',
      '--disable-background-networking', '--disable-component-update', '--mute-audio',
      '--autoplay-policy=no-user-gesture-required', 'about:blank',
    ];
    // Its own process group, so closing ends its helper processes too.
    b.proc = spawn(findChromium(), args, { stdio: ['ignore', logFd, logFd, 'pipe', 'pipe'], detached: true });
    fs.closeSync(logFd);
    running.add(b);
    b.exited = new Promise(done => b.proc.once('exit', (code, signal) => done({ code, signal })));
    b.proc.once('error', e => b.fail(new Error(`chromium did not start: ${e.message}`)));
    b.exited.then(({ code, signal }) => b.fail(new Error(`chromium exited (${signal || code}); its log: ${b.logFile}`)));
    b.out = b.proc.stdio[3];
    b.out.on('error', () => {});
    let pending = Buffer.alloc(0);
    b.proc.stdio[4].on('data', chunk => {
      pending = Buffer.concat([pending, chunk]);
      let end;
      while ((end = pending.indexOf(0)) >= 0) {
        const text = pending.subarray(0, end).toString('utf8');
        pending = pending.subarray(end + 1);
        b.receive(JSON.parse(text));
      }
    });
    await b.send('Browser.getVersion', {}, undefined, 30000);
    return b;
  }

  constructor() {
    this.nextId = 1;
    this.calls = new Map();     // id -> { ok, fail, method }
    this.listeners = new Set(); // (message) => void, for events
    this.failure = null;
  }

  receive(msg) {
    if (msg.id !== undefined) {
      const call = this.calls.get(msg.id);
      if (!call) return;
      this.calls.delete(msg.id);
      if (msg.error) call.fail(new Error(`${call.method}: ${msg.error.message}${msg.error.data ? ' (' + msg.error.data + ')' : ''}`));
      else call.ok(msg.result);
      return;
    }
    for (const l of this.listeners) l(msg);
  }

  fail(error) {
    if (this.failure || this.closing) return;
    this.failure = error;
    for (const call of this.calls.values()) call.fail(error);
    this.calls.clear();
  }

  send(method, params = {}, sessionId, timeoutMs = 30000) {
    if (this.failure) return Promise.reject(this.failure);
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((ok, fail) => {
      const timer = setTimeout(() => {
        this.calls.delete(id);
        fail(new Error(`${method}: no answer from chromium in ${timeoutMs / 1000} s`));
      }, timeoutMs);
      this.calls.set(id, {
        method,
        ok: r => { clearTimeout(timer); ok(r); },
        fail: e => { clearTimeout(timer); fail(e); },
      });
      this.out.write(JSON.stringify(msg) + '\0');
    });
  }

  // A new tab with a viewport of width x height CSS pixels at one device pixel each (a phone's
  // shape by default), attached with its own session; `onNewDocument` runs before each page's scripts.
  async newPage({ width = 540, height = 960, onNewDocument } = {}) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    await page.init();
    await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
    await page.send('Network.setCacheDisabled', { cacheDisabled: true });
    if (onNewDocument) await page.send('Page.addScriptToEvaluateOnNewDocument', { source: onNewDocument });
    return page;
  }

  // Ends the browser and every process it started: politely, then its whole group.
  async close() {
    if (this.closed) return;
    this.closed = true;
    this.closing = true;
    if (this.proc.exitCode === null && this.proc.signalCode === null) {
      this.send('Browser.close', {}, undefined, 3000).catch(() => {});
      const gone = await Promise.race([this.exited.then(() => true), sleep(3000).then(() => false)]);
      if (!gone) this.killGroup('SIGKILL');
    }
    this.killGroup('SIGKILL');  // helpers left behind by the browser
    fs.rmSync(this.profile, { recursive: true, force: true });
    running.delete(this);
  }

  killGroup(signal) {
    try {
      process.kill(-this.proc.pid, signal);
    } catch {
      // already gone
    }
  }
}

const sleep = ms => new Promise(done => setTimeout(done, ms));

// One tab: console lines, navigation, screenshots, input.
class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.lines = [];            // { t, level, text } in arrival order
    this.waiters = new Set();   // checked on each new line
    this.eventWaiters = new Set();
    this.onLine = null;         // optional (line) => void
    this.errors = [];           // uncaught exceptions of the page
    browser.listeners.add(msg => {
      if (msg.sessionId !== this.sessionId) return;
      this.event(msg.method, msg.params);
    });
  }

  async init() {
    await Promise.all([
      this.send('Runtime.enable'),
      this.send('Page.enable'),
      this.send('Network.enable'),
      this.send('Log.enable'),
      this.send('Inspector.enable'),
    ]);
  }

  send(method, params, timeoutMs) { return this.browser.send(method, params, this.sessionId, timeoutMs); }

  event(method, params) {
    if (method === 'Runtime.consoleAPICalled') {
      const text = params.args.map(a => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
      for (const one of text.split('\n')) this.addLine(params.type, one, params.timestamp);
    } else if (method === 'Runtime.exceptionThrown') {
      const d = params.exceptionDetails;
      const e = d.exception || {};
      // emscripten leaves main by throwing "unwind" while its main loop goes on: not a fault.
      if (e.value === 'unwind') return;
      const text = e.description || (e.value !== undefined ? String(e.value) : d.text);
      this.errors.push(text);
      this.addLine('exception', text);
    } else if (method === 'Inspector.targetCrashed') {
      this.addLine('crash', 'the page crashed');
    } else if (method === 'Log.entryAdded' && params.entry.level === 'error') {
      this.addLine('browser', `${params.entry.text}${params.entry.url ? ' (' + params.entry.url + ')' : ''}`);
    }
    for (const w of this.eventWaiters) w(method, params);
  }

  // t: when it came (this process's clock); pageTime: when the page logged it (ms since the epoch).
  addLine(level, text, pageTime) {
    const line = { t: Date.now(), pageTime, level, text };
    this.lines.push(line);
    if (this.onLine) this.onLine(line);
    for (const w of this.waiters) w(line);
  }

  // The first line (from index `from` on) that `pattern` matches; fails after `timeoutMs`, at once
  // when the page crashes or throws (the program is dead), or when the program exits and
  // `exitFails` (its exit line cannot be followed by the one asked).
  waitForLine(pattern, { timeoutMs, what, from = 0, exitFails = true }) {
    const label = what || String(pattern);
    return new Promise((ok, fail) => {
      const check = line => {
        const m = line.text.match(pattern);
        if (m) {
          done();
          ok({ match: m, line });
        } else if (line.level === 'crash' || line.level === 'exception' || (exitFails && /^combyx-exit /.test(line.text) && !pattern.source.includes('combyx-exit'))) {
          done();
          fail(new Error(`waiting for ${label}: the program ended first (${line.text.split('\n')[0]})\n${this.tail()}`));
        }
      };
      const timer = setTimeout(async () => {
        done();
        // A page whose main thread never returns cannot answer: say so, it is the likelier fault.
        const stuck = await this.send('Runtime.evaluate', { expression: '0' }, 5000).then(() => '', () => ' (the page does not answer: its main thread is stuck)');
        fail(new Error(`waiting for ${label}: nothing in ${timeoutMs / 1000} s${stuck}\n${this.tail()}`));
      }, timeoutMs);
      const done = () => {
        clearTimeout(timer);
        this.waiters.delete(check);
      };
      this.waiters.add(check);
      for (const line of this.lines.slice(from)) {
        if (!this.waiters.has(check)) return;
        check(line);
      }
    });
  }

  waitForEvent(method, { timeoutMs, test = () => true }) {
    return new Promise((ok, fail) => {
      const check = (m, params) => {
        if (m !== method || !test(params)) return;
        done();
        ok(params);
      };
      const timer = setTimeout(() => {
        done();
        fail(new Error(`waiting for ${method}: nothing in ${timeoutMs / 1000} s`));
      }, timeoutMs);
      const done = () => {
        clearTimeout(timer);
        this.eventWaiters.delete(check);
      };
      this.eventWaiters.add(check);
    });
  }

  // The last console lines, for failure messages.
  tail(n = 25) {
    const rest = this.lines.slice(-n).map(l => `  [${l.level}] ${l.text}`);
    return rest.length ? `last lines of the page's console:\n${rest.join('\n')}` : "the page's console said nothing";
  }

  // Goes to `url` with a fresh line log (`errors` keeps every page's); resolves once the document has loaded.
  async navigate(url, timeoutMs = 60000) {
    this.lines = [];
    const loaded = this.waitForEvent('Page.loadEventFired', { timeoutMs });
    const r = await this.send('Page.navigate', { url }, timeoutMs);
    if (r.errorText) throw new Error(`navigating to ${url}: ${r.errorText}`);
    await loaded;
  }

  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`evaluating ${expression}: ${r.exceptionDetails.text}`);
    return r.result.value;
  }

  async screenshot(file) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' }, 30000);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
    return file;
  }

  close() { return this.browser.send('Target.closeTarget', { targetId: this.targetId }); }

  // The canvas's box in CSS pixels, and its size in pixels.
  canvas() {
    return this.evaluate(`(() => { const c = document.querySelector('canvas');
      if (!c) return null; const r = c.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height, pw: c.width, ph: c.height }; })()`);
  }

  // The colour [r, g, b] the canvas shows at a point of the 1080 x 1920 reference.
  pixel(rx, ry) {
    return this.evaluate(`(() => { const c = document.querySelector('canvas'); if (!c || !c.width) return null;
      const p = document.createElement('canvas'); p.width = p.height = 1; const x = p.getContext('2d');
      x.drawImage(c, Math.floor(${rx} * c.width / 1080), Math.floor(${ry} * c.height / 1920), 1, 1, 0, 0, 1, 1);
      return Array.from(x.getImageData(0, 0, 1, 1).data.slice(0, 3)); })()`);
  }

  // One finger down and up at a point (CSS pixels).
  async touch(x, y) {
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    await sleep(50);
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  mouse(type, x, y, buttons = 1) {
    return this.send('Input.dispatchMouseEvent', {
      type, x, y, button: 'left', buttons: type === 'mouseReleased' ? 0 : buttons, clickCount: type === 'mouseMoved' ? 0 : 1,
    });
  }
}

module.exports = { Browser, Page, sleep };
