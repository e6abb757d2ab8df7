// The game's sound on its way to the speaker: blocks of 44100 Hz samples from the game frames,
// read out at the output's rate. Shared by the audio worklet and the script-processor fallback.
export const GAME_RATE = 44100;
const START_LEVEL = 1470;  // two game frames queued before playing starts or restarts
const MAX_LEVEL = 5880;    // beyond eight frames the oldest sound is dropped, keeping latency low

export class SampleQueue {
  constructor(outputRate) {
    this.step = GAME_RATE / outputRate;
    this.blocks = [];
    this.offset = 0;  // position in the first block, in game samples (fractional when resampling)
    this.level = 0;   // game samples queued
    this.playing = false;
  }

  push(block) {
    this.blocks.push(block);
    this.level += block.length;
    while (this.level - this.blocks[0].length >= MAX_LEVEL) {
      this.level -= this.blocks[0].length - Math.floor(this.offset);
      this.blocks.shift();
      this.offset = 0;
    }
  }

  // Fills out with the next samples; silence when the game has sent too little.
  read(out) {
    if (!this.playing && this.level >= START_LEVEL) this.playing = true;
    for (let i = 0; i < out.length; i++) {
      if (!this.playing || this.blocks.length === 0) {
        out[i] = 0;
        this.playing = false;
        continue;
      }
      const block = this.blocks[0];
      out[i] = block[Math.floor(this.offset)];
      const before = Math.floor(this.offset);
      this.offset += this.step;
      this.level -= Math.floor(this.offset) - before;
      if (this.offset >= block.length) {
        this.offset -= block.length;
        this.blocks.shift();
      }
    }
  }
}
