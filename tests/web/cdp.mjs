// A small DevTools-protocol client over Chromium's --remote-debugging-pipe:
// no WebSocket library and no browser download needed.
import { spawn } from 'node:child_process';

// No call waits longer than this for its answer: a page stuck in a loop makes
// the test fail with the call's name, never hang.
const CALL_TIMEOUT_MS = 90000;

export class Browser {
  static launch(executable, args) {
    // Its own process group, so that kill() takes the renderer and GPU processes too.
    const child = spawn(executable, [...args, '--remote-debugging-pipe'], {
      stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
      detached: true,
    });
    return new Browser(child);
  }

  constructor(child) {
    this.child = child;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = '';
    this.buffer = Buffer.alloc(0);
    child.stderr.on('data', (d) => { this.stderr = (this.stderr + d).slice(-20000); });
    child.stdio[4].on('data', (chunk) => this.onData(chunk));
    child.stdio[3].on('error', () => {});  // a write after the browser died: the exit handler reports it
    this.exited = new Promise((resolve) => child.on('exit', (code, signal) => {
      this.exitCode = code ?? signal;
      for (const { reject, method } of this.pending.values()) reject(new Error(`${method}: Chromium exited (${this.exitCode})`));
      this.pending.clear();
      resolve();
    }));
    child.on('error', (e) => { this.launchError = e; });
  }

  onData(chunk) {
    this.buffer = Buffer.concat([this.buffer, chunk]);
    let end;
    while ((end = this.buffer.indexOf(0)) >= 0) {
      const message = JSON.parse(this.buffer.subarray(0, end).toString('utf8'));
      this.buffer = this.buffer.subarray(end + 1);
      if (message.id && this.pending.has(message.id)) {
        const { resolve, reject, method } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    }
  }

  send(method, params = {}, sessionId = undefined, timeoutMs = CALL_TIMEOUT_MS) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      if (this.exitCode !== undefined) {
        reject(new Error(`${method}: Chromium exited (${this.exitCode})`));
        return;
      }
      if (this.launchError) {
        reject(new Error(`${method}: Chromium did not start (${this.launchError.message})`));
        return;
      }
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`${method}: no answer from Chromium within ${timeoutMs} ms`));
      }, timeoutMs);
      const settle = (f) => (v) => { clearTimeout(timer); f(v); };
      this.pending.set(id, { resolve: settle(resolve), reject: settle(reject), method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  on(listener) { this.listeners.push(listener); }

  // A tab; in `browserContextId` (Target.createBrowserContext), a profile of its own.
  async newPage(browserContextId) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank', ...(browserContextId ? { browserContextId } : {}) });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId);
    page.targetId = targetId;
    return page;
  }

  async close() {
    try { await this.send('Browser.close', {}, undefined, 5000); } catch {}
    await Promise.race([this.exited, new Promise((r) => setTimeout(r, 3000))]);
    this.kill();
    await Promise.race([this.exited, new Promise((r) => setTimeout(r, 3000))]);
  }

  // At once, the whole process group; safe to call more than once and from a watchdog.
  kill() {
    try { process.kill(-this.child.pid, 'SIGKILL'); } catch {}
  }
}

export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];
    this.errors = [];
    browser.on((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.consoleAPICalled') {
        this.console.push(m.params.args.map((a) => a.value ?? a.description ?? '').join(' '));
      } else if (m.method === 'Runtime.exceptionThrown') {
        const d = m.params.exceptionDetails;
        this.errors.push(d.exception?.description ?? d.text);
      }
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`page: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Polls `expression` until it is truthy; returns its value.
  async waitFor(expression, timeoutMs, what) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      const v = await this.evaluate(expression);
      if (v) return v;
      if (this.errors.length) throw new Error(`${what}: the page threw: ${this.errors.join('\n')}`);
      if (Date.now() > until) throw new Error(`${what}: not within ${timeoutMs} ms`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  // Where the game's UI object at `path` is, in CSS pixels of the viewport
  // ({x, y, w, h}), or null; and the controls a finger can press now
  // ([{path, x, y, w, h, reached}], reached: a tap on its middle gets to it).
  async rect(path) {
    return JSON.parse(await this.evaluate(`Module.ccall('hb_page_rect', 'string', ['string'], [${JSON.stringify(path)}])`));
  }
  async controls() { return JSON.parse(await this.evaluate("Module.ccall('hb_page_controls', 'string', [], [])")); }
  // The middle of the UI object at `path`; fails when it is not on screen.
  async middle(path) {
    const r = await this.rect(path);
    if (!r || !(r.w > 0 && r.h > 0)) throw new Error(`${path} is not on the screen`);
    return [r.x + r.w / 2, r.y + r.h / 2];
  }

  // points: [{x, y, id}] in CSS pixels of the viewport.
  touch(type, points) { return this.send('Input.dispatchTouchEvent', { type, touchPoints: points }); }
}
