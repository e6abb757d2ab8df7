// Draws the PNG icons of the web player and the desktop player from the SVG icon and takes the
// README's screenshot of the game in a browser, through Debian's chromium. Run by
// tools/make_web_media.sh, which builds the site (with --icons: draws the icons only).
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const web = require('../tests/web/support.js');
const {Play} = require('../tests/web/play.js');

const root = process.argv[2];
const icons = path.join(root, 'runtime', 'web', 'site', 'icons');
const desktopIcons = path.join(root, 'runtime', 'sdl', 'icons');
const HICOLOR_SIZES = [16, 32, 48, 64, 128, 256, 512];
// With --icons only the icons are drawn: no site is served and no screenshot taken.
const iconsOnly = process.argv.includes('--icons');

// The maskable icon: the same art inside the safe zone (a circle of 40 % of the size around the
// middle), on the background bands widened to the edges. PAD icon pixels on each side put the whole
// 16 x 16 art inside it: 8 * sqrt(2) <= 0.4 * (16 + 2 * PAD).
const PAD = 7;
function maskableSvg(svg) {
  const size = 16 + 2 * PAD;
  return svg
    .replace(/width="64" height="64" viewBox="0 0 16 16"/, `width="${4 * size}" height="${4 * size}" viewBox="-${PAD} -${PAD} ${size} ${size}"`)
    .replace(/<rect x="0" y="(\d+)" width="16" height="(\d+)"/g, (band, y, height) => {
      const top = Number(y) === 0 ? -PAD : Number(y);
      const bottom = Number(y) + Number(height) === 16 ? 16 + PAD : Number(y) + Number(height);
      return `<rect x="-${PAD}" y="${top}" width="${size}" height="${bottom - top}"`;
    });
}

// An SVG drawn at size x size pixels into a PNG file.
async function drawSvg(page, svg, size, file) {
  await page.setViewportSize({width: size, height: size});
  await page.setContent(`<body style="margin:0"><img width="${size}" height="${size}" style="display:block"
    src="data:image/svg+xml;base64,${Buffer.from(svg).toString('base64')}"></body>`);
  await page.locator('img').evaluate((img) => img.decode());
  await page.screenshot({path: file, clip: {x: 0, y: 0, width: size, height: size}});
}

// The web app's icons, and the desktop player's in the hicolor theme's sizes (whole multiples of the
// 16-pixel art, so every pixel stays sharp).
async function drawIcons(context) {
  const page = await context.newPage();
  const svg = fs.readFileSync(path.join(icons, 'talven.svg'), 'utf8');
  for (const size of [192, 512]) await drawSvg(page, svg, size, path.join(icons, `icon-${size}.png`));
  await drawSvg(page, maskableSvg(svg), 512, path.join(icons, 'icon-maskable-512.png'));
  for (const size of HICOLOR_SIZES) await drawSvg(page, svg, size, path.join(desktopIcons, `talven-${size}.png`));
  await page.close();
}

// A small browser window with the game a few seconds into a battle, at twice its size.
async function screenshot(context, url) {
  const page = await context.newPage();
  await page.setViewportSize({width: 640, height: 680});
  const play = new Play(page);
  await play.open(url);
  await play.run(20);
  await play.tap(143, 176);
  await play.runUntil((s) => s.scene === 2, 400, 'logo');
  await play.run(100);
  await play.tap(120, 100);
  await play.runUntil((s) => s.scene === 6, 400, 'menu');
  await play.run(60);
  await play.tap(120, 165);
  await play.runUntil((s) => s.scene === 8, 600, 'battle');
  await play.run(200);
  fs.mkdirSync(path.join(root, 'docs', 'media'), {recursive: true});
  await page.screenshot({path: path.join(root, 'docs', 'media', 'web.png')});
  await page.close();
}

(async () => {
  const server = iconsOnly ? null : await web.serve();
  const context = await web.launch();
  try {
    await drawIcons(context);
    if (server) await screenshot(context, server.url);
  } finally {
    await context.close();
    await server?.stop();
  }
  console.log(`wrote the icons into runtime/web/site/icons/ and runtime/sdl/icons/${server ? ', and docs/media/web.png' : ''}`);
})().catch((error) => {
  console.error(`make_web_media: ${error.message}`);
  process.exit(1);
});
