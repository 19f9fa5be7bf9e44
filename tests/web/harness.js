// SPDX-License-Identifier: GPL-3.0-or-later
// The harness of a test program in the trainer's page: the first part of the program's
// script (--pre-js), which takes the page's Module for its own. It starts the program with
// the arguments and environment variables in the page's address
// (?argument=…&environment=NAME=VALUE), keeps what the program prints, and at its end hands
// its status and output to what ran it: the runner (run_page.py, through the binding
// kalvoranzTestEnded it gives the page) or, for a page in a frame, the page that ran the
// program again (kalvoranzTestRunAgain).
var kalvoranzTest = { output: [], errors: [], status: null };
(function () {
  const test = kalvoranzTest;
  const ended = function (status) {
    if (test.status !== null)
      return;
    test.status = status;
    const result = { status: status, output: test.output.join('\n'), errors: test.errors.join('\n') };
    if (window.parent !== window)
      window.parent.postMessage({ kalvoranzTestRun: result }, '*');
    else
      window.kalvoranzTestEnded(JSON.stringify(result));
  };
  const address = new URLSearchParams(window.location.search);
  Module.preRun = [function () {
    address.getAll('environment').forEach(function (setting) {
      const equals = setting.indexOf('=');
      // A program that reads no environment variable has none.
      if (typeof ENV !== 'undefined')
        ENV[setting.slice(0, equals)] = setting.slice(equals + 1);
    });
  }];
  Module.start = function () { Module.callMain(address.getAll('argument')); };
  Module.print = function (text) { test.output.push(text); };
  Module.printErr = function (text) { test.errors.push(text); };
  Module.onExit = ended;
  // A crash is no status a test program gives.
  Module.onAbort = function (what) {
    test.errors.push('aborted: ' + what);
    ended(-1);
  };
  window.addEventListener('error', function (event) {
    test.errors.push('uncaught: ' + event.message);
    ended(-1);
  });
  window.addEventListener('unhandledrejection', function (event) {
    test.errors.push('unhandled: ' + event.reason);
    ended(-1);
  });
  // The page's console is its standard error: the web back end tells of a program error there.
  const consoleError = console.error;
  console.error = function () {
    test.errors.push(Array.prototype.join.call(arguments, ' '));
    consoleError.apply(console, arguments);
  };

  // The program run again, in a frame of this page: "status\nstandard error" once it has ended.
  window.kalvoranzTestRunAgain = function (programArguments) {
    return new Promise(function (resolve) {
      const frame = document.createElement('iframe');
      const address = new URL(window.location.href);
      address.search = new URLSearchParams(programArguments.map(function (a) { return ['argument', a]; }));
      const heard = function (event) {
        if (event.source !== frame.contentWindow || !event.data.kalvoranzTestRun)
          return;
        window.removeEventListener('message', heard);
        frame.remove();
        resolve(event.data.kalvoranzTestRun.status + '\n' + event.data.kalvoranzTestRun.errors);
      };
      window.addEventListener('message', heard);
      frame.src = address.href;
      document.body.appendChild(frame);
    });
  };
})();
