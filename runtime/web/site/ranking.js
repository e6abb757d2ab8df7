// The world ranking from the web player: a panel to join with a name (nothing is sent until the
// player does), every finished battle kept in IndexedDB and sent in the background, again when
// the network returns, and what became of each as the server tells it.
import {RANKING_SERVER} from './ranking-server.js';

const SERVER = (RANKING_SERVER || location.origin).replace(/\/+$/, '');
const API = `${SERVER}/api/v1`;
const NAME_RULE = /^[A-Z0-9 .-]{3,12}$/;
const RETRY_MS = 30000;      // a refused or unreachable server is tried again after this
const POLL_MS = [1000, 2000, 4000, 8000, 15000]; // a queued run is asked about again after these
const KEPT_DONE = 12;        // settled battles kept for the list; older ones are forgotten
const STORAGE_WAIT_MS = 5000; // storage that answers not at all counts as none

const panel = document.getElementById('ranking');
const toggle = document.getElementById('ranking-toggle');
const body = document.getElementById('ranking-body');
const joinForm = document.getElementById('ranking-join');
const nameField = document.getElementById('ranking-name');
const joined = document.getElementById('ranking-joined');
const me = document.getElementById('ranking-me');
const leaveButton = document.getElementById('ranking-leave');
const renameForm = document.getElementById('ranking-rename');
const newNameField = document.getElementById('ranking-new-name');
const list = document.getElementById('ranking-battles');
const note = document.getElementById('ranking-note');
const boardsLink = document.getElementById('ranking-boards');

// --- IndexedDB: the account and the battles, with a memory stand-in where there is none -------

function request(req) {
  return new Promise((resolve, reject) => {
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}

const store = {
  db: null,
  memory: {account: null, battles: new Map(), next: 1},
  async open() {
    try {
      const open = indexedDB.open('talven-ranking', 1);
      open.onupgradeneeded = () => {
        open.result.createObjectStore('account');
        open.result.createObjectStore('battles', {keyPath: 'n', autoIncrement: true});
      };
      this.db = await Promise.race([request(open), new Promise((resolve, reject) =>
        setTimeout(() => reject(new Error('no answer')), STORAGE_WAIT_MS))]);
    } catch (error) {
      this.db = null; // battles wait in memory while the page is open
    }
  },
  async run(name, mode, work) {
    const tx = this.db.transaction(name, mode);
    const result = await request(work(tx.objectStore(name)));
    await new Promise((resolve, reject) => {
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error);
    });
    return result;
  },
  async account() {
    if (!this.db) return this.memory.account;
    return (await this.run('account', 'readonly', (s) => s.get('me'))) ?? null;
  },
  async setAccount(account) {
    if (!this.db) {
      this.memory.account = account;
      return;
    }
    await this.run('account', 'readwrite', (s) => (account ? s.put(account, 'me') : s.delete('me')));
  },
  async battles() {
    if (!this.db) return [...this.memory.battles.values()];
    return this.run('battles', 'readonly', (s) => s.getAll());
  },
  async put(battle) {
    if (!this.db) {
      if (battle.n === undefined) battle.n = this.memory.next++;
      this.memory.battles.set(battle.n, battle);
      return battle.n;
    }
    battle.n = await this.run('battles', 'readwrite', (s) => s.put(battle));
    return battle.n;
  },
  async remove(n) {
    if (!this.db) {
      this.memory.battles.delete(n);
      return;
    }
    await this.run('battles', 'readwrite', (s) => s.delete(n));
  },
};

// The ranking page of this origin marks the player's own rows by this id (never the token).
function remember(id) {
  try {
    if (id) localStorage.setItem('talven-ranking-player', id);
    else localStorage.removeItem('talven-ranking-player');
  } catch (error) { /* without storage the rows are not marked */ }
}

// --- Talking to the server -------------------------------------------------------------------

// The server's answer as {status, body}; a network failure throws.
async function call(method, path, {json, bytes, token} = {}) {
  const headers = {};
  if (token) headers.Authorization = `Bearer ${token}`;
  let payload;
  if (json !== undefined) {
    headers['Content-Type'] = 'application/json';
    payload = JSON.stringify(json);
  } else if (bytes !== undefined) {
    headers['Content-Type'] = 'application/octet-stream';
    payload = bytes;
  }
  const response = await fetch(`${API}${path}`, {method, headers, body: payload, cache: 'no-store'});
  let answer = {};
  try {
    answer = await response.json();
  } catch (error) { /* an answer that is not JSON says nothing more than its status */ }
  const retry = Number(response.headers.get('Retry-After'));
  return {status: response.status, body: answer, retryMs: retry > 0 ? retry * 1000 : 0};
}

function ordinal(n) {
  const tens = n % 100;
  const suffix = tens >= 11 && tens <= 13 ? 'th' : ['th', 'st', 'nd', 'rd'][n % 10] || 'th';
  return `${n}${suffix}`;
}

// What a verified run's ranks say: its best board first. `whose` owns it: 'your' or a name's.
function rankText(rank, whose) {
  if (rank?.day) return `verified: ${ordinal(rank.day)} today`;
  if (rank?.week) return `verified: ${ordinal(rank.week)} this week`;
  if (rank?.all) return `verified: ${ordinal(rank.all)} of all time`;
  return `verified (not ${whose} best today)`;
}

// --- The panel and the queue ---------------------------------------------------------------

export const ranking = {
  account: null,
  battles: [],      // the list as shown, oldest first
  last: null,       // the last finished battle's replay, joined or not
  pumping: false,
  again: false,
  timer: 0,
  polls: new Map(), // run id → poll timer

  async start() {
    await store.open();
    this.account = await store.account();
    if (this.account) remember(this.account.id);
    this.battles = (await store.battles()).sort((a, b) => a.n - b.n);
    boardsLink.href = `${SERVER}/ranking`;
    toggle.addEventListener('click', () => this.show(body.hidden));
    joinForm.addEventListener('submit', (event) => {
      event.preventDefault();
      this.join(nameField.value);
    });
    leaveButton.addEventListener('click', () => this.leave());
    renameForm.addEventListener('submit', (event) => {
      event.preventDefault();
      this.rename(newNameField.value);
    });
    window.addEventListener('online', () => this.pump());
    panel.hidden = false;
    this.render();
    this.pump();
    for (const battle of this.battles) if (battle.state === 'sent') this.poll(battle, 0);
  },

  show(open) {
    body.hidden = !open;
    toggle.setAttribute('aria-expanded', String(open));
  },

  say(text) {
    note.textContent = text;
  },

  // The name as the ranking takes it, or null (said) when it cannot be one.
  nameOf(typed) {
    const name = typed.trim().toUpperCase();
    if (NAME_RULE.test(name)) return name;
    this.say('A name is 3 to 12 letters, digits, spaces, dots or dashes.');
    return null;
  },

  // Sends a name to the ranking; the answer when it has the expected status, else null (said).
  async nameCall(method, path, name, expected, token) {
    let answer;
    try {
      answer = await call(method, path, {json: {name}, token});
    } catch (error) {
      this.say('The ranking cannot be reached; try again when the network is back.');
      return null;
    }
    if (answer.status === expected) return answer;
    this.say(answer.status === 409 ? `${name} is taken; choose another name.` :
      answer.body.error || `The ranking refused (${answer.status}).`);
    return null;
  },

  async join(typed) {
    const name = this.nameOf(typed);
    if (!name) return;
    this.say('Joining...');
    const answer = await this.nameCall('POST', '/players', name, 201);
    if (!answer) return;
    this.account = {id: answer.body.id, name: answer.body.name, token: answer.body.token};
    await store.setAccount(this.account);
    remember(this.account.id);
    this.say('');
    this.render();
    this.pump(); // battles kept from before a lost token go out under the new name
  },

  // A new name for the same player: their battles stay theirs.
  async rename(typed) {
    const name = this.nameOf(typed);
    if (!name || !this.account) return;
    const answer = await this.nameCall('PATCH', `/players/${encodeURIComponent(this.account.id)}`,
      name, 200, this.account.token);
    if (!answer) return;
    this.account = {...this.account, name: answer.body.name || name};
    await store.setAccount(this.account);
    newNameField.value = '';
    this.say(`Renamed to ${this.account.name}.`);
    this.render();
  },

  // Forgets the name on this device; battles not sent yet are dropped with it.
  async leave() {
    this.account = null;
    await store.setAccount(null);
    remember(null);
    for (const battle of this.battles) await store.remove(battle.n);
    this.battles = [];
    this.say('');
    this.render();
  },

  // After each tick: battles the game finished since, kept and sent while joined.
  collect(game) {
    for (let size = game._talven_replay_size(); size > 0; size = game._talven_replay_size()) {
      const at = game._talven_replay_bytes();
      const bytes = game.HEAPU8.slice(at, at + size);
      game._talven_replay_taken();
      this.last = bytes;
      if (this.account) this.add(bytes.buffer);
    }
  },

  async add(bytes) {
    const battle = {bytes, finished: Date.now(), state: 'waiting', text: 'waiting to be sent'};
    this.battles.push(battle);
    await store.put(battle);
    this.render();
    this.pump();
  },

  async settle(battle, state, text) {
    battle.state = state;
    battle.text = text;
    delete battle.bytes; // sent: the server keeps it now
    await store.put(battle);
    const done = this.battles.filter((b) => b.state !== 'waiting' && b.state !== 'sent');
    for (const old of done.slice(0, Math.max(0, done.length - KEPT_DONE))) {
      await store.remove(old.n);
      this.battles.splice(this.battles.indexOf(old), 1);
    }
    this.render();
  },

  // Sends the waiting battles oldest first, one at a time; stops at the first that cannot go.
  async pump() {
    if (this.pumping) {
      this.again = true;
      return;
    }
    this.pumping = true;
    clearTimeout(this.timer);
    try {
      do {
        this.again = false;
        for (const battle of this.battles.filter((b) => b.state === 'waiting')) {
          if (!this.account || !(await this.send(battle))) break;
        }
      } while (this.again);
    } finally {
      this.pumping = false;
    }
  },

  // One battle to the server; false when it must wait (offline, busy, no longer joined).
  async send(battle) {
    let answer;
    try {
      answer = await call('POST', '/runs', {bytes: battle.bytes, token: this.account.token});
    } catch (error) {
      battle.text = 'kept until the network returns';
      this.render();
      this.timer = setTimeout(() => this.pump(), RETRY_MS); // or sooner, on the 'online' event
      return false;
    }
    // A 409 naming a run: the same battle is on the ranking already, mostly from a try whose
    // answer the network lost. That run is followed as a fresh one.
    if (answer.status === 202 || (answer.status === 409 && answer.body.id)) {
      battle.state = 'sent';
      battle.run = answer.body.id;
      battle.text = answer.status === 202 ? 'sent: being verified' : 'on the ranking already: asking how it placed';
      delete battle.bytes;
      await store.put(battle);
      this.render();
      this.poll(battle, 0);
      return true;
    }
    if (answer.status === 401 || answer.status === 403) {
      battle.text = 'waiting: the ranking no longer knows this name; join again';
      this.account = null;
      await store.setAccount(null);
      this.render();
      return false;
    }
    if (answer.status === 409) {
      // The same battle is on the ranking already, its run not named (hidden, or an older server).
      await this.settle(battle, 'duplicate', 'sent before: an earlier try reached the ranking');
      return true;
    }
    if (answer.status === 400 || answer.status === 413 || answer.status === 422) {
      await this.settle(battle, 'refused', `refused: ${answer.body.error || `status ${answer.status}`}`);
      return true;
    }
    battle.text = `kept: the ranking is busy (${answer.status}); trying again soon`;
    this.render();
    this.timer = setTimeout(() => this.pump(), answer.retryMs || RETRY_MS);
    return false;
  },

  // Asks about a sent run until it is verified or refused.
  poll(battle, attempt) {
    clearTimeout(this.polls.get(battle.run));
    const wait = POLL_MS[Math.min(attempt, POLL_MS.length - 1)];
    this.polls.set(battle.run, setTimeout(async () => {
      let answer;
      try {
        answer = await call('GET', `/runs/${encodeURIComponent(battle.run)}`);
      } catch (error) {
        this.poll(battle, attempt + 1);
        return;
      }
      const run = answer.body;
      // The same battle sent first by another player is on the ranking as theirs.
      const owner = run.player && this.account && run.player.id !== this.account.id ? run.player.name : '';
      const first = owner ? `sent first by ${owner}, ` : '';
      if (answer.status === 200 && run.status === 'verified') {
        this.polls.delete(battle.run);
        battle.score = run.score;
        await this.settle(battle, 'verified', first + rankText(run.rank, owner ? `${owner}'s` : 'your'));
      } else if (answer.status === 200 && run.status === 'refused') {
        this.polls.delete(battle.run);
        await this.settle(battle, 'refused', `${first}refused: ${run.reason || 'did not verify'}`);
      } else if (answer.status === 404) {
        this.polls.delete(battle.run);
        await this.settle(battle, 'refused', 'the ranking lost this run');
      } else {
        this.poll(battle, attempt + 1);
      }
    }, wait));
  },

  render() {
    const on = Boolean(this.account);
    joinForm.hidden = on;
    joined.hidden = !on;
    me.textContent = on ? this.account.name : '';
    toggle.textContent = on ? `Ranking: ${this.account.name}` : 'World ranking';
    list.replaceChildren(...this.battles.slice().reverse().map((battle) => {
      const item = document.createElement('li');
      item.dataset.state = battle.state;
      const when = new Date(battle.finished);
      const time = when.toLocaleTimeString('en-GB', {hour: '2-digit', minute: '2-digit'});
      const score = battle.score !== undefined ? ` ${battle.score}0` : '';
      item.textContent = `${time}${score}: ${battle.text}`;
      if (battle.run && battle.state === 'verified') {
        const watch = document.createElement('a');
        watch.href = `?replay=${encodeURIComponent(`${API}/runs/${battle.run}/replay`)}`;
        watch.textContent = 'watch';
        item.append(' ', watch);
      }
      return item;
    }));
  },

  state() {
    return {
      joined: this.account ? {id: this.account.id, name: this.account.name} : null,
      battles: this.battles.map((b) => ({state: b.state, run: b.run ?? null, text: b.text})),
    };
  },
};
