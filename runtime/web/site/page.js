// The web player's page: draws the frames the game module shows, passes the pointer and the keys
// on, plays the sound and keeps the saved files. With ?test it runs no real-time loop and offers
// window.talven.run and window.talven.pixels to tests and tools instead; ?bench measures frames.
// ?replay=URL plays a replay. ?nosimd loads the plain wasm even where the browser has WebAssembly SIMD.
import {GAME_RATE, SampleQueue} from './sample-queue.js';
import {ranking} from './ranking.js';
import {SCREEN_H as H, SCREEN_W as W} from './screen.js';
import {startWatchMode} from './watch.js';

const FRAME_BYTES = W * H * 4;
const DATA_DIR = '/data';
const STORAGE_WAIT_MS = 5000;   // storage that answers not at all counts as none

const params = new URLSearchParams(location.search);
const canvas = document.getElementById('screen');
const context = canvas.getContext('2d');
const image = context.createImageData(W, H);
const notice = document.getElementById('notice');
const endedNote = document.getElementById('ended');
const fullscreenButton = document.getElementById('fullscreen');

// --- The game's wasm ------------------------------------------------------

// The smallest module that needs SIMD: one function returning i8x16.splat(0).
const SIMD_PROBE = new Uint8Array([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, // magic, version
  0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b,       // types: () -> v128
  0x03, 0x02, 0x01, 0x00,                         // functions: one of type 0
  0x0a, 0x08, 0x01, 0x06, 0x00, 0x41, 0x00, 0xfd, 0x0f, 0x0b, // code: i32.const 0, i8x16.splat
]);
const WASM_FILE = !params.has('nosimd') && WebAssembly.validate(SIMD_PROBE) ? 'talven-simd.wasm' : 'talven.wasm';

// An instance of the game: both wasm builds share the one glue file.
function newGame() {
  return createTalven({locateFile: (file, prefix) => prefix + (file.endsWith('.wasm') ? WASM_FILE : file)});
}

// --- The picture ---------------------------------------------------------

function drawFrame(game) {
  const at = game._talven_pixels();
  image.data.set(game.HEAPU8.subarray(at, at + FRAME_BYTES));
  context.putImageData(image, 0, 0);
}

// The largest whole scale in device pixels that fits; where none fits, or on a portrait touch
// screen (which the picture should fill across), the largest scale that keeps the aspect.
function fitScreen() {
  const ratio = window.devicePixelRatio || 1;
  const width = document.documentElement.clientWidth;
  const height = window.innerHeight;
  const whole = Math.floor(Math.min(width * ratio / W, height * ratio / H));
  const portraitTouch = window.matchMedia('(pointer: coarse)').matches && height >= width;
  const scale = whole >= 1 && !portraitTouch ? whole / ratio : Math.min(width / W, height / H);
  canvas.style.width = `${W * scale}px`;
  canvas.style.height = `${H * scale}px`;
}

function say(text) {
  notice.textContent = text;
  notice.hidden = false;
}

// --- Sound ---------------------------------------------------------------

// Web Audio, started on the first gesture: browsers keep sound locked until then.
const sound = {
  context: null,
  path: 'none', // 'worklet' or 'script-processor' once sound runs
  push: null,   // sends one block of samples towards the speaker
  start() {
    if (this.context) {
      if (this.context.state !== 'running') this.context.resume().catch(() => {});
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      this.context = new Context({sampleRate: GAME_RATE, latencyHint: 'interactive'});
    } catch (error) {
      this.context = new Context({latencyHint: 'interactive'});
    }
    this.context.resume().catch(() => {});
    if (this.context.audioWorklet && window.AudioWorkletNode) {
      this.context.audioWorklet.addModule('audio-worklet.js').then(() => {
        const node = new AudioWorkletNode(this.context, 'talven-output',
          {numberOfInputs: 0, outputChannelCount: [1]});
        node.connect(this.context.destination);
        this.path = 'worklet';
        this.push = (block) => node.port.postMessage(block, [block.buffer]);
      }).catch(() => this.useScriptProcessor());
    } else {
      this.useScriptProcessor();
    }
  },
  useScriptProcessor() {
    const queue = new SampleQueue(this.context.sampleRate);
    const node = this.context.createScriptProcessor(1024, 0, 1);
    node.onaudioprocess = (event) => queue.read(event.outputBuffer.getChannelData(0));
    node.connect(this.context.destination);
    this.path = 'script-processor';
    this.push = (block) => queue.push(block);
  },
  state() {
    return this.context ? this.context.state : 'none';
  },
};

function playSamples(game) {
  pushSamples(game, game._talven_samples(), game._talven_sample_count());
}

// count samples at heap address `at` towards the speaker.
function pushSamples(game, at, count) {
  if (count === 0 || !sound.push) return;
  const samples = new Int16Array(game.HEAPU8.buffer, at, count);
  const block = new Float32Array(count);
  for (let i = 0; i < count; i++) block[i] = samples[i] / 32768;
  sound.push(block);
}

// --- Saved files ---------------------------------------------------------

// SCORE.DAT and CONFIG.DAT in IndexedDB through IDBFS: loaded before the game starts, written
// back one write at a time. Without usable storage the game plays on and says so once.
const storage = {
  game: null,
  usable: false,
  told: false,
  writing: false,
  again: false,
  writes: 0,     // write-backs finished
  idle: [],      // called once no write is under way
  fail() {
    this.usable = false;
    if (!this.told) {
      this.told = true;
      say('This browser gives the page no storage: scores and settings will not be kept.');
    }
  },
  open(game) {
    this.game = game;
    game.FS.mkdir(DATA_DIR);
    return new Promise((resolve) => {
      let answered = false;
      const done = (error) => {
        if (answered) return;
        answered = true;
        if (error) this.fail();
        else this.usable = true;
        resolve();
      };
      setTimeout(() => done('no answer'), STORAGE_WAIT_MS);
      try {
        if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
        game.FS.mount(game.IDBFS, {}, DATA_DIR);
        game.FS.syncfs(true, done);
      } catch (error) {
        done(error);
      }
    });
  },
  write() {
    if (!this.usable) return;
    if (this.writing) {
      this.again = true;
      return;
    }
    this.writing = true;
    this.game.FS.syncfs(false, (error) => {
      this.writing = false;
      this.writes++;
      if (error) this.fail();
      if (this.again && this.usable) {
        this.again = false;
        this.write();
        return;
      }
      this.again = false;
      this.idle.splice(0).forEach((call) => call());
    });
  },
  settled() {
    if (!this.writing) return Promise.resolve();
    return new Promise((resolve) => this.idle.push(resolve));
  },
};

// --- Test mode -----------------------------------------------------------

function hex32(n) {
  return (n >>> 0).toString(16).padStart(8, '0');
}

let lastPixels = new Uint8Array(FRAME_BYTES);

// Each run gets a fresh instance of the module: zero globals and an empty folder of saved files,
// as talven-headless starts with an empty data directory.
async function runScript(script, frames, timed) {
  const game = await newGame();
  game.FS.mkdir(DATA_DIR);
  // The script goes on the heap, not the stack: it may be long.
  const text = String(script ?? '');
  const size = game.lengthBytesUTF8(text) + 1;
  const at = game._malloc(size);
  game.stringToUTF8(text, at, size);
  const started = performance.now();
  const ok = game.ccall('talven_test_run', 'number', ['number', 'number', 'string'],
    [at, frames === undefined || frames === null ? -1 : frames, DATA_DIR]);
  const elapsed = performance.now() - started;
  game._free(at);
  if (!ok) throw new Error(game.UTF8ToString(game._talven_test_error()));
  drawFrame(game);
  lastPixels = new Uint8Array(image.data);
  const result = {
    wasm: WASM_FILE,
    copyPath: game.UTF8ToString(game._talven_test_copy_path()),
    frames: game._talven_test_frames(),
    ended: game._talven_test_ended() !== 0,
    scene: game._talven_test_scene(),
    score: game._talven_test_score() >>> 0,
    hiscore: game._talven_test_hiscore() >>> 0,
    calls: hex32(game._talven_test_calls_high()) + hex32(game._talven_test_calls_low()),
  };
  if (timed) result.ms = elapsed;
  return result;
}

function startTestMode() {
  window.talven = {
    run: (script, frames) => runScript(script, frames, false),
    pixels: () => lastPixels,
    // Milliseconds per frame of the whole run, start included: the wasm's frame time.
    async bench(script, frames) {
      const result = await runScript(script, frames, true);
      return {...result, msPerFrame: result.ms / result.frames};
    },
  };
  document.documentElement.dataset.ready = 'test';
}

async function startBenchMode() {
  startTestMode();
  const frames = Number(params.get('frames')) || 6000;
  const script = '20 up\ntap 143 176\n';
  say(`Measuring ${frames} frames of the attract sequence and the demo play...`);
  const result = await window.talven.bench(script, frames);
  say(`${result.frames} frames in ${result.ms.toFixed(1)} ms: ${(1000 * result.msPerFrame).toFixed(1)} µs a frame`);
  document.documentElement.dataset.bench = JSON.stringify(result);
}

// --- Real mode -----------------------------------------------------------

const player = {
  game: null,
  ended: false,
  pointer: null,   // the pointer that is the finger, while it is down

  // A position on the page as a screen pixel; outside the picture it lies outside 0..239 and
  // 0..319, as a touch panel larger than the picture would report it.
  toScreen(event) {
    const box = canvas.getBoundingClientRect();
    return [Math.floor((event.clientX - box.left) * W / box.width),
            Math.floor((event.clientY - box.top) * H / box.height)];
  },
  release() {
    this.pointer = null;
    if (this.game) this.game._talven_release();
  },
  pause() {
    if (!this.game || this.ended) return;
    this.release();
    this.game._talven_pause();
  },
};

function onPointerDown(event) {
  if (event.target === fullscreenButton) return;
  sound.start();
  if (player.ended) {
    restart();
    return;
  }
  if (player.pointer !== null || !player.game) return;
  if (event.pointerType === 'mouse' && event.button !== 0) return;
  event.preventDefault();
  player.pointer = event.pointerId;
  try {
    event.currentTarget.setPointerCapture(event.pointerId);
  } catch (error) { /* capture is a help, not a need */ }
  const [x, y] = player.toScreen(event);
  player.game._talven_press(x, y);
}

function onPointerMove(event) {
  if (event.pointerId !== player.pointer) return;
  const [x, y] = player.toScreen(event);
  player.game._talven_move(x, y);
}

function onPointerUp(event) {
  if (event.pointerId !== player.pointer) return;
  const [x, y] = player.toScreen(event);
  player.game._talven_move(x, y);
  player.release();
}

// Cancelled, gone off the page, or capture lost: the finger is off the panel.
function onPointerLost(event) {
  if (event.pointerId === player.pointer) player.release();
}

function toggleFullscreen() {
  const page = document.documentElement;
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else if (page.requestFullscreen) {
    page.requestFullscreen().catch(() => say('This browser refused full screen.'));
  }
}

function timestamp(date) {
  const two = (n) => String(n).padStart(2, '0');
  return `${date.getFullYear()}${two(date.getMonth() + 1)}${two(date.getDate())}-` +
         `${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}`;
}

// The shown frame at its real size, as the desktop player's F12 writes it.
function downloadScreenshot() {
  canvas.toBlob((blob) => {
    if (!blob) return;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = `talven-${timestamp(new Date())}.png`;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }, 'image/png');
}

function onKey(event) {
  if (event.repeat || event.target.closest?.('#ranking')) return; // typing a name is not playing
  if (event.key === 'Escape' || event.key === 'p' || event.key === 'P') {
    player.pause();
  } else if (event.key === 'F11') {
    event.preventDefault();
    toggleFullscreen();
  } else if (event.key === 'F12') {
    event.preventDefault();
    downloadScreenshot();
  }
}

function onHidden() {
  if (document.visibilityState !== 'hidden') return;
  player.pause();
  storage.write();
}

function frame(now) {
  const game = player.game;
  const ran = game._talven_tick(now * 1000);
  if (ran !== 0) {
    drawFrame(game);
    playSamples(game);
  }
  if (game._talven_take_saves()) storage.write();
  if (ran > 0) ranking.collect(game);
  if (ran < 0) {
    player.ended = true;
    player.release();
    endedNote.hidden = false;
    return;
  }
  window.requestAnimationFrame(frame);
}

// After EXIT the module has ended; a new page load is a fresh start with the files as saved.
async function restart() {
  await storage.settled();
  location.reload();
}

function listen() {
  const stage = document.getElementById('stage');
  stage.addEventListener('pointerdown', onPointerDown);
  stage.addEventListener('pointermove', onPointerMove);
  stage.addEventListener('pointerup', onPointerUp);
  for (const lost of ['pointercancel', 'pointerleave', 'lostpointercapture']) {
    stage.addEventListener(lost, onPointerLost);
  }
  endedNote.addEventListener('pointerdown', onPointerDown);
  document.addEventListener('contextmenu', (event) => event.preventDefault());
  document.addEventListener('keydown', onKey);
  document.addEventListener('visibilitychange', onHidden);
  window.addEventListener('pagehide', () => storage.write());
  window.addEventListener('blur', () => player.pause());
  window.addEventListener('resize', fitScreen);
  fullscreenButton.addEventListener('click', toggleFullscreen);
}

// The page of a newer build takes over at once; reload so every file comes from one build.
function registerWorker() {
  if (!('serviceWorker' in navigator)) return;
  const hadController = Boolean(navigator.serviceWorker.controller);
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (hadController) storage.settled().then(() => location.reload());
  });
  // The first visit's worker caches only the wasm build this page runs; a page that runs the other
  // keeps the worker (a new one would reload the page), which caches that build once fetched.
  navigator.serviceWorker.getRegistration()
    .then((registered) => registered || navigator.serviceWorker.register(`sw.js?wasm=${WASM_FILE}`))
    .catch(() => {});
}

async function startRealMode() {
  listen();
  registerWorker();
  const game = await newGame();
  await storage.open(game);
  player.game = game;
  game.ccall('talven_start', 'number', ['string', 'number'], [DATA_DIR, performance.now() * 1000]);
  window.talven = {
    state: () => {
      const view = new Uint32Array(game.HEAPU8.buffer, game._talven_view(), 4);
      return {
        scene: view[0],
        score: view[1],
        hiscore: view[2],
        frame: view[3],
        frames: game._talven_frames() >>> 0,
        paused: game._talven_paused() !== 0,
        touch: game._talven_touch_down() !== 0,
        pointer: player.pointer,
        ended: player.ended,
        audio: sound.state(),
        audioPath: sound.path,
        storage: storage.usable,
        writes: storage.writes,
        wasm: WASM_FILE,
        ranking: ranking.state(),
      };
    },
    pixels: () => new Uint8Array(image.data),
    settled: () => storage.settled(),
    lastReplay: () => ranking.last,
  };
  ranking.start().catch(() => {}); // the game never waits for the ranking's storage
  document.documentElement.dataset.ready = 'play';
  window.requestAnimationFrame(frame);
}

fitScreen();
if (params.has('bench')) startBenchMode();
else if (params.has('test')) startTestMode();
else if (params.has('replay')) {
  startWatchMode(params.get('replay'), {newGame, drawFrame, pushSamples, say, startSound: () => sound.start(),
    pixels: () => new Uint8Array(image.data)});
}
else startRealMode();
