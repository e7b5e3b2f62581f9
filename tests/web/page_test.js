// The page in a real browser: Debian's Chromium, headless, with touch, at a phone's and a
// tablet's size. Each opens the page, waits for the first frame, traces "A" with real touch
// events, checks the app's report, takes a picture, reloads and checks the saved progress,
// goes through the parents' gate to the report and downloads its PDF, then turns the screen.
// A page without WebGL 2 must say so.
//
//   node tests/web/page_test.js PAGE_DIR [--shots DIR] [--figures FILE]
//
// playwright-core comes from NODE_PATH (scripts/web --test installs it); no browser is
// downloaded.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');

const repo = path.resolve(__dirname, '..', '..');
const trace = fs.readFileSync(path.join(repo, 'tests/data/exercise/trace_A.json'), 'utf8');

const devices = [
  { name: 'phone', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
  { name: 'tablet', viewport: { width: 1180, height: 820 }, deviceScaleFactor: 2 },
];

function parseArgs(argv) {
  const out = { page: argv[0], shots: '', figures: '' };
  for (let i = 1; i < argv.length; i += 2) {
    if (argv[i] === '--shots') out.shots = argv[i + 1];
    else if (argv[i] === '--figures') out.figures = argv[i + 1];
    else throw new Error('unknown argument ' + argv[i]);
  }
  if (!out.page) throw new Error('usage: page_test.js PAGE_DIR [--shots DIR] [--figures FILE]');
  return out;
}

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
};

// The page's folder on 127.0.0.1, on a free port.
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// What a server sending gzip -9 would put on the wire, per file the page loads.
function transferSizes(dir) {
  const sizes = {};
  for (const f of ['index.html', 'page.js', 'page.css', 'app.js', 'app.wasm', 'app-data.js',
                   'app.data']) {
    const bytes = fs.readFileSync(path.join(dir, f));
    sizes[f] = { raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  }
  return sizes;
}

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH');
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The app's frames while the finger moves: the interval between frames, the main thread's
// work in each, and the moment the first stroke was traced, read at every animation frame.
async function startRecorder(page) {
  await page.evaluate(() => {
    const r = (window.__record = { times: [], work: [], firstStrokeAt: 0, stop: false });
    let lastFrames = -1;
    function tick(now) {
      if (r.stop) return;
      const s = traceling.state();
      if (s.frames !== lastFrames) {
        r.times.push(now);
        r.work.push(s.frameWorkMs);
        lastFrames = s.frames;
      }
      if (!r.firstStrokeAt && s.tracedStrokes > 0) r.firstStrokeAt = performance.now();
      requestAnimationFrame(tick);
    }
    requestAnimationFrame(tick);
  });
}

function summary(values) {
  const v = values.slice().sort((a, b) => a - b);
  const at = (q) => (v.length ? v[Math.min(v.length - 1, Math.floor(q * v.length))] : 0);
  const mean = v.reduce((a, b) => a + b, 0) / Math.max(1, v.length);
  return { count: v.length, mean, median: at(0.5), p95: at(0.95), max: v.length ? v[v.length - 1] : 0 };
}

async function stopRecorder(page) {
  const r = await page.evaluate(() => {
    window.__record.stop = true;
    return window.__record;
  });
  const gaps = r.times.slice(1).map((t, i) => t - r.times[i]);
  return { interval: summary(gaps), work: summary(r.work.slice(1)), firstStrokeAt: r.firstStrokeAt };
}

// A tap by touch on a UI node: down on one frame, up a few frames later.
async function tapNode(page, cdp, nodePath) {
  await page.waitForFunction((p) => { try { traceling.nodeToPage(p); return true; }
                                      catch (e) { return false; } }, nodePath,
                             { timeout: 30000 })
    .catch(async () => {
      const why = await page.evaluate((p) => { try { traceling.nodeToPage(p); return ''; }
                                               catch (e) { return e.message; } }, nodePath);
      throw new Error('cannot tap ' + why);
    });
  const at = await page.evaluate((p) => traceling.nodeToPage(p), nodePath);
  const points = [{ x: at.x, y: at.y, id: 1, radiusX: 8, radiusY: 8, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
  await sleep(100);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The script's finger as touches of the browser's own input, one sample every dt of real time
// whatever the frame rate; the app reads where the finger is at each of its frames, as on a
// device. Samples are sent without waiting for the page, in order.
async function traceWithTouches(page, cdp) {
  const placed = await page.evaluate((text) => traceling.scriptToPage(text), trace);
  let frames = placed.frames;
  const first = frames.findIndex((f) => f.phase !== 'none');
  check(first >= 0, 'the trace has no touches');
  frames = frames.slice(first);
  const dtMs = placed.dt * 1000;
  const start = Date.now();
  const sent = [];
  let down = false;
  for (let i = 0; i < frames.length; ++i) {
    const wait = start + i * dtMs - Date.now();
    if (wait > 0) await sleep(wait);
    const f = frames[i];
    const points = [{ x: f.x, y: f.y, id: 1, radiusX: 8, radiusY: 8, force: 1 }];
    let type = '';
    if (f.phase === 'began') type = 'touchStart';
    else if (f.phase === 'moved' && down) type = 'touchMove';
    else if (f.phase === 'ended' && down) type = 'touchEnd';
    if (!type) continue;
    down = type !== 'touchEnd';
    sent.push(cdp.send('Input.dispatchTouchEvent',
                       { type, touchPoints: type === 'touchEnd' ? [] : points }));
  }
  await Promise.all(sent);
  return Date.now() - start;
}

// The share of the page's pixels that are near black, read back through a 2D canvas.
function darkShare(page, png) {
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    let dark = 0;
    for (let i = 0; i < px.length; i += 4) if (px[i] + px[i + 1] + px[i + 2] < 90) ++dark;
    return dark / (px.length / 4);
  }, png.toString('base64'));
}

// A picture of the page (kept when asked for): the app's light backdrop must be on it, not a
// screen left black where a frame's backdrop was lost.
async function takePicture(page, options, name, fail) {
  const where = options.shots ? { path: path.join(options.shots, name) } : {};
  if (options.shots) fs.mkdirSync(options.shots, { recursive: true });
  const png = await page.screenshot({ ...where, scale: 'css' });
  const dark = await darkShare(page, png);
  if (dark > 0.25) fail(`${name}: ${Math.round(100 * dark)}% of the page is black`);
}

const screenIs = (page, name) =>
  page.waitForFunction((n) => traceling.report().screen === n, name, { timeout: 30000 })
    .catch(async () => {
      throw new Error('not on ' + name + ' but ' + (await page.evaluate(() => traceling.report().screen)));
    });

// From the main menu through the gate, answered from its question, to the parents' report;
// its button hands the PDF to the browser as a download of the parent's own.
async function downloadReport(page, cdp, fail) {
  await tapNode(page, cdp, '/MainMenu/Canvas/SafeArea/Corner/Parents');
  await screenIs(page, 'ParentalGate');
  const question = (await page.evaluate(() => traceling.report())).state.question;
  const m = /^(\d+) ([+x]) (\d+) = $/.exec(question || '');
  if (!m) fail('the gate asks no sum: ' + JSON.stringify(question));
  const answer = m[2] === 'x' ? Number(m[1]) * Number(m[3]) : Number(m[1]) + Number(m[3]);
  for (const digit of String(answer))
    await tapNode(page, cdp, '/ParentalGate/Canvas/SafeArea/Body/Keypad/Digit' + digit);
  await screenIs(page, 'ParentSettings');
  await tapNode(page, cdp, '/ParentSettings/Canvas/SafeArea/List/Grid/Report');
  await screenIs(page, 'ParentsReport');
  const downloaded = page.waitForEvent('download', { timeout: 30000 });
  await tapNode(page, cdp, '/ParentsReport/Canvas/SafeArea/Save');
  const download = await downloaded;
  const last = await page.evaluate(() => traceling.lastDownload);
  if (download.suggestedFilename() !== 'report-1.pdf' || !last || last.name !== 'report-1.pdf' ||
      last.type !== 'application/pdf' || last.size < 1000)
    fail('the report was not downloaded as its PDF: ' + download.suggestedFilename() + ', ' +
         JSON.stringify(last));
  const bytes = fs.readFileSync(await download.path());
  if (bytes.length !== last.size || bytes.subarray(0, 5).toString() !== '%PDF-')
    fail('the download is not the PDF the app made (' + bytes.length + ' bytes)');
  await tapNode(page, cdp, '/ParentsReport/Canvas/SafeArea/Back');
  await screenIs(page, 'ParentSettings');
  return last;
}

async function runDevice(browser, base, device, options) {
  const context = await browser.newContext({
    viewport: device.viewport, deviceScaleFactor: device.deviceScaleFactor,
    isMobile: true, hasTouch: true, acceptDownloads: true,
  });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.type() + ': ' + m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  const fail = (message) => {
    throw new Error(device.name + ': ' + message + '\n  page log:\n    ' + log.join('\n    '));
  };

  try {
    await page.goto(base + '/', { waitUntil: 'load' });
    await page.waitForFunction(() => window.traceling && (traceling.ready || traceling.failed),
                               null, { timeout: 120000 });
    const started = await page.evaluate(() => ({ ready: traceling.ready, failed: traceling.failed,
                                                  firstFrameAt: traceling.firstFrameAt }));
    if (!started.ready) fail('the app stopped before its first frame: ' + started.failed);
    const state = await page.evaluate(() => traceling.state());
    const expectW = device.viewport.width * device.deviceScaleFactor;
    const expectH = device.viewport.height * device.deviceScaleFactor;
    if (state.width !== expectW || state.height !== expectH)
      fail(`the drawable is ${state.width}x${state.height}, not the screen's ${expectW}x${expectH}`);
    // The first run's time is stamped and saved at the first launch; a reload that lost the
    // storage would stamp a new one.
    const before = await page.evaluate(() => traceling.progress());
    if (!before || !/^[1-9][0-9]*$/.test(before.firstRunTime))
      fail('no first run time in the progress: ' + JSON.stringify(before));

    // The app opens on the main menu: the child taps the capitals' card, as on a device, and
    // on the capitals' board, once its glyphs have flown in, the A.
    const cdp = await context.newCDPSession(page);
    await tapNode(page, cdp, '/MainMenu/Canvas/SafeArea/Sets/ABC');
    await page.waitForFunction(() => traceling.report().screen === 'Glyphset', null,
                               { timeout: 30000 });
    await sleep(2500);
    await tapNode(page, cdp, '/Glyphset/Board/A_41');
    await page.waitForFunction(() => traceling.state().awaitsFinger, null, { timeout: 120000 });
    const awaitsFingerAt = await page.evaluate(() => performance.now());
    await startRecorder(page);
    await traceWithTouches(page, cdp);
    await page.waitForFunction(() => traceling.state().completed, null, { timeout: 10000 })
      .catch(() => {});
    const frames = await stopRecorder(page);
    const report = await page.evaluate(() => traceling.report());
    if (!report.completed)
      fail('the trace of A was not completed: ' + JSON.stringify(report));
    if (report.glyph !== 'A_41' || report.strokes !== 3)
      fail('the report is not of A with its 3 strokes: ' + JSON.stringify(report));
    await takePicture(page, options, device.name + '-traced.png', fail);

    // Everything saved so far must be in the browser's storage when the page comes back.
    await page.evaluate(() => traceling.storageIdle());
    const saved = await page.evaluate(() => traceling.progress());
    if (saved.firstRunTime !== before.firstRunTime)
      fail('the first run time changed while the app ran: ' + JSON.stringify(saved));
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.traceling && (traceling.ready || traceling.failed),
                               null, { timeout: 120000 });
    const after = await page.evaluate(() => traceling.progress());
    if (JSON.stringify(after) !== JSON.stringify(saved))
      fail('the progress changed over a reload: before ' + JSON.stringify(saved) +
           ', after ' + JSON.stringify(after));
    await takePicture(page, options, device.name + '-reloaded.png', fail);
    const reportDownload = await downloadReport(page, cdp, fail);

    // Turned a quarter: the drawable follows the new shape of the screen.
    const turned = { width: device.viewport.height, height: device.viewport.width };
    await page.setViewportSize(turned);
    const wantW = turned.width * device.deviceScaleFactor;
    const wantH = turned.height * device.deviceScaleFactor;
    await page.waitForFunction(([w, h]) => {
      const s = traceling.state();
      return s.width === w && s.height === h;
    }, [wantW, wantH], { timeout: 10000 }).catch(async () => {
      const s = await page.evaluate(() => traceling.state());
      fail(`turned, the drawable is ${s.width}x${s.height}, not ${wantW}x${wantH}`);
    });
    // A few frames at the new size before the picture.
    const framesNow = (await page.evaluate(() => traceling.state())).frames;
    await page.waitForFunction((n) => traceling.state().frames > n + 5, framesNow);
    await takePicture(page, options, device.name + '-turned.png', fail);

    return { device: device.name, viewport: device.viewport, scale: device.deviceScaleFactor,
             firstFrameMs: started.firstFrameAt, awaitsFingerMs: awaitsFingerAt,
             firstStrokeMs: frames.firstStrokeAt, frames, report, reportDownload };
  } finally {
    await context.close();
  }
}

// Where WebGL 2 is missing the page says so in words, and the app is not started.
async function checkWithoutWebGL2(browser, base, options) {
  const context = await browser.newContext({
    viewport: devices[0].viewport, deviceScaleFactor: devices[0].deviceScaleFactor,
    isMobile: true, hasTouch: true,
  });
  await context.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return type === 'webgl2' ? null : getContext.call(this, type, ...rest);
    };
  });
  try {
    const page = await context.newPage();
    await page.goto(base + '/', { waitUntil: 'load' });
    const shown = await page.evaluate(() => ({
      message: !document.getElementById('message').hidden,
      loading: !document.getElementById('loading').hidden,
      title: document.querySelector('#message .title').textContent,
      text: document.querySelector('#message .text').textContent,
      started: typeof window.Module !== 'undefined',
    }));
    check(shown.message && !shown.loading && /WebGL 2/.test(shown.text) && !shown.started,
          'without WebGL 2 the page does not say so: ' + JSON.stringify(shown));
    if (options.shots)
      await page.screenshot({ path: path.join(options.shots, 'phone-no-webgl2.png'),
                              scale: 'css' });
  } finally {
    await context.close();
  }
}

async function main() {
  const options = parseArgs(process.argv.slice(2));
  const dir = path.resolve(options.page);
  const server = await serve(dir);
  const base = 'http://127.0.0.1:' + server.address().port;
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--autoplay-policy=no-user-gesture-required'];
  // Chromium's sandbox cannot start as root (containers); anywhere else it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args });
  const results = [];
  const version = browser.version();
  try {
    for (const device of devices) {
      const r = await runDevice(browser, base, device, options);
      results.push(r);
      const ms = (v) => v.toFixed(1) + ' ms';
      console.log(`web: ${r.device} ${r.viewport.width}x${r.viewport.height}@${r.scale}: ` +
                  `first frame ${ms(r.firstFrameMs)}, ready for the finger ` +
                  `${ms(r.awaitsFingerMs)}, first stroke traced ${ms(r.firstStrokeMs)} after ` +
                  `navigation; while tracing, frame interval median ${ms(r.frames.interval.median)}` +
                  ` (95% ${ms(r.frames.interval.p95)}), frame work median ` +
                  `${ms(r.frames.work.median)} (95% ${ms(r.frames.work.p95)}); A completed, ` +
                  `progress kept over a reload, report downloaded (${r.reportDownload.size} bytes), ` +
                  'drawable turned with the screen');
    }
    await checkWithoutWebGL2(browser, base, options);
    console.log('web: without WebGL 2 the page says so and does not start the app');
  } finally {
    await browser.close();
    server.close();
  }
  if (options.figures) {
    const figures = { browser: version, sizes: transferSizes(dir),
                      devices: results };
    fs.writeFileSync(options.figures, JSON.stringify(figures, null, 2) + '\n');
  }
}

main().catch((e) => {
  console.error('web: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
