// The local server against requests meant to hurt it, on a scratch site of its own: bytes that no
// path may hold, links and pipes that lead out of the site or never end, ranges, slow clients,
// and the precompressed files it serves beside the plain ones.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {spawn, execFileSync} = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const http = require('node:http');

const SERVER = path.join(__dirname, '..', '..', 'runtime', 'web', 'serve.js');
const SCRIPT = 'export const answer = 42;\n'.repeat(200);
const WASM = Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]);
const HUGE = 3 * 1024 * 1024 * 1024; // past what a whole-file read can hold

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'talven-serve-'));
const site = path.join(scratch, 'site');
const outside = path.join(scratch, 'outside');
let server;
let port;

function makeSite() {
  fs.mkdirSync(site);
  fs.mkdirSync(outside);
  fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>t</title>\n');
  fs.writeFileSync(path.join(site, 'digits.txt'), '0123456789');
  fs.writeFileSync(path.join(site, 'app.js'), SCRIPT);
  fs.writeFileSync(path.join(site, 'app.js.br'), zlib.brotliCompressSync(SCRIPT));
  fs.writeFileSync(path.join(site, 'app.js.gz'), zlib.gzipSync(SCRIPT));
  fs.writeFileSync(path.join(site, 'only-gz.js'), SCRIPT);
  fs.writeFileSync(path.join(site, 'only-gz.js.gz'), zlib.gzipSync(SCRIPT));
  fs.writeFileSync(path.join(site, 'game.wasm'), WASM);
  fs.writeFileSync(path.join(site, 'game.wasm.br'), zlib.brotliCompressSync(WASM));
  fs.writeFileSync(path.join(site, 'manifest.webmanifest'), '{}');
  fs.writeFileSync(path.join(site, 'manifest.webmanifest.gz'), zlib.gzipSync('{}'));
  fs.writeFileSync(path.join(outside, 'secret.txt'), 'not for the web\n');
  fs.symlinkSync(path.join(outside, 'secret.txt'), path.join(site, 'secret.txt'));
  fs.symlinkSync(outside, path.join(site, 'linked'));
  fs.symlinkSync(path.join(outside, 'secret.txt'), path.join(site, 'digits.txt.br')); // a variant out of the site
  fs.symlinkSync(path.join(site, 'digits.txt'), path.join(site, 'same-digits.txt'));
  execFileSync('mkfifo', [path.join(site, 'pipe.js')]);
  const huge = fs.openSync(path.join(site, 'huge.bin'), 'w');
  fs.ftruncateSync(huge, HUGE); // sparse: no disk is spent
  fs.closeSync(huge);
}

before(async () => {
  makeSite();
  server = spawn(process.execPath, [SERVER, site, '0'], {stdio: ['ignore', 'pipe', 'inherit']});
  port = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const found = out.match(/127\.0\.0\.1:(\d+)\//);
      if (found) resolve(Number(found[1]));
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
});

after(() => {
  server?.kill();
  fs.rmSync(scratch, {recursive: true, force: true});
});

// One request as written, with the whole body.
function get(target, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = http.request({host: '127.0.0.1', port, method, path: target, headers, agent: false}, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks)}));
    });
    req.setTimeout(20000, () => req.destroy(new Error(`no answer to ${target}`)));
    req.on('error', reject);
    req.end();
  });
}

// Raw bytes on a socket, for requests no client library would send; resolves to what came back.
function raw(bytes) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => socket.end(bytes));
    let got = '';
    socket.setTimeout(20000, () => socket.destroy(new Error('no answer')));
    socket.on('data', (c) => (got += c));
    socket.on('close', () => resolve(got));
    socket.on('error', reject);
  });
}

async function stillServes() {
  const page = await get('/');
  assert.equal(page.status, 200);
  assert.equal(server.exitCode, null);
}

const HOSTILE = [
  {target: '/%00', status: 400},
  {target: '/index.html%00.png', status: 400},
  {target: '/%E0%A4%A', status: 400},
  {target: '/%', status: 400},
  {target: '/%C0%AF', status: 400},
  {target: '/secret.txt', status: 404},
  {target: '/linked/secret.txt', status: 404},
  {target: '/pipe.js', status: 404},
  {target: '/linked/', status: 404},
  {target: '/same-digits.txt', status: 200}, // a link that stays inside the site is served
];

for (const hostile of HOSTILE) {
  test(`${hostile.target} gives ${hostile.status} and the server goes on`, async () => {
    const response = await get(hostile.target);
    assert.equal(response.status, hostile.status);
    assert.ok(!response.body.includes('not for the web'));
    await stillServes();
  });
}

test('a request line no parser takes is answered 400 and the server goes on', async () => {
  assert.match(await raw('GET /\x00 HTTP/1.1\r\nHost: x\r\n\r\n'), /^HTTP\/1\.1 400/);
  assert.match(await raw('\x16\x03\x01garbage\r\n\r\n'), /^HTTP\/1\.1 400/);
  await stillServes();
});

const RANGES = [
  {range: 'bytes=2-5', status: 206, body: '2345', contentRange: 'bytes 2-5/10'},
  {range: 'bytes=7-', status: 206, body: '789', contentRange: 'bytes 7-9/10'},
  {range: 'bytes=-3', status: 206, body: '789', contentRange: 'bytes 7-9/10'},
  {range: 'bytes=8-40', status: 206, body: '89', contentRange: 'bytes 8-9/10'},
  {range: 'bytes=10-', status: 416, body: '', contentRange: 'bytes */10'},
  {range: 'bytes=-0', status: 416, body: '', contentRange: 'bytes */10'},
  {range: 'lines=1-2', status: 200, body: '0123456789'},
  {range: 'bytes=5-2', status: 200, body: '0123456789'},
];

for (const r of RANGES) {
  test(`Range ${r.range} gives ${r.status}`, async () => {
    const response = await get('/digits.txt', {Range: r.range});
    assert.equal(response.status, r.status);
    assert.equal(response.body.toString(), r.body);
    assert.equal(response.headers['content-range'], r.contentRange);
  });
}

test('a file too large to read whole is streamed, its ranges too', async () => {
  const head = await get('/huge.bin', {}, 'HEAD');
  assert.equal(head.status, 200);
  assert.equal(Number(head.headers['content-length']), HUGE);
  const tail = await get('/huge.bin', {Range: `bytes=${HUGE - 4}-`});
  assert.equal(tail.status, 206);
  assert.deepEqual([...tail.body], [0, 0, 0, 0]);
  await stillServes();
});

const ENCODED = [
  {target: '/app.js', accept: 'br, gzip', encoding: 'br', type: /^text\/javascript/, plain: SCRIPT},
  {target: '/app.js', accept: 'gzip', encoding: 'gzip', type: /^text\/javascript/, plain: SCRIPT},
  {target: '/app.js', accept: 'br;q=0, gzip;q=0.5', encoding: 'gzip', type: /^text\/javascript/, plain: SCRIPT},
  {target: '/app.js', accept: 'identity', encoding: undefined, type: /^text\/javascript/, plain: SCRIPT},
  {target: '/app.js', accept: undefined, encoding: undefined, type: /^text\/javascript/, plain: SCRIPT},
  {target: '/only-gz.js', accept: 'br, gzip', encoding: 'gzip', type: /^text\/javascript/, plain: SCRIPT},
  {target: '/game.wasm', accept: 'gzip, deflate, br', encoding: 'br', type: /^application\/wasm$/, plain: WASM},
  {target: '/manifest.webmanifest', accept: 'gzip', encoding: 'gzip', type: /^application\/manifest\+json$/, plain: '{}'},
  {target: '/digits.txt', accept: 'br', encoding: undefined, type: /octet-stream/, plain: '0123456789'},
];

function decode(body, encoding) {
  if (encoding === 'br') return zlib.brotliDecompressSync(body);
  if (encoding === 'gzip') return zlib.gunzipSync(body);
  return body;
}

for (const e of ENCODED) {
  test(`${e.target} with Accept-Encoding ${e.accept} comes as ${e.encoding || 'itself'}`, async () => {
    const response = await get(e.target, e.accept === undefined ? {} : {'Accept-Encoding': e.accept});
    assert.equal(response.status, 200);
    assert.equal(response.headers['content-encoding'], e.encoding);
    assert.match(response.headers['content-type'], e.type);
    assert.match(response.headers.vary || '', /Accept-Encoding/);
    assert.deepEqual(decode(response.body, e.encoding), Buffer.from(e.plain));
  });
}

// Sockets that open and then send a header a byte at a time, or nothing at all, are closed by
// the server within its timeouts; the test gives up long after them.
test('slow and silent clients are cut off', {timeout: 60000}, async () => {
  const sockets = [];
  const closed = [];
  for (let i = 0; i < 40; i++) {
    const socket = net.connect(port, '127.0.0.1');
    sockets.push(socket);
    closed.push(new Promise((resolve) => socket.on('close', resolve)));
    socket.on('error', () => {});
    socket.resume(); // reads the server's answer and its end
    if (i % 2 === 0) {
      const header = 'GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ';
      let sent = 0;
      const drip = setInterval(() => {
        if (socket.destroyed) return clearInterval(drip);
        socket.write(header[sent % header.length] === '\r' ? 'a' : header[sent % header.length]);
        sent++;
      }, 500);
      socket.on('close', () => clearInterval(drip));
    }
  }
  let timer;
  const gaveUp = new Promise((resolve) => (timer = setTimeout(() => resolve('open'), 45000)));
  const outcome = await Promise.race([Promise.all(closed).then(() => 'closed'), gaveUp]);
  clearTimeout(timer);
  sockets.forEach((s) => s.destroy());
  assert.equal(outcome, 'closed');
  await stillServes();
});
