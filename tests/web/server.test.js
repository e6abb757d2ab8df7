// The local server of make web-serve: the site's files with the types a browser needs, nothing from
// outside the site folder, and a clear message for a bad folder or port.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {spawnSync} = require('node:child_process');
const http = require('node:http');
const path = require('node:path');
const web = require('./support.js');

const SERVER = path.join(__dirname, '..', '..', 'runtime', 'web', 'serve.js');

let server;
before(async () => {
  server = await web.serve();
});
after(async () => {
  await server?.stop();
});

// A raw request, so paths like /../ reach the server as written.
function request(method, target) {
  return new Promise((resolve, reject) => {
    const req = http.request({host: '127.0.0.1', port: server.port, method, path: target}, (response) => {
      response.resume();
      response.on('end', () => resolve({status: response.statusCode, type: response.headers['content-type']}));
    });
    req.on('error', reject);
    req.end();
  });
}

const FILES = [
  {target: '/', status: 200, type: /^text\/html/},
  {target: '/index.html?test', status: 200, type: /^text\/html/},
  {target: '/talven.wasm', status: 200, type: /^application\/wasm$/},
  {target: '/talven.js', status: 200, type: /^text\/javascript/},
  {target: '/manifest.webmanifest', status: 200, type: /^application\/manifest\+json$/},
  {target: '/icons/talven.svg', status: 200, type: /^image\/svg\+xml$/},
  {target: '/no-such-file.js', status: 404},
  {target: '/../CMakeCache.txt', status: 404}, // beside the site folder, and never served
  {target: '/%2e%2e/CMakeCache.txt', status: 404},
  {target: '/..%2fCMakeCache.txt', status: 404},
];

for (const file of FILES) {
  test(`GET ${file.target} gives ${file.status}`, async () => {
    const response = await request('GET', file.target);
    assert.equal(response.status, file.status);
    if (file.type) assert.match(response.type, file.type);
  });
}

test('a request other than GET or HEAD is refused', async () => {
  assert.equal((await request('POST', '/index.html')).status, 405);
  assert.equal((await request('HEAD', '/index.html')).status, 200);
});

const BAD = [
  {name: 'a folder without the site', args: [web.scratch('empty'), '0'], message: /no index\.html in .*make web/},
  {name: 'a port that is no number', args: [process.env.TALVEN_SITE, 'eighty'], message: /port must be a whole number/},
  {name: 'a port out of range', args: [process.env.TALVEN_SITE, '70000'], message: /port must be a whole number/},
];

for (const bad of BAD) {
  test(`${bad.name} is refused with a message`, () => {
    const run = spawnSync(process.execPath, [SERVER, ...bad.args], {encoding: 'utf8', timeout: 30000});
    assert.equal(run.status, 2);
    assert.match(run.stderr, bad.message);
  });
}
