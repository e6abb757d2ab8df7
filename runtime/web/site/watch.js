// The page's replay mode (?replay=URL): a replay fetched and played on a fresh game, with pause,
// speeds of 1, 4 and 16 frames a frame and a seek bar; sound plays at 1× only.
const SPEEDS = [1, 4, 16];
const GAME_FPS = 60;

const bar = document.getElementById('watch');
const playButton = document.getElementById('watch-play');
const seekBar = document.getElementById('watch-seek');
const clock = document.getElementById('watch-time');
const speedButtons = SPEEDS.map((speed) => document.getElementById(`watch-x${speed}`));

function minutes(frames) {
  const seconds = Math.floor(frames / GAME_FPS);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

// page: what the page lends: {newGame, drawFrame, pushSamples(game, at, count), startSound, say, pixels}
export async function startWatchMode(url, page) {
  const watch = {game: null, playing: true, speed: 1, owed: 0, last: null, length: 0, over: false};
  window.talven = {
    state: () => ({
      mode: 'replay',
      at: watch.game ? watch.game._talven_watch_at() : 0,
      length: watch.length,
      playing: watch.playing,
      speed: watch.speed,
      score: watch.game ? watch.game._talven_watch_score() >>> 0 : 0,
      recordedScore: watch.game ? watch.game._talven_watch_recorded_score() >>> 0 : 0,
      matched: watch.game ? watch.game._talven_watch_matched() : -1,
    }),
    seek: (frame) => seek(frame),
    pixels: () => page.pixels(),
  };

  let bytes;
  try {
    const response = await fetch(url, {cache: 'no-store'});
    if (!response.ok) throw new Error(`the server answered ${response.status}`);
    bytes = new Uint8Array(await response.arrayBuffer());
  } catch (error) {
    page.say(`The replay could not be fetched: ${error.message}`);
    document.documentElement.dataset.ready = 'replay-failed';
    return;
  }
  const game = await page.newGame();
  const at = game._malloc(bytes.length || 1);
  game.HEAPU8.set(bytes, at);
  const opened = game._talven_watch_open(at, bytes.length);
  game._free(at);
  if (!opened) {
    page.say(`This is not a replay this game can play: ${game.UTF8ToString(game._talven_watch_error())}`);
    document.documentElement.dataset.ready = 'replay-failed';
    return;
  }
  watch.game = game;
  watch.length = game._talven_watch_length();
  seekBar.max = String(watch.length);
  bar.hidden = false;

  function show() {
    const frame = game._talven_watch_at();
    seekBar.value = String(frame);
    clock.textContent = `${minutes(frame)} / ${minutes(watch.length)}`;
    playButton.textContent = watch.playing ? 'Pause' : 'Play';
    speedButtons.forEach((button, i) => button.setAttribute('aria-pressed', String(SPEEDS[i] === watch.speed)));
    const matched = game._talven_watch_matched();
    if (matched >= 0 && !watch.over) {
      watch.over = true;
      page.say(matched ? `The battle ended as recorded: score ${game._talven_watch_score() >>> 0}0.` :
        `The battle did not end as recorded: ${game.UTF8ToString(game._talven_watch_error())}`);
    }
  }

  function seek(frame) {
    game._talven_watch_seek(frame);
    watch.owed = 0;
    page.drawFrame(game);
    show();
  }

  playButton.addEventListener('click', () => {
    page.startSound();
    if (game._talven_watch_at() >= watch.length) seek(0);
    watch.playing = !watch.playing;
    watch.last = null;
    show();
  });
  speedButtons.forEach((button, i) => button.addEventListener('click', () => {
    page.startSound();
    watch.speed = SPEEDS[i];
    show();
  }));
  seekBar.addEventListener('input', () => seek(Number(seekBar.value)));
  document.addEventListener('keydown', (event) => {
    if (event.key === ' ' && event.target === document.body) {
      event.preventDefault();
      playButton.click();
    }
  });

  // Frames owed by the clock at the chosen speed, at most three frames' worth after a stall.
  function frame(now) {
    if (watch.playing && watch.last !== null) {
      watch.owed = Math.min(watch.owed + (now - watch.last) * GAME_FPS * watch.speed / 1000, 3 * watch.speed);
      const due = Math.floor(watch.owed);
      if (due > 0) {
        const sound = watch.speed === 1 ? 1 : 0;
        const ran = game._talven_watch_step(due, sound);
        watch.owed -= due;
        if (sound) page.pushSamples(game, game._talven_watch_samples(), game._talven_watch_sample_count());
        if (ran > 0) page.drawFrame(game);
        if (ran < due) watch.playing = false;
        show();
      }
    }
    watch.last = now;
    window.requestAnimationFrame(frame);
  }
  page.drawFrame(game);
  show();
  document.documentElement.dataset.ready = 'replay';
  window.requestAnimationFrame(frame);
}
