// A real talven-ranking for the browser tests: on 127.0.0.1 with a fresh SQLite file in a scratch
// folder, serving the site; its API asked directly for what the tests compare with.
'use strict';
const {spawn} = require('node:child_process');
const path = require('node:path');
const web = require('./support.js');

const RANKING = process.env.TALVEN_RANKING;
const WAIT_MS = 30000;

// Resolves to {url, port, dir, stop, run(id), board(name)} once the server says where it listens.
// Given the dir and port of one stopped before, it starts again on its database and address.
function start(site, again = {}) {
  const dir = again.dir ?? web.scratch('ranking');
  const args = ['--db', `sqlite:${path.join(dir, 'ranking.db')}`, '--site', site, '--listen', '127.0.0.1',
    '--port', String(again.port ?? 0)];
  const server = spawn(RANKING, args, {cwd: dir, stdio: ['ignore', 'pipe', 'pipe'],
    env: {...process.env, HOME: dir, TZ: 'UTC', LC_ALL: 'C'}});
  let said = '';
  const stopped = new Promise((resolve) => server.on('exit', resolve));
  const stop = () => {
    if (server.exitCode === null && server.signalCode === null) server.kill('SIGTERM');
    return stopped;
  };
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      stop();
      reject(new Error(`talven-ranking did not say where it listens: ${said}`));
    }, WAIT_MS);
    const read = (chunk) => {
      said += chunk;
      const found = said.match(/http:\/\/127\.0\.0\.1:(\d+)/);
      if (!found) return;
      clearTimeout(timer);
      const url = `http://127.0.0.1:${found[1]}/`;
      const get = async (what) => {
        const response = await fetch(`${url}api/v1/${what}`);
        if (!response.ok) throw new Error(`GET ${what}: ${response.status} ${await response.text()}`);
        return response.json();
      };
      resolve({url, port: Number(found[1]), dir, stop, run: (id) => get(`runs/${encodeURIComponent(id)}`),
        board: (name) => get(`boards/${name}`)});
    };
    server.stdout.on('data', read);
    server.stderr.on('data', read);
    server.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`talven-ranking stopped (${code}): ${said}`));
    });
    process.on('exit', () => server.kill('SIGKILL'));
  });
}

module.exports = {start};
