// Real-mode play on a page whose clock the test moves: frames run only when the test lets them,
// each click lands between two known frames, and the taps made are written down as the headless
// runner's script, so the page can be compared with talven-headless frame for frame.
'use strict';
const web = require('./support.js');

const TICK_MS = 16; // the page clock's animation frame interval

class Play {
  constructor(page) {
    this.page = page;
    this.lines = [];
    this.scripted = 0; // frames the script covers so far
  }

  // Opens the page with its clock stopped at the fixed day.
  async open(url) {
    const day = new Date(web.CLOCK);
    await this.page.clock.install({time: day});
    await this.page.clock.pauseAt(new Date(day.getTime() + 1000));
    await web.openGame(this.page, url);
  }

  async frames() {
    return (await web.state(this.page)).frames;
  }

  // Moves the clock on until exactly `count` more frames have run, or the game has ended.
  async run(count) {
    const target = (await this.frames()) + count;
    for (;;) {
      const state = await web.state(this.page);
      const left = target - state.frames;
      if (left < 0) throw new Error(`ran ${-left} frames past the ${count} asked for`);
      if (left === 0 || state.ended) return;
      // The page's animation frames come every 16 ms of its clock, each running at most one game
      // frame: far from the target several at a time, near it one at a time, never past it.
      await this.page.clock.runFor(left > 4 ? (left - 2) * TICK_MS : TICK_MS);
    }
  }

  // Runs frames until check(state) holds, at most `limit` of them.
  async runUntil(check, limit, what) {
    for (let i = 0; i < limit; i++) {
      const state = await web.state(this.page);
      if (check(state)) return state;
      await this.run(1);
    }
    throw new Error(`no ${what} within ${limit} frames: ${JSON.stringify(await web.state(this.page))}`);
  }

  // A click between two frames (press and release before the next one) on screen pixel (x, y):
  // the next frame is touched and the one after released, as the script's `tap x y`.
  async tap(x, y) {
    const at = await this.frames();
    if (at > this.scripted) this.lines.push(`${at - this.scripted} up`);
    this.lines.push(`tap ${x} ${y}`);
    this.scripted = at + 2;
    await web.tap(this.page, x, y);
    await this.run(2);
  }

  // Starts the host pause through start(page) (a key, a hidden page...) before the next frame,
  // as the script's `pause` line.
  async pause(start) {
    const at = await this.frames();
    if (at > this.scripted) this.lines.push(`${at - this.scripted} up`);
    this.lines.push('pause');
    this.scripted = at;
    await start(this.page);
  }

  // The sound choice's button: 97 for sound OFF, 143 for ON, once the page has drawn it.
  async chooseSound(x) {
    await this.run(20);
    await this.tap(x, 176);
  }

  // From the sound choice through the logo and the skipped attract sequence to the main menu.
  async skipToMenu() {
    await this.runUntil((s) => s.scene === web.SCENE.LOGO, 400, 'logo');
    await this.run(100);
    await this.tap(120, 100);
    await this.runUntil((s) => s.scene === web.SCENE.MENU, 400, 'menu');
    await this.run(60);
  }

  // GAME START on the main menu, until the battle begins.
  async startGame() {
    await this.tap(120, 165);
    await this.runUntil((s) => s.scene === web.SCENE.BATTLE, 600, 'battle');
  }

  // The battle played to its result, a charge dropped now and then at each of xs in turn; the
  // state on the result screen.
  async battleToEnd(xs) {
    for (let i = 0; i < 400; i++) {
      const state = await web.state(this.page);
      if (state.scene === web.SCENE.RESULT) return state;
      if (state.scene !== web.SCENE.BATTLE) throw new Error(`the battle gave way to scene ${state.scene}`);
      if (i % 6 === 0) await this.tap(xs[(i / 6) % xs.length], 200);
      else await this.run(40);
    }
    throw new Error('the battle did not end');
  }

  // The script of everything played so far.
  async script() {
    const at = await this.frames();
    const tail = at > this.scripted ? [`${at - this.scripted} up`] : [];
    return [...this.lines, ...tail].join('\n') + '\n';
  }
}

module.exports = {Play};
