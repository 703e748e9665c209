// The page tests' tally: each check and step is one line, a failure names the
// step it happened in, and the last line is the "N passed, N failed" verdict.
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export class Verdict {
  constructor() {
    this.passes = 0;
    this.failures = 0;
    this.currentStep = 'starting Chromium';
    this.started = Date.now();
  }
  check(ok, what) {
    if (ok) { this.passes++; console.log(`ok   ${what}`); } else { this.failures++; console.log(`FAIL ${what}`); }
  }
  step(name) {
    this.currentStep = name;
    console.log(`step ${((Date.now() - this.started) / 1000).toFixed(1)} s: ${name}`);
  }
  // A failure outside any check: the step it stopped in is the news.
  failStep(message) {
    this.failures++;
    console.log(`FAIL step "${this.currentStep}": ${message}`);
  }
  summary() { console.log(`${this.passes} passed, ${this.failures} failed`); }
}
