// The browser's side of the engine's web platform, run before the game (linked with --pre-js): the
// state of the page's canvas, the pictures the browser decodes and the texts laid out with the
// canvas's text measurement. The karv_* functions of library.js call into it.
var KarvWeb = {
  canvas: null,
  ctx: null,
  sprites: [],  // handle -> {name, raster, size: [w, h], loading, failed, tinted}
  documents: {},  // file -> parsed SVG document, or null when it cannot be read
  pending: 0,  // pictures being decoded
  texts: new Map(),  // layout key -> layout
  textHandles: [],
  fontMetrics: new Map(),  // font -> {ascent, descent}
  charWidths: new Map(),  // font -> Map(char -> width)
  scratch: null,
  requests: {},  // fetch id -> AbortController
  audio: null,

  // The page's audio context (made on first use; the page resumes it on the player's first gesture).
  Audio: function() {
    if (!KarvWeb.audio) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      KarvWeb.audio = {context: new Context(), buffers: {}, voices: {}, nextVoice: 1000};
    }
    return KarvWeb.audio;
  },
  // Calls `then` with the decoded clip of an asset file (decoded once; a broken one is never called).
  Decoded: function(file, then) {
    var A = KarvWeb.Audio(), entry = A.buffers[file];
    if (entry && entry.buffer) return then(entry.buffer);
    if (entry) return entry.waiting.push(then);
    entry = A.buffers[file] = {buffer: null, waiting: [then]};
    var bytes = FS.readFile(file);
    A.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength)).then(
      function(buffer) {
        entry.buffer = buffer;
        entry.waiting.forEach(function(f) { f(buffer); });
        entry.waiting = [];
      },
      function() { console.error('Sound file ' + file + ' cannot be decoded'); });
  },
  FAMILY: '"Noto Sans CJK JP", "Noto Sans JP", "Hiragino Sans", "Yu Gothic", sans-serif',

  Canvas: function() {
    if (!KarvWeb.canvas) {
      KarvWeb.canvas = Module['canvas'] || document.getElementById('canvas');
      KarvWeb.ctx = KarvWeb.canvas.getContext('2d', {alpha: false});
    }
    return KarvWeb.ctx;
  },
  Scratch: function() {
    if (!KarvWeb.scratch) KarvWeb.scratch = document.createElement('canvas').getContext('2d');
    return KarvWeb.scratch;
  },
  Colour: function(r, g, b, a) {
    return 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ',' + a + ')';
  },
  RequestDraw: function() {
    if (Module['_web_request_draw']) Module['_web_request_draw']();
  },

  // The SVG document of an asset file, parsed once.
  Document: function(file) {
    if (file in KarvWeb.documents) return KarvWeb.documents[file];
    var doc = null;
    try {
      var text = FS.readFile('/assets/' + file, {encoding: 'utf8'});
      doc = new DOMParser().parseFromString(text, 'image/svg+xml');
      if (doc.getElementsByTagName('parsererror').length) doc = null;
    } catch (e) {
      doc = null;
    }
    KarvWeb.documents[file] = doc;
    return doc;
  },
  // The document's own user space: its viewBox and its size in document units.
  Space: function(root) {
    var w = parseFloat(root.getAttribute('width')), h = parseFloat(root.getAttribute('height'));
    var vb = (root.getAttribute('viewBox') || '').trim().split(/[\s,]+/).map(parseFloat);
    if (vb.length !== 4 || vb.some(isNaN)) vb = [0, 0, w, h];
    if (isNaN(w)) w = vb[2];
    if (isNaN(h)) h = vb[3];
    return {vb: vb, w: w, h: h};
  },
  // Decodes `sprite` ("file.svg" or "file.svg#Id") cut to `bounds` (document units) at w x h pixels.
  Rasterise: function(handle, bounds, w, h) {
    var s = KarvWeb.sprites[handle];
    var mark = s.name.indexOf('#');
    var file = mark < 0 ? s.name : s.name.substring(0, mark), id = mark < 0 ? '' : s.name.substring(mark + 1);
    var doc = KarvWeb.Document(file);
    if (!doc) {
      s.failed = true;
      console.error('The picture ' + s.name + ': ' + file + ' is not a readable SVG document');
      return;
    }
    var root = doc.documentElement.cloneNode(true);
    var space = KarvWeb.Space(root);
    var kx = space.vb[2] / space.w, ky = space.vb[3] / space.h;
    root.setAttribute('viewBox', [space.vb[0] + bounds[0] * kx, space.vb[1] + bounds[1] * ky, bounds[2] * kx,
                                  bounds[3] * ky].join(' '));
    root.setAttribute('width', w);
    root.setAttribute('height', h);
    root.setAttribute('preserveAspectRatio', 'none');
    if (id) {
      // Only the element shows, through its ancestors' transforms, as the desktop draws one layer.
      var style = doc.createElementNS('http://www.w3.org/2000/svg', 'style');
      var sel = '#' + CSS.escape(id);
      style.textContent = '*:not(' + sel + '):not(' + sel + ' *){visibility:hidden}' + sel + '{visibility:visible}';
      root.insertBefore(style, root.firstChild);
    }
    var url = URL.createObjectURL(new Blob([new XMLSerializer().serializeToString(root)], {type: 'image/svg+xml'}));
    var img = new Image();
    s.loading = true;
    KarvWeb.pending++;
    var done = function(ok) {
      URL.revokeObjectURL(url);
      KarvWeb.pending--;
      s.loading = false;
      if (ok) {
        var raster = document.createElement('canvas');
        raster.width = w;
        raster.height = h;
        raster.getContext('2d').drawImage(img, 0, 0, w, h);
        s.raster = raster;
        s.size = [w, h];
        s.tinted = new Map();
      } else if (!s.raster) {
        s.failed = true;
        console.error('The picture ' + s.name + ' cannot be decoded by the browser');
      }
      KarvWeb.RequestDraw();
    };
    img.onload = function() { done(true); };
    img.onerror = function() { done(false); };
    img.src = url;
  },
  // The raster multiplied by a colour (kept for the few tints a picture takes: pressed buttons).
  Tinted: function(s, r, g, b) {
    if (r >= 1 && g >= 1 && b >= 1) return s.raster;
    var key = Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255);
    var t = s.tinted.get(key);
    if (t) return t;
    t = document.createElement('canvas');
    t.width = s.raster.width;
    t.height = s.raster.height;
    var c = t.getContext('2d');
    c.drawImage(s.raster, 0, 0);
    c.globalCompositeOperation = 'multiply';
    c.fillStyle = KarvWeb.Colour(r, g, b, 1);
    c.fillRect(0, 0, t.width, t.height);
    c.globalCompositeOperation = 'destination-in';
    c.drawImage(s.raster, 0, 0);
    if (s.tinted.size > 8) s.tinted.clear();
    s.tinted.set(key, t);
    return t;
  },
  // An alpha gradient from the numbers engine/render/web hands over (see WebRenderer.cpp).
  Gradient: function(c, m, colour) {
    var g = m[0] === 1 ? c.createLinearGradient(m[1], m[2], m[4], m[5])
                       : c.createRadialGradient(m[1], m[2], Math.max(0, m[3]), m[4], m[5], Math.max(0, m[6]));
    var n = m[7];
    for (var i = 0; i < n; i++) {
      var off = Math.min(1, Math.max(0, m[8 + 2 * i])), a = Math.min(1, Math.max(0, m[9 + 2 * i]));
      g.addColorStop(off, colour ? KarvWeb.Colour(colour[0], colour[1], colour[2], a) : 'rgba(0,0,0,' + a + ')');
    }
    return g;
  },

  // Rich text: the markup engine/render's RichText makes, parsed into styled characters.
  Parse: function(markup) {
    var chars = [], stack = [{bold: false, italic: false, size: 0, colour: null}];
    var i = 0;
    var top = function() { return stack[stack.length - 1]; };
    var push = function(change) {
      var t = top(), n = {bold: t.bold, italic: t.italic, size: t.size, colour: t.colour};
      for (var k in change) n[k] = change[k];
      stack.push(n);
    };
    while (i < markup.length) {
      var c = markup[i];
      if (c === '<') {
        var end = markup.indexOf('>', i);
        var tag = markup.substring(i + 1, end);
        i = end + 1;
        if (tag[0] === '/') {
          if (stack.length > 1) stack.pop();
        } else if (tag === 'b') {
          push({bold: true});
        } else if (tag === 'i') {
          push({italic: true});
        } else {
          var change = {}, re = /(\w+)="([^"]*)"/g, a;
          while ((a = re.exec(tag))) {
            if (a[1] === 'size') change.size = parseInt(a[2], 10) / 1024;
            else if (a[1] === 'foreground') change.colour = a[2];
            else if (a[1] === 'alpha') change.alpha = a[2];
          }
          if (change.colour && change.alpha !== undefined) {
            var al = change.alpha.endsWith('%') ? parseFloat(change.alpha) / 100 : parseInt(change.alpha, 10) / 65535;
            var hex = change.colour;
            change.colour = 'rgba(' + parseInt(hex.substr(1, 2), 16) + ',' + parseInt(hex.substr(3, 2), 16) + ',' +
                            parseInt(hex.substr(5, 2), 16) + ',' + al + ')';
          }
          delete change.alpha;
          push(change);
        }
        continue;
      }
      var ch;
      if (c === '&') {
        var semi = markup.indexOf(';', i);
        var ent = markup.substring(i + 1, semi);
        i = semi + 1;
        ch = ent === 'amp' ? '&' : ent === 'lt' ? '<' : ent === 'gt' ? '>' : ent === 'quot' ? '"' : ent === 'apos' ? "'"
           : ent[0] === '#' ? String.fromCodePoint(ent[1] === 'x' ? parseInt(ent.substr(2), 16) : parseInt(ent.substr(1), 10))
           : '';
      } else {
        ch = String.fromCodePoint(markup.codePointAt(i));
        i += ch.length;
      }
      chars.push({ch: ch, style: top()});
    }
    return chars;
  },
  Font: function(style, base, bold) {
    var px = style.size > 0 ? style.size : base;
    return (style.italic ? 'italic ' : '') + ((bold || style.bold) ? 'bold ' : '') + px.toFixed(3) + 'px ' + KarvWeb.FAMILY;
  },
  Metrics: function(font) {
    var m = KarvWeb.fontMetrics.get(font);
    if (m) return m;
    var c = KarvWeb.Scratch();
    c.font = font;
    var t = c.measureText('\u56fdMg');
    m = {ascent: t.fontBoundingBoxAscent, descent: t.fontBoundingBoxDescent};
    KarvWeb.fontMetrics.set(font, m);
    return m;
  },
  Width: function(font, ch) {
    var widths = KarvWeb.charWidths.get(font);
    if (!widths) {
      widths = new Map();
      KarvWeb.charWidths.set(font, widths);
    }
    var w = widths.get(ch);
    if (w === undefined) {
      var c = KarvWeb.Scratch();
      c.font = font;
      w = c.measureText(ch).width;
      widths.set(ch, w);
    }
    return w;
  },
  // The Japanese line-breaking rules the desktop's layout follows (Unicode line breaking, normal
  // strictness): no line starts with a closing mark, a comma or full stop, a question or
  // exclamation mark, a middle dot, an iteration mark or an ellipsis, and none ends with an opening
  // bracket. Small kana and the prolonged sound mark may start a line, as in the desktop's layout.
  NO_START: '、。，．,.・：；:;？！?!）)］]｝}〕〉》」』】〙〗〟’”ゝゞヽヾ…‥々〻',
  NO_END: '（(［[｛{〔〈《「『【〘〖〝‘“',
  Ideographic: function(ch) {
    var c = ch.codePointAt(0);
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
  },
  // Whether a line may break between characters a and b.
  MayBreak: function(a, b) {
    if (KarvWeb.NO_START.indexOf(b) >= 0 || KarvWeb.NO_END.indexOf(a) >= 0) return false;
    if (a === ' ' || a === '\t') return b !== ' ';
    return KarvWeb.Ideographic(a) || KarvWeb.Ideographic(b);
  },
  // Where a line too narrow for its word breaks: before `i`, or earlier where that keeps the rules.
  ForcedBreak: function(chars, start, i) {
    for (var p = i; p > start + 1; p--)
      if (KarvWeb.NO_START.indexOf(chars[p].ch) < 0 && KarvWeb.NO_END.indexOf(chars[p - 1].ch) < 0) return p;
    return i;
  },
  // Lays out a text: lines of styled runs, each line aligned in the layout's width.
  Layout: function(markup, fontPx, widthPx, column, bold, spacing) {
    var chars = KarvWeb.Parse(markup);
    for (var k = 0; k < chars.length; k++) {
      chars[k].font = KarvWeb.Font(chars[k].style, fontPx, bold);
      chars[k].w = chars[k].ch === '\n' ? 0 : KarvWeb.Width(chars[k].font, chars[k].ch);
    }
    var lines = [], start = 0, wrap = widthPx >= 0;
    var space = function(ch) { return ch === ' ' || ch === '\t'; };
    var pushLine = function(from, to) { lines.push({from: from, to: to}); };
    while (start <= chars.length) {
      var x = 0, i = start, lastBreak = -1, broke = false;
      for (; i < chars.length; i++) {
        var ch = chars[i].ch;
        if (ch === '\n') break;
        if (i > start && KarvWeb.MayBreak(chars[i - 1].ch, ch)) lastBreak = i;
        if (wrap && !space(ch) && x + chars[i].w > widthPx + 0.01 && i > start) {
          var at = lastBreak > start ? lastBreak : KarvWeb.ForcedBreak(chars, start, i);
          pushLine(start, at);
          start = at;
          while (start < chars.length && space(chars[start].ch)) start++;
          broke = true;
          break;
        }
        x += chars[i].w;
      }
      if (broke) continue;
      pushLine(start, i);
      if (i >= chars.length) break;
      start = i + 1;  // past the line end
    }
    var layout = {lines: [], width: 0, height: 0, starts: []};
    var y = 0;
    var baseMetrics = KarvWeb.Metrics(KarvWeb.Font({size: 0}, fontPx, bold));
    for (var l = 0; l < lines.length; l++) {
      var from = lines[l].from, to = lines[l].to, end = to;
      while (end > from && space(chars[end - 1].ch)) end--;
      // A line is as tall as its own characters; an empty one as the text's font.
      var ascent = from < to ? 0 : baseMetrics.ascent, descent = from < to ? 0 : baseMetrics.descent, w = 0, runs = [];
      for (var j = from; j < to; j++) {
        var m = KarvWeb.Metrics(chars[j].font);
        ascent = Math.max(ascent, m.ascent);
        descent = Math.max(descent, m.descent);
        var last = runs[runs.length - 1];
        if (last && last.font === chars[j].font && last.colour === chars[j].style.colour) last.text += chars[j].ch;
        else runs.push({font: chars[j].font, colour: chars[j].style.colour, text: chars[j].ch, x: w});
        if (j < end) w += chars[j].w;
      }
      var height = ascent + descent;
      var advance = spacing > 0 && Math.abs(spacing - 1) > 1e-4 ? height * spacing : height;
      layout.lines.push({runs: runs, width: w, baseline: y + ascent});
      layout.width = Math.max(layout.width, w);
      y += l + 1 < lines.length ? advance : height;
      layout.starts.push(from);
    }
    layout.height = y;
    var boxWidth = wrap ? widthPx : layout.width;
    for (var n = 0; n < layout.lines.length; n++)
      layout.lines[n].x = (boxWidth - layout.lines[n].width) * column / 2;
    // Where the lines start, in characters of the text without tags (code points).
    var count = 0, at = 0;
    for (var s = 0; s < layout.starts.length; s++) {
      for (; at < layout.starts[s]; at++) count++;
      layout.starts[s] = count;
    }
    if (!layout.lines.length) {
      layout.starts = [0];
      layout.height = baseMetrics.ascent + baseMetrics.descent;
    }
    layout.left = wrap ? Math.min.apply(null, layout.lines.map(function(ln) { return ln.x; }).concat([boxWidth])) : 0;
    return layout;
  },
};
