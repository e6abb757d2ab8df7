// Draws the web player's PNG icons from its SVG icon and takes the README's screenshot of the game
// in a browser, through Debian's chromium. Run by tools/make_web_media.sh, which builds the site.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const web = require('../tests/web/support.js');
const {Play} = require('../tests/web/play.js');

const root = process.argv[2];
const icons = path.join(root, 'runtime', 'web', 'site', 'icons');

async function drawIcons(context) {
  const page = await context.newPage();
  const svg = fs.readFileSync(path.join(icons, 'talven.svg'), 'utf8');
  for (const size of [192, 512]) {
    await page.setViewportSize({width: size, height: size});
    await page.setContent(`<body style="margin:0"><img width="${size}" height="${size}" style="display:block"
      src="data:image/svg+xml;base64,${Buffer.from(svg).toString('base64')}"></body>`);
    await page.locator('img').evaluate((img) => img.decode());
    await page.screenshot({path: path.join(icons, `icon-${size}.png`), clip: {x: 0, y: 0, width: size, height: size}});
  }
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
  const server = await web.serve();
  const context = await web.launch();
  try {
    await drawIcons(context);
    await screenshot(context, server.url);
  } finally {
    await context.close();
    await server.stop();
  }
  console.log('wrote runtime/web/site/icons/icon-192.png, icon-512.png and docs/media/web.png');
})().catch((error) => {
  console.error(`make_web_media: ${error.message}`);
  process.exit(1);
});
