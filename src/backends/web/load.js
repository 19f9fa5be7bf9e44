// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the program's WebAssembly, which the page holds as base64 (kalvoranzWebAssembly):
// compiled at once, as the program's script runs, where the browser compiles a module of its
// size on the page's own thread (all but Chromium before version 114, which did so up to 4
// KB only), else in the background. Handed to the program's runtime as its instantiateWasm.
// A program the browser will not start is said on the page, as a program's error is.
function kalvoranzInstantiate(imports, received) {
  const text = atob(kalvoranzWebAssembly);
  kalvoranzWebAssembly = null;
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i)
    bytes[i] = text.charCodeAt(i);
  const refused = function (error) {
    // (The words are the layer's, Words::NoWebAssembly, put in as the page is built.)
    const line = @NO_WEBASSEMBLY@ + error;
    console.error(line);
    kalvoranzTellStop(line);
    return {};
  };
  let module;
  try {
    module = new WebAssembly.Module(bytes);
  } catch (error) {
    if (!(error instanceof RangeError))
      return refused(error);
    WebAssembly.instantiate(bytes, imports).then(function (result) {
      received(result.instance, result.module);
    }, refused);
    return {};
  }
  // Only a refused compile is tried again in the background: an instance not to be had
  // (memory, say) would fail there alike.
  let instance;
  try {
    instance = new WebAssembly.Instance(module, imports);
  } catch (error) {
    return refused(error);
  }
  // The runtime keeps what is returned here as the exports; it may have wrapped them, and
  // where it gives its own back (later Emscriptens), those are the ones.
  return received(instance, module) || instance.exports;
}

// In place of the window, why the program stopped or could not start: a line a screen reader
// says at once. (The console, the page's standard error, has it from the caller.)
function kalvoranzTellStop(line) {
  const said = document.createElement('p');
  said.className = 'ended';
  said.setAttribute('role', 'alert');
  said.textContent = line;
  document.getElementById('kalvoranz').replaceChildren(said);
}
