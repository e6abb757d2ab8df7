#!/usr/bin/env node
// Writes the ranking page's font.js from the game's own font and palette (assets/font.txt and
// assets/palette.txt), so the page draws its text as the game does. Usage:
//   node tools/make_page_font.js OUT        writes OUT
//   node tools/make_page_font.js --check F  fails when F is not what would be written now
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const root = path.join(__dirname, '..');

function fail(message) {
  console.error(`make_page_font.js: ${message}`);
  process.exit(1);
}

// The palette as '#rrggbb' strings by index.
function readPalette() {
  const colours = [];
  for (const line of fs.readFileSync(path.join(root, 'assets', 'palette.txt'), 'utf8').split('\n')) {
    const found = line.match(/^\s*(\d+)\s+(\d+)\s+(\d+)\s+(\d+)/);
    if (!found) continue;
    const [index, ...rgb] = found.slice(1).map(Number);
    colours[index] = '#' + rgb.map((v) => v.toString(16).padStart(2, '0')).join('');
  }
  if (colours.length !== 256 || colours.includes(undefined)) fail('assets/palette.txt does not give 256 colours');
  return colours;
}

// The glyphs of codes 32 to 127 as 64 palette indices each (0: clear), rows top to bottom.
function readFont() {
  const keys = new Map();
  const glyphs = new Map();
  let cell = null;
  for (const line of fs.readFileSync(path.join(root, 'assets', 'font.txt'), 'utf8').split('\n')) {
    const key = line.match(/^key (\S) (\d+)/);
    const start = line.match(/^cell (\d+)_\S* \d+ \d+ 8 8/);
    if (key) {
      keys.set(key[1], Number(key[2]));
    } else if (start) {
      cell = {code: Number(start[1]), pixels: []};
      glyphs.set(cell.code, cell.pixels);
    } else if (cell && /^\S{8}$/.test(line) && cell.pixels.length < 64) {
      for (const ch of line) {
        if (!keys.has(ch)) fail(`font.txt: '${ch}' in cell ${cell.code} has no key`);
        cell.pixels.push(keys.get(ch));
      }
    }
  }
  const out = [];
  for (let code = 32; code < 128; code++) {
    const pixels = glyphs.get(code);
    if (!pixels || pixels.length !== 64) fail(`font.txt: cell ${code} is missing or not 8 x 8`);
    out.push(pixels);
  }
  return out;
}

function render() {
  const palette = readPalette();
  const glyphs = readFont();
  const used = [...new Set(glyphs.flat())].filter((i) => i !== 0).sort((a, b) => a - b);
  const colour = Object.fromEntries(used.map((i) => [i, palette[i]]));
  const rows = glyphs.map((g) => `  '${g.map((i) => (i === 0 ? '.' : String.fromCharCode(97 + used.indexOf(i)))).join('')}',`);
  return `// The game's 8 x 8 font and palette for the ranking page. Written by tools/make_page_font.js from
// assets/font.txt and assets/palette.txt: change those and run it again, never this file.

// Palette colours by index.
export const PALETTE = ${JSON.stringify(palette)};

// Ink of the glyphs' letters a, b, c...: the palette indices they stand for.
export const INK = ${JSON.stringify(used)};
export const INK_COLOUR = ${JSON.stringify(used.map((i) => colour[i]))};

// Codes 32 to 127, each 64 letters row by row: '.' clear, 'a'... an INK entry.
export const GLYPHS = [
${rows.join('\n')}
];
`;
}

const args = process.argv.slice(2);
if (args[0] === '--check' && args[1]) {
  if (fs.readFileSync(args[1], 'utf8') !== render()) {
    fail(`${args[1]} is not what the font and palette give now: run node tools/make_page_font.js ${args[1]}`);
  }
} else if (args.length === 1) {
  fs.writeFileSync(args[0], render());
} else {
  fail('usage: make_page_font.js OUT | --check FILE');
}
