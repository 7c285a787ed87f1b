// The browser's side of the engine's web platform (linked with --js-library): the page's 2D canvas
// that engine/render/web draws through, SVG pictures decoded by the browser, texts laid out with the
// canvas's text measurement, Web Audio, fetch, the browser's storage and opening addresses.
// Everything the C++ side calls is a karv_* function here; the page (browser/page) calls the exported
// _karv_* functions of the game.

mergeInto(LibraryManager.library, {
  web_canvas_begin: function(w, h, r, g, b, a) {
    var c = KarvWeb.Canvas();
    if (KarvWeb.canvas.width !== w) KarvWeb.canvas.width = w;
    if (KarvWeb.canvas.height !== h) KarvWeb.canvas.height = h;
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.globalAlpha = 1;
    c.globalCompositeOperation = 'copy';
    c.fillStyle = KarvWeb.Colour(r, g, b, a);
    c.fillRect(0, 0, w, h);
    c.globalCompositeOperation = 'source-over';
  },
  web_canvas_save: function() { KarvWeb.ctx.save(); },
  web_canvas_restore: function() { KarvWeb.ctx.restore(); },
  web_canvas_transform: function(a, b, c, d, e, f) { KarvWeb.ctx.setTransform(a, b, c, d, e, f); },
  web_canvas_path_begin: function() { KarvWeb.ctx.beginPath(); },
  web_canvas_path_move: function(x, y) { KarvWeb.ctx.moveTo(x, y); },
  web_canvas_path_line: function(x, y) { KarvWeb.ctx.lineTo(x, y); },
  web_canvas_path_rect: function(x, y, w, h) { KarvWeb.ctx.rect(x, y, w, h); },
  web_canvas_clip: function() {
    KarvWeb.ctx.closePath();
    KarvWeb.ctx.clip();
  },
  web_canvas_fill_rect: function(x, y, w, h, r, g, b, a) {
    var c = KarvWeb.ctx;
    c.globalAlpha = 1;
    c.fillStyle = KarvWeb.Colour(r, g, b, a);
    c.fillRect(x, y, w, h);
  },
  // The rectangle (x, y, w, h, in the current space) through an alpha gradient given in the space
  // that `m` (a, b, c, d, e, f) maps into device pixels; `cover` is a box of that space to fill.
  web_canvas_fill_masked: function(x, y, w, h, r, g, b, mask, a, bb, c, d, e, f, cx, cy, cw, ch) {
    var ctx = KarvWeb.ctx;
    var m = HEAPF64.subarray(mask >> 3, (mask >> 3) + 8 + 2 * HEAPF64[(mask >> 3) + 7]);
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
    ctx.setTransform(a, bb, c, d, e, f);
    ctx.globalAlpha = 1;
    ctx.fillStyle = KarvWeb.Gradient(ctx, m, [r, g, b]);
    ctx.fillRect(cx, cy, cw, ch);
    ctx.restore();
  },
  web_canvas_polyline: function(points, count, width, r, g, b, a) {
    var c = KarvWeb.ctx, p = points >> 2;
    c.save();
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.lineCap = 'round';
    c.lineJoin = 'round';
    c.lineWidth = width;
    c.globalAlpha = 1;
    c.strokeStyle = KarvWeb.Colour(r, g, b, a);
    c.beginPath();
    c.moveTo(HEAPF32[p], HEAPF32[p + 1]);
    if (count === 1) c.lineTo(HEAPF32[p], HEAPF32[p + 1]);
    for (var i = 1; i < count; i++) c.lineTo(HEAPF32[p + 2 * i], HEAPF32[p + 2 * i + 1]);
    c.stroke();
    c.restore();
  },

  web_sprite_name: function(handle, name) {
    KarvWeb.sprites[handle] = {name: UTF8ToString(name), raster: null, size: [0, 0], loading: false, failed: false};
  },
  // Draws the sprite stretched over (x, y, w, h) of the current space, decoded at about pw x ph
  // pixels (again, larger, when it is asked for larger). 1: drawn; 0: still being decoded; -1: it
  // cannot be shown. With `mask` (numbers, see WebRenderer.cpp) the picture goes through that
  // alpha gradient, in the space `m` maps the picture's pixels into.
  web_sprite_draw: function(handle, bx, by, bw, bh, pw, ph, x, y, w, h, alpha, r, g, b, mask, ma, mb, mc, md, me, mf,
                             cx, cy, cw, ch) {
    var s = KarvWeb.sprites[handle];
    if (!s || s.failed) return -1;
    var larger = pw > s.size[0] * 1.1 + 1 || ph > s.size[1] * 1.1 + 1;
    if (larger && !s.loading)
      KarvWeb.Rasterise(handle, [bx, by, bw, bh], Math.min(4096, Math.max(pw, s.size[0])), Math.min(4096, Math.max(ph, s.size[1])));
    if (!s.raster) return 0;
    var picture = KarvWeb.Tinted(s, r, g, b);
    if (mask) {
      var m = HEAPF64.subarray(mask >> 3, (mask >> 3) + 8 + 2 * HEAPF64[(mask >> 3) + 7]);
      var layer = document.createElement('canvas');
      layer.width = picture.width;
      layer.height = picture.height;
      var lc = layer.getContext('2d');
      lc.drawImage(picture, 0, 0);
      lc.globalCompositeOperation = 'destination-in';
      // The mask is given over pw x ph picture pixels; the raster may have been decoded larger.
      lc.setTransform(layer.width / pw, 0, 0, layer.height / ph, 0, 0);
      lc.transform(ma, mb, mc, md, me, mf);
      lc.fillStyle = KarvWeb.Gradient(lc, m, null);
      lc.fillRect(cx, cy, cw, ch);
      picture = layer;
    }
    var c = KarvWeb.ctx;
    c.globalAlpha = alpha;
    c.drawImage(picture, x, y, w, h);
    c.globalAlpha = 1;
    return 1;
  },
  web_pictures_pending: function() { return KarvWeb.pending; },

  // Lays out a text (cached by everything that shapes it) and answers its handle; `out` receives
  // the logical width, height, left edge and the number of lines.
  web_text_layout: function(markup, fontPx, widthPx, column, bold, spacing, out) {
    var text = UTF8ToString(markup);
    var key = text + '\u001f' + fontPx + '|' + widthPx + '|' + column + '|' + bold + '|' + spacing;
    var layout = KarvWeb.texts.get(key);
    if (!layout) {
      layout = KarvWeb.Layout(text, fontPx, widthPx, column, bold, spacing);
      layout.handle = KarvWeb.textHandles.length;
      KarvWeb.textHandles.push(layout);
      KarvWeb.texts.set(key, layout);
      if (KarvWeb.texts.size > 2048) {
        KarvWeb.texts.clear();
        KarvWeb.textHandles = [layout];
        layout.handle = 0;
      }
    }
    var o = out >> 3;
    HEAPF64[o] = layout.width;
    HEAPF64[o + 1] = layout.height;
    HEAPF64[o + 2] = layout.left;
    HEAPF64[o + 3] = layout.starts.length;
    return layout.handle;
  },
  web_text_line_starts: function(handle, out, most) {
    var layout = KarvWeb.textHandles[handle];
    var n = Math.min(most, layout.starts.length);
    for (var i = 0; i < n; i++) HEAP32[(out >> 2) + i] = layout.starts[i];
    return n;
  },
  // Draws a laid-out text with its layout's origin at (x, y) of the current space.
  web_text_draw: function(handle, x, y, r, g, b, alpha) {
    var layout = KarvWeb.textHandles[handle];
    if (!layout) return;
    var c = KarvWeb.ctx;
    var base = KarvWeb.Colour(r, g, b, 1);
    c.globalAlpha = alpha;
    c.textBaseline = 'alphabetic';
    for (var l = 0; l < layout.lines.length; l++) {
      var line = layout.lines[l];
      for (var k = 0; k < line.runs.length; k++) {
        var run = line.runs[k];
        c.font = run.font;
        c.fillStyle = run.colour || base;
        c.fillText(run.text, x + line.x + run.x, y + line.baseline);
      }
    }
    c.globalAlpha = 1;
  },

  // The frame as PNG bytes written to `path` in the page's file system.
  web_canvas_save_png: function(path) {
    try {
      var data = atob(KarvWeb.canvas.toDataURL('image/png').split(',')[1]);
      var bytes = new Uint8Array(data.length);
      for (var i = 0; i < data.length; i++) bytes[i] = data.charCodeAt(i);
      FS.writeFile(UTF8ToString(path), bytes);
      return 1;
    } catch (e) {
      return 0;
    }
  },
  // The frame's pixels as premultiplied ARGB32 words into `out` (width x height x 4 bytes).
  web_canvas_read: function(out, w, h) {
    var img = KarvWeb.ctx.getImageData(0, 0, w, h).data;
    var words = HEAPU32, o = out >> 2;
    for (var i = 0, n = w * h; i < n; i++) {
      var a = img[4 * i + 3];
      var r = Math.round(img[4 * i] * a / 255), g = Math.round(img[4 * i + 1] * a / 255), b = Math.round(img[4 * i + 2] * a / 255);
      words[o + i] = ((a << 24) | (r << 16) | (g << 8) | b) >>> 0;
    }
  },

  // Web Audio: clips decoded once from the page's file system; voices by number.
  web_audio_play: function(path, voice, loop, volume) {
    var A = KarvWeb.Audio();
    if (!A) return -1;
    var file = UTF8ToString(path);
    if (voice < 0) voice = A.nextVoice++;
    var v = A.voices[voice];
    if (v && v.node) { try { v.node.stop(); } catch (e) {} }
    var gain = A.context.createGain();
    gain.gain.value = volume;
    gain.connect(A.context.destination);
    v = A.voices[voice] = {node: null, gain: gain, stopped: false};
    KarvWeb.Decoded(file, function(buffer) {
      if (v.stopped || A.voices[voice] !== v) return;
      var node = A.context.createBufferSource();
      node.buffer = buffer;
      node.loop = !!loop;
      node.connect(gain);
      node.onended = function() { if (A.voices[voice] === v && !loop) delete A.voices[voice]; };
      node.start();
      v.node = node;
    });
    return voice;
  },
  web_audio_stop: function(voice) {
    var A = KarvWeb.Audio();
    var v = A && A.voices[voice];
    if (!v) return;
    v.stopped = true;
    if (v.node) { try { v.node.stop(); } catch (e) {} }
    delete A.voices[voice];
  },
  web_audio_volume: function(voice, volume) {
    var A = KarvWeb.Audio();
    var v = A && A.voices[voice];
    if (v) v.gain.gain.value = volume;
  },
  web_audio_stop_all: function() {
    var A = KarvWeb.Audio();
    if (!A) return;
    for (var k in A.voices) {
      A.voices[k].stopped = true;
      if (A.voices[k].node) { try { A.voices[k].node.stop(); } catch (e) {} }
    }
    A.voices = {};
  },

  web_browser_language: function() {
    return allocateUTF8((navigator.languages && navigator.languages[0]) || navigator.language || '');
  },

  // fetch(): the answer goes back to web_http_done (engine/http/web/WebHttp.cpp).
  web_http_fetch: function(id, url, method, body, bodyLength, contentType, timeout) {
    var init = {method: UTF8ToString(method), cache: 'no-store', credentials: 'omit'};
    if (init.method === 'POST') {
      init.body = HEAPU8.slice(body, body + bodyLength);
      var type = UTF8ToString(contentType);
      if (type) init.headers = {'Content-Type': type};
    }
    var controller = new AbortController();
    init.signal = controller.signal;
    KarvWeb.requests[id] = controller;
    var timer = timeout > 0 ? setTimeout(function() { controller.abort(); }, timeout * 1000) : 0;
    var done = function(status, bytes, error, statusText) {
      if (timer) clearTimeout(timer);
      if (!(id in KarvWeb.requests)) return;
      delete KarvWeb.requests[id];
      var p = _malloc(bytes.length + 1);
      HEAPU8.set(bytes, p);
      var e = allocateUTF8(error), t = allocateUTF8(statusText);
      _web_http_done(id, status, p, bytes.length, e, t);
      _free(p);
      _free(e);
      _free(t);
    };
    fetch(UTF8ToString(url), init).then(function(response) {
      return response.arrayBuffer().then(function(buffer) {
        done(response.status, new Uint8Array(buffer), '', response.statusText || '');
      });
    }).catch(function(error) {
      done(0, new Uint8Array(0), controller.signal.aborted ? 'timed out' : String(error && error.message || error), '');
    });
  },
  web_http_abort: function(id) {
    var controller = KarvWeb.requests[id];
    if (!controller) return;
    delete KarvWeb.requests[id];
    controller.abort();
  },
});
