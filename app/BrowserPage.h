// What the web build asks of the page around it. Only the browser build
// compiles and calls these.
#pragma once

#ifdef __EMSCRIPTEN__

namespace hb::browser_page {

// Hands control back to the browser until its next animation frame: the page
// draws, takes input and runs its fetches meanwhile.
void WaitForAnimationFrame();

// Before SDL starts: SDL never yields to the page on its own (the host
// decides when), and the back gesture reaches the game as its back key.
void PrepareSdl();

// The game has quit: the page says so and offers a new start.
void Ended();

}  // namespace hb::browser_page

#endif
