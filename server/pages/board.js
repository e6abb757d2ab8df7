// The world ranking page: the day's, the week's and the all-time board from the ranking's API,
// every line in the game's own font and colours, the player's own row marked as the game marks a
// new entry, and each row a link that watches its battle in the web player.
import {PALETTE, INK, GLYPHS} from '/ranking/font.js';

const API = '/api/v1';
const PAGE_ROWS = 50;
const AROUND_ROWS = 5;
const REFRESH_MS = 30000;
const SCALE = 2;           // screen pixels per font pixel
const ROW_CHARS = 29;      // as wide as a row of the game's own ranking screen
const MINE = PALETTE[72];  // the game's colour for the row of the last battle
const BACKDROP = PALETTE[5];

// The player id the web player of this origin joined with, if it did.
const myId = (() => {
  try {
    return localStorage.getItem('talven-ranking-player');
  } catch (error) {
    return null;
  }
})();

// --- Text in the game's font ------------------------------------------------------------------

// The glyph of a character; anything the font lacks is drawn as '?'.
function glyph(ch) {
  const code = ch.charCodeAt(0);
  return GLYPHS[code >= 32 && code < 128 ? code - 32 : '?'.charCodeAt(0) - 32];
}

// A canvas with `text` in the font, `width` characters wide, on `background` (none: clear).
function textCanvas(text, width = text.length, scale = SCALE, background = null) {
  const canvas = document.createElement('canvas');
  canvas.width = width * 8 * scale;
  canvas.height = 10 * scale;
  canvas.style.width = `${canvas.width}px`;
  const g = canvas.getContext('2d');
  if (background) {
    g.fillStyle = background;
    g.fillRect(0, 0, canvas.width, canvas.height);
  }
  [...text].slice(0, width).forEach((ch, i) => {
    const cells = glyph(ch);
    for (let p = 0; p < 64; p++) {
      if (cells[p] === '.') continue;
      g.fillStyle = PALETTE[INK[cells.charCodeAt(p) - 97]];
      g.fillRect((i * 8 + (p % 8)) * scale, (1 + Math.floor(p / 8)) * scale, scale, scale);
    }
  });
  canvas.setAttribute('aria-hidden', 'true');
  return canvas;
}

function labelWith(element, text, width, scale) {
  element.prepend(textCanvas(text, width, scale));
}

// --- The boards ---------------------------------------------------------------------------------

const BOARDS = {day: 'TODAY', week: 'THIS WEEK', all: 'ALL TIME'};
const MONTHS = ['JAN', 'FEB', 'MAR', 'APR', 'MAY', 'JUN', 'JUL', 'AUG', 'SEP', 'OCT', 'NOV', 'DEC'];

const rowsList = document.getElementById('rows');
const aroundList = document.getElementById('around');
const moreButton = document.getElementById('more');
const period = document.getElementById('period');
const status = document.getElementById('status');
const tabs = [...document.querySelectorAll('nav button')];

const view = {board: 'day', rows: [], done: false, loading: false};

// A row as the game's ranking screen lays it out: place, score shown ten times its stored value,
// level, then the name in place of the date.
function rowText(row) {
  const place = String(row.rank).padStart(3);
  const score = `${row.score}0`.padStart(9);
  const level = String(row.level + 1).padStart(2, '0');
  return `${place}.${score} ${level} ${row.player.name}`.slice(0, ROW_CHARS);
}

function dayText(iso) {
  const d = new Date(iso);
  if (Number.isNaN(d.getTime())) return '';
  return `${String(d.getUTCDate()).padStart(2, '0')}-${MONTHS[d.getUTCMonth()]}-${d.getUTCFullYear()}`;
}

function watchLink(run) {
  return `/index.html?replay=${encodeURIComponent(`${API}/runs/${encodeURIComponent(run)}/replay`)}`;
}

function rowItem(row) {
  const item = document.createElement('li');
  const mine = myId !== null && row.player.id === myId;
  if (mine) item.className = 'mine';
  const link = document.createElement('a');
  link.href = watchLink(row.run);
  link.title = `Watch this battle (${dayText(row.date)})`;
  link.setAttribute('aria-label', `Place ${row.rank}: ${row.player.name}, score ${row.score}0, level ` +
    `${row.level + 1}, ${dayText(row.date)}${mine ? ' (you)' : ''}. Watch the battle.`);
  link.append(textCanvas(rowText(row), ROW_CHARS, SCALE, mine ? MINE : null));
  item.append(link);
  item.dataset.run = row.run;
  item.dataset.player = row.player.id;
  return item;
}

async function fetchBoard(query) {
  const response = await fetch(`${API}/boards/${view.board}?${query}`, {cache: 'no-store'});
  let body = {};
  try {
    body = await response.json();
  } catch (error) { /* said by the status below */ }
  if (!response.ok) throw new Error(body.error || `the ranking answered ${response.status}`);
  return body;
}

function showPeriod(text) {
  period.replaceChildren(textCanvas(text.padStart(Math.floor((ROW_CHARS + text.length) / 2)), ROW_CHARS));
  period.setAttribute('aria-label', text);
}

// Loads the board from its top (fresh) or the next page of it.
async function load(fresh) {
  if (view.loading) return;
  view.loading = true;
  const board = view.board;
  try {
    const offset = fresh ? 0 : view.rows.length;
    const body = await fetchBoard(`limit=${PAGE_ROWS}&offset=${offset}`);
    if (board !== view.board) return;
    if (fresh) view.rows = [];
    view.rows.push(...body.rows);
    view.done = body.rows.length < PAGE_ROWS;
    showPeriod(body.board === 'all' ? 'ALL TIME' : `${BOARDS[body.board]} ${body.period}`);
    rowsList.replaceChildren(...view.rows.map(rowItem));
    if (view.rows.length === 0) rowsList.replaceChildren(textCanvas('   NO ENTRY YET', ROW_CHARS));
    moreButton.hidden = view.done;
    status.textContent = '';
    await loadAround(board);
  } catch (error) {
    status.textContent = `The boards cannot be read just now: ${error.message}.`;
  } finally {
    view.loading = false;
  }
}

// The rows around the player's own, when their row is not among those shown.
async function loadAround(board) {
  aroundList.hidden = true;
  if (!myId || view.rows.some((row) => row.player.id === myId)) return;
  const body = await fetchBoard(`around=${encodeURIComponent(myId)}&limit=${AROUND_ROWS}`);
  if (board !== view.board || body.rows.length === 0) return;
  aroundList.replaceChildren(textCanvas('       ... AROUND YOU', ROW_CHARS), ...body.rows.map(rowItem));
  aroundList.hidden = false;
}

function choose(board) {
  view.board = board;
  tabs.forEach((tab) => tab.setAttribute('aria-pressed', String(tab.dataset.board === board)));
  history.replaceState(null, '', `?board=${board}`);
  load(true);
}

labelWith(document.querySelector('h1'), '===== WORLD RANKING =====', 25, 3);
tabs.forEach((tab) => {
  labelWith(tab, BOARDS[tab.dataset.board], BOARDS[tab.dataset.board].length, 2);
  tab.addEventListener('click', () => choose(tab.dataset.board));
});
labelWith(moreButton, 'MORE', 4, 2);
moreButton.addEventListener('click', () => load(false));
labelWith(document.querySelector('#back a'), 'PLAY', 4, 2);
document.documentElement.style.setProperty('--mine', MINE);
document.documentElement.style.background = BACKDROP;
setInterval(() => {
  if (document.visibilityState === 'visible' && view.rows.length <= PAGE_ROWS) load(true);
}, REFRESH_MS);
const asked = new URLSearchParams(location.search).get('board');
choose(Object.hasOwn(BOARDS, asked) ? asked : 'day');
