// The audio worklet: plays the samples the page posts, one block per game frame.
import {SampleQueue} from './sample-queue.js';

class TalvenOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queue = new SampleQueue(sampleRate);
    this.port.onmessage = (event) => this.queue.push(event.data);
  }

  process(inputs, outputs) {
    this.queue.read(outputs[0][0]);
    return true;
  }
}

registerProcessor('talven-output', TalvenOutput);
