// A static file server for the web player on 127.0.0.1, for a local try and for the browser
// tests. Usage: node serve.js SITE_DIR [PORT]; port 0 takes a free one. Prints the address.
// Serves only regular files inside the site, streamed, with ranges, and the precompressed
// FILE.br or FILE.gz beside a file when the browser accepts it.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
};

// The precompressed forms looked for beside a file, best first.
const ENCODINGS = [
  {name: 'br', suffix: '.br'},
  {name: 'gzip', suffix: '.gz'},
];

// A client that sends its headers slowly, or goes quiet, gives its socket up.
const HEADERS_MS = 10000;
const REQUEST_MS = 30000;
const KEEP_ALIVE_MS = 5000;
const IDLE_MS = 15000;

const site = path.resolve(process.argv[2] || '.');
if (!fs.existsSync(path.join(site, 'index.html'))) {
  console.error(`serve.js: no index.html in ${site}; build the site first with: make web`);
  process.exit(2);
}
// Links inside the site are followed only to files whose real path is inside it too.
const root = fs.realpathSync(site);
const port = Number(process.argv[3] ?? 8080);
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`serve.js: the port must be a whole number from 0 to 65535, not '${process.argv[3]}'`);
  process.exit(2);
}

// The encodings that the Accept-Encoding header allows (q above 0), by name.
function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return accepted;
}

// Opens file for reading when its real path lies inside the site and it is a regular file;
// resolves to {fd, size} or null. Never waits on a pipe or a device.
async function openInside(file) {
  let real;
  try {
    real = await fs.promises.realpath(file);
  } catch {
    return null;
  }
  if (!real.startsWith(root + path.sep)) return null;
  let handle;
  try {
    handle = await fs.promises.open(real, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK | fs.constants.O_NOFOLLOW);
    const stat = await handle.stat();
    if (stat.isFile()) return {handle, size: stat.size};
  } catch {
    // falls through: not served
  }
  await handle?.close().catch(() => {});
  return null;
}

// The byte range asked for as {start, end} (end included), 'whole' for none or one not
// understood, 'unsatisfiable' for one that lies past the end.
function parseRange(header, size) {
  if (header === undefined) return 'whole';
  const found = /^bytes=(\d*)-(\d*)$/.exec(String(header).trim());
  if (!found || (found[1] === '' && found[2] === '')) return 'whole';
  let start;
  let end;
  if (found[1] === '') {
    const suffix = Number(found[2]);
    if (suffix === 0) return 'unsatisfiable';
    start = Math.max(0, size - suffix);
    end = size - 1;
  } else {
    start = Number(found[1]);
    end = found[2] === '' ? size - 1 : Math.min(Number(found[2]), size - 1);
    if (found[2] !== '' && Number(found[2]) < start) return 'whole';
  }
  if (start >= size) return 'unsatisfiable';
  return {start, end};
}

// The file to send for name: its precompressed form when one is there and accepted.
async function chooseFile(file, acceptHeader) {
  const accepted = acceptedEncodings(acceptHeader);
  for (const encoding of ENCODINGS) {
    if (!accepted.has(encoding.name)) continue;
    const opened = await openInside(file + encoding.suffix);
    if (opened) return {...opened, encoding: encoding.name};
  }
  const opened = await openInside(file);
  return opened && {...opened, encoding: null};
}

function notFound(response) {
  response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
}

async function answer(request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, {Allow: 'GET, HEAD'}).end();
    return;
  }
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  if (name.includes('\0')) {
    response.writeHead(400).end();
    return;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.join(root, path.normalize(name));
  // Nothing outside the site folder is ever served.
  if (!file.startsWith(root + path.sep)) {
    notFound(response);
    return;
  }
  const chosen = await chooseFile(file, request.headers['accept-encoding']);
  if (!chosen) {
    notFound(response);
    return;
  }
  const {handle, size, encoding} = chosen;
  const headers = {
    'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    'Accept-Ranges': 'bytes',
    Vary: 'Accept-Encoding',
  };
  if (encoding) headers['Content-Encoding'] = encoding;
  const range = parseRange(request.headers.range, size);
  if (range === 'unsatisfiable') {
    await handle.close();
    response.writeHead(416, {...headers, 'Content-Range': `bytes */${size}`}).end();
    return;
  }
  const {start, end} = range === 'whole' ? {start: 0, end: size - 1} : range;
  if (range === 'whole') {
    response.writeHead(200, {...headers, 'Content-Length': size});
  } else {
    response.writeHead(206, {...headers, 'Content-Length': end - start + 1, 'Content-Range': `bytes ${start}-${end}/${size}`});
  }
  if (request.method === 'HEAD' || size === 0) {
    await handle.close();
    response.end();
    return;
  }
  const stream = handle.createReadStream({start, end});
  stream.on('error', () => response.destroy());
  response.on('close', () => stream.destroy());
  stream.pipe(response);
}

const server = http.createServer({
  headersTimeout: HEADERS_MS,
  requestTimeout: REQUEST_MS,
  keepAliveTimeout: KEEP_ALIVE_MS,
  connectionsCheckingInterval: 1000,
}, (request, response) => {
  answer(request, response).catch(() => {
    // A request that fails in a way not foreseen ends alone, never the server.
    if (!response.headersSent) response.writeHead(500).end();
    else response.destroy();
  });
});
server.on('connection', (socket) => socket.setTimeout(IDLE_MS, () => socket.destroy()));
// A request that cannot be parsed, or whose headers came too slowly, gets its answer and the
// socket is closed at once, whether or not the client goes on sending.
server.on('clientError', (error, socket) => {
  const status = error.code === 'ERR_HTTP_REQUEST_TIMEOUT' ? '408 Request Timeout' : '400 Bad Request';
  if (socket.writable && !socket.destroyed) {
    socket.end(`HTTP/1.1 ${status}\r\nConnection: close\r\n\r\n`, () => socket.destroy());
  } else {
    socket.destroy();
  }
});

server.on('error', (error) => {
  console.error(`serve.js: cannot serve on 127.0.0.1:${port}: ${error.message}`);
  process.exit(1);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`Talven is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops it)`);
});
