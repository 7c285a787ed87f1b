// The page around the game: fits the canvas to the window, hands the player's pointer, touch and
// back events to the game (engine's _karv_* functions) and tells the tests what happened
// (window.karvGame).
'use strict';
(function() {
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  // Times in ms since the page's navigation began: the first frame drawn, and the first drawn whole
  // (every picture of it decoded).
  var game = window.karvGame = {started: false, drawCount: 0, firstDrawMs: -1, firstWholeMs: -1, failure: ''};
  // The game fits its upright stage (9 x 16) to the page's height; a page narrower than that (a phone
  // held upright) gets a canvas of the stage's shape, as wide as the page, so nothing is cut off.
  var ASPECT = 9 / 16;

  function fit() {
    var w = window.innerWidth, h = window.innerHeight;
    var cssW = w, cssH = Math.min(h, w / ASPECT);
    var ratio = window.devicePixelRatio || 1;
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
    var pw = Math.round(cssW * ratio), ph = Math.round(cssH * ratio);
    if (canvas.width === pw && canvas.height === ph) return;  // setting them clears the canvas
    canvas.width = pw;
    canvas.height = ph;
    if (game.started) Module._web_resize(pw, ph);
  }

  function point(e) {
    var r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / r.width, (e.clientY - r.top) * canvas.height / r.height];
  }
  // One pointer plays: the mouse, or the first finger down.
  var active = null;
  function pointer(kind) {
    return function(e) {
      if (!game.started) return;
      if (kind === 0) {
        if (active !== null || !e.isPrimary) return;
        active = e.pointerId;
        canvas.setPointerCapture(e.pointerId);
        // Browsers let a page sound only after a gesture on it.
        if (KarvWeb.audio && KarvWeb.audio.context.state === 'suspended') KarvWeb.audio.context.resume();
      } else if (e.pointerId !== active) {
        return;
      }
      if (kind === 2) active = null;
      var p = point(e);
      Module._web_pointer(kind, p[0], p[1]);
      e.preventDefault();
    };
  }
  canvas.addEventListener('pointerdown', pointer(0));
  canvas.addEventListener('pointermove', pointer(1));
  canvas.addEventListener('pointerup', pointer(2));
  canvas.addEventListener('pointercancel', pointer(2));
  canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });

  // The back key: Escape, and the browser's back, which stays on the page (one entry is kept ahead
  // of it) and closes what is open, as a phone's back key does.
  window.addEventListener('keydown', function(e) {
    if (e.key === 'Escape' && game.started) {
      Module._web_back();
      e.preventDefault();
    }
  });
  window.addEventListener('popstate', function() {
    if (!game.started) return;
    Module._web_back();
    history.pushState({karv: true}, '');
  });
  window.addEventListener('resize', fit);
  // The driver's reading commands (tree, state, fields, log): what the browser tests look at.
  game.query = function(line) {
    var p = Module.ccall('web_query', 'number', ['string'], [line]);
    var text = Module.UTF8ToString(p);
    Module._free(p);
    return text;
  };

  fit();
  window.Module = {
    canvas: canvas,
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
    onGameStarted: function() {
      game.started = true;
      status.textContent = '';
      history.pushState({karv: true}, '');
      fit();
      canvas.focus();
    },
    onFrameDrawn: function(count) {
      game.drawCount = count;
      if (game.firstDrawMs < 0) game.firstDrawMs = performance.now();
      if (game.firstWholeMs < 0 && KarvWeb.pending === 0) game.firstWholeMs = performance.now();
    },
    onGameQuit: function() {
      game.quit = true;
      window.close();
      status.textContent = 'The game is saved. You may close this tab.';
    },
    onGameFailed: function(message) {
      game.failure = message;
      status.textContent = 'The game cannot start: ' + message;
    },
    onAbort: function(what) {
      game.failure = String(what);
      status.textContent = 'The game stopped: ' + what;
    },
  };
})();
