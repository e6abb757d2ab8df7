// The world ranking in Chromium against a real talven-ranking on 127.0.0.1: a player joins in the
// panel, a battle played in the page is verified and shows on /ranking with the player's row
// marked beside one recorded natively, each watch link plays to the same end, a battle played offline waits in IndexedDB
// (through a reload) and is sent once the page is back online, and a new name shows on the board.
// A battle whose answer the network lost is sent again and the run the server names for it is
// followed to its place; sent by another player it is followed as the first sender's.
'use strict';
const {test, after} = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const web = require('./support.js');
const ranking = require('./ranking_server.js');
const {Play} = require('./play.js');

let server;
let context;
after(async () => {
  await context?.close();
  await server?.stop();
});

// From the sound choice to the end of one battle, dropping a charge now and then.
async function playOneBattle(play, xs, soundX = 97) {
  await play.chooseSound(soundX);
  await play.skipToMenu();
  await play.startGame();
  const ended = await play.battleToEnd(xs);
  await play.run(2);
  return ended;
}

// The page's clock moves on (its polls run) until its newest battle has settled.
async function untilSettled(page, what) {
  for (let i = 0; i < 120; i++) {
    const battles = (await web.state(page)).ranking.battles;
    const last = battles[battles.length - 1];
    if (last && (last.state === 'verified' || last.state === 'refused')) return last;
    await page.clock.runFor(1000);
    await new Promise((resolve) => setTimeout(resolve, 50)); // the server's own time to verify
  }
  throw new Error(`${what}: no verdict: ${JSON.stringify((await web.state(page)).ranking)}`);
}

// A battle talven-headless records (the desktop player's recorder, on a script), sent to the
// ranking by a player of its own; resolves to {run} once the server has settled it.
async function deskBattle(server) {
  const dir = web.scratch('desk');
  fs.writeFileSync(path.join(dir, 'battle.txt'),
    '20 up\ntap 97 176\n300 up\ntap 120 100\n200 up\ntap 120 165\n90 up\ntap 30 200\n6000 up\n');
  execFileSync(process.env.TALVEN_HEADLESS, ['--script', 'battle.txt', '--data-dir', 'data',
    '--record-replay', 'battle.replay'], {cwd: dir, env: web.nativeEnv(dir)});
  const api = `${server.url}api/v1`;
  const joined = await (await fetch(`${api}/players`, {method: 'POST', body: JSON.stringify({name: 'DESK TOP'}),
    headers: {'Content-Type': 'application/json'}})).json();
  const sent = await fetch(`${api}/runs`, {method: 'POST', body: fs.readFileSync(path.join(dir, 'battle.replay')),
    headers: {'Content-Type': 'application/octet-stream', Authorization: `Bearer ${joined.token}`}});
  const answer = await sent.text();
  assert.equal(sent.status, 202, answer);
  const id = JSON.parse(answer).id;
  for (let i = 0; i < 300; i++) {
    const run = await server.run(id);
    if (run.status !== 'queued') return {run};
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error('the desktop battle was never settled');
}

test('a battle played in the page is verified, ranked, watchable, and one played offline is sent later', async () => {
  server = await ranking.start(process.env.TALVEN_SITE);
  context = await web.launch();
  const page = await web.firstPage(context);
  const play = new Play(page);
  await play.open(server.url);
  await web.until(page, () => navigator.serviceWorker.controller !== null, null, 'the service worker');

  // Nothing is sent before joining; then the name goes up upper-cased.
  assert.equal((await web.state(page)).ranking.joined, null);
  await page.click('#ranking-toggle');
  await page.fill('#ranking-name', 'sea wolf');
  await page.click('#ranking-join button[type=submit]');
  await web.until(page, () => window.talven.state().ranking.joined !== null, null, 'joining');
  const me = (await web.state(page)).ranking.joined;
  assert.equal(me.name, 'SEA WOLF');

  const ended = await playOneBattle(play, [40, 200, 120, 80, 160]);
  const first = await untilSettled(page, 'the first battle');
  assert.equal(first.state, 'verified', first.text);
  assert.equal(first.text, 'verified: 1st today');
  const run = await server.run(first.run);
  assert.equal(run.status, 'verified');
  assert.equal(run.score, ended.score);
  assert.equal(run.player.id, me.id);

  // A battle recorded natively, as the desktop player records it, sent by another player.
  const desk = await deskBattle(server);
  assert.equal(desk.run.status, 'verified', JSON.stringify(desk.run));

  // On /ranking: both rows, the page's own marked as the player's, each link watching its battle
  // in the web player to the recorded end.
  const board = await context.newPage();
  await board.clock.install({time: new Date(web.CLOCK)});
  await board.clock.pauseAt(new Date(new Date(web.CLOCK).getTime() + 1000));
  for (const [id, score] of [[first.run, ended.score], [desk.run.id, desk.run.score]]) {
    await board.goto(`${server.url}ranking`);
    await web.until(board, () => document.querySelectorAll('#rows li').length === 2, null, 'both rows');
    const mine = board.locator('#rows li.mine');
    assert.equal(await mine.count(), 1);
    assert.equal(await mine.getAttribute('data-run'), first.run);
    assert.equal(await mine.getAttribute('data-player'), me.id);
    await board.locator(`#rows li[data-run="${id}"] a`).click();
    await web.until(board, () => document.documentElement.dataset.ready === 'replay', null, 'the watch page');
    await board.click('#watch-x16');
    for (let i = 0; i < 200 && (await board.evaluate(() => window.talven.state().matched)) < 0; i++) {
      await board.clock.runFor(1000);
    }
    const watched = await board.evaluate(() => window.talven.state());
    assert.equal(watched.matched, 1, JSON.stringify(watched));
    assert.equal(watched.score, score);
  }
  await board.close();

  // Offline: the page comes from its service worker, the battle waits in IndexedDB, through a
  // reload too, and goes out when the network is back. The server is stopped meanwhile: Chromium's
  // emulated offline mode alone lets a request that passes the service worker reach it, and loses
  // only the answer.
  await server.stop();
  await context.setOffline(true);
  const offline = await context.newPage();
  const offlinePlay = new Play(offline);
  await offlinePlay.open(server.url);
  // Sound ON: another start, so never the same battle as the first even if no tap lands in it.
  await playOneBattle(offlinePlay, [200, 40, 160, 120], 143);
  await offline.clock.runFor(1000);
  let battles = (await web.state(offline)).ranking.battles;
  assert.equal(battles[battles.length - 1].state, 'waiting');
  assert.equal(battles[battles.length - 1].text, 'kept until the network returns');
  await offline.close();
  const again = await context.newPage();
  const againPlay = new Play(again);
  await againPlay.open(server.url);
  await web.until(again, () => window.talven.state().ranking.battles.some((b) => b.state === 'waiting'), null,
    'the kept battle after a reload');
  server = await ranking.start(process.env.TALVEN_SITE, {dir: server.dir, port: server.port});
  await context.setOffline(false);
  const second = await untilSettled(again, 'the battle played offline');
  assert.equal(second.state, 'verified', second.text);
  assert.match(second.text, /^verified/); // 'verified: 1st today' or, not the best, 'verified (not ...)'
  battles = (await web.state(again)).ranking.battles;
  assert.equal(battles.filter((b) => b.state === 'verified').length, 2, JSON.stringify(battles));
  const rows = (await server.board('day')).rows;
  assert.equal(rows.filter((row) => row.player.id === me.id).length, 1, 'one row per player: their best');

  // A new name for the same player: the board shows it on their row.
  await again.click('#ranking-toggle');
  await again.fill('#ranking-new-name', 'sea lion');
  await again.click('#ranking-rename button[type=submit]');
  await web.until(again, () => window.talven.state().ranking.joined.name === 'SEA LION', null, 'the rename');
  const renamed = (await server.board('day')).rows.find((row) => row.player.id === me.id);
  assert.equal(renamed.player.name, 'SEA LION');
});

// Joins in the panel of a page open on the game.
async function joinAs(page, name) {
  await page.click('#ranking-toggle');
  await page.fill('#ranking-name', name);
  await page.click('#ranking-join button[type=submit]');
  await web.until(page, () => window.talven.state().ranking.joined !== null, null, `joining as ${name}`);
  return (await web.state(page)).ranking.joined;
}

test('a battle sent again after its answer was lost is followed to the run already there', async () => {
  const own = await ranking.start(process.env.TALVEN_SITE);
  const browsers = [];
  try {
    browsers.push(await web.launch());
    const page = await web.firstPage(browsers[0]);
    const play = new Play(page);
    await play.open(own.url);
    const me = await joinAs(page, 'lost one');

    // The first send reaches the server, but its answer never reaches the page.
    let lost = null;
    await page.route(`${own.url}api/v1/runs`, async (route) => {
      if (lost || route.request().method() !== 'POST') return route.continue();
      const response = await route.fetch();
      lost = {status: response.status(), body: await response.json()};
      await route.abort('internetdisconnected');
    });
    await playOneBattle(play, [40, 200, 120, 80, 160]);
    await web.until(page, () => window.talven.state().ranking.battles.at(-1)?.text === 'kept until the network returns',
      null, 'the send whose answer was lost');
    assert.equal(lost?.status, 202, JSON.stringify(lost));
    await page.unroute(`${own.url}api/v1/runs`);

    // Back online the page sends it again: the 409 names the run, which is followed to its place.
    await page.evaluate(() => window.dispatchEvent(new Event('online')));
    const again = await untilSettled(page, 'the battle sent again');
    assert.equal(again.run, lost.body.id);
    assert.equal(again.state, 'verified', again.text);
    assert.equal(again.text, 'verified: 1st today');
    const rows = (await own.board('day')).rows;
    assert.deepEqual(rows.map((row) => [row.player.id, row.run]), [[me.id, lost.body.id]]);

    // Another player's page holds the same battle (kept in its storage, as one from before a
    // reload): the server names the first run, and the panel says whose it is.
    browsers.push(await web.launch());
    const other = await web.firstPage(browsers[1]);
    await new Play(other).open(own.url);
    await joinAs(other, 'other one');
    await other.evaluate(async (url) => {
      const bytes = await (await fetch(url)).arrayBuffer();
      const db = await new Promise((resolve, reject) => {
        const open = indexedDB.open('talven-ranking', 1);
        open.onsuccess = () => resolve(open.result);
        open.onerror = () => reject(open.error);
      });
      await new Promise((resolve, reject) => {
        const tx = db.transaction('battles', 'readwrite');
        tx.objectStore('battles').put({bytes, finished: Date.now(), state: 'waiting', text: 'waiting to be sent'});
        tx.oncomplete = resolve;
        tx.onerror = () => reject(tx.error);
      });
      db.close();
    }, `${own.url}api/v1/runs/${lost.body.id}/replay`);
    await other.close();
    const reopened = await browsers[1].newPage();
    await new Play(reopened).open(own.url);
    const theirs = await untilSettled(reopened, 'the battle another player sent first');
    assert.equal(theirs.run, lost.body.id);
    assert.equal(theirs.state, 'verified', theirs.text);
    assert.equal(theirs.text, 'sent first by LOST ONE, verified: 1st today');
    assert.equal((await own.board('day')).rows.length, 1, 'no second run of the same battle');
  } finally {
    for (const browser of browsers) await browser.close();
    await own.stop();
  }
});
