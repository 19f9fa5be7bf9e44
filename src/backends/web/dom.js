// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the web back end: the window's elements, drawn on canvases at the
// layout's pixels, and the page's keys, pointer and focus handed to the control layer
// (WebPlatform.cpp), which decides what they do.

mergeInto(LibraryManager.library, {
  $KalvoranzPage: {
    elements: [],
    dirty: null,
    widths: null,
    painting: null,
    ended: false,
    // Nothing reaches the program once it has ended or stopped (the runtime's ABORT).
    stopped: function () {
      return this.ended || ABORT;
    },
    windowId: 0,
    announcements: 0,
    // The number that stands for a name of one of the layer's enums or constants (Backend.h,
    // Colors.h) or the page's (PageCodes.h), as the page has them from those headers
    // (make_page.py's kalvoranzTables). A name not there is a page built from other headers
    // than this script was written for.
    code: function (table, name) {
      const codes = kalvoranzTables[table];
      if (!codes || !Object.prototype.hasOwnProperty.call(codes, name))
        throw new Error(`the page has no ${table} ${name}`);
      return codes[name];
    },
    // The name of a number of one of those tables.
    nameOf: function (table, code) {
      const codes = kalvoranzTables[table];
      const name = Object.keys(codes).find((key) => codes[key] === code);
      if (name === undefined)
        throw new Error(`the page has no ${table} numbered ${code}`);
      return name;
    },
    // The keys the layer acts on, by the page's names for them: their Backend::Key.
    keyNames: { Tab: 'Tab', Enter: 'Enter', ' ': 'Space', Escape: 'Escape', ArrowLeft: 'Left', ArrowUp: 'Up',
      ArrowRight: 'Right', ArrowDown: 'Down' },
    // How the page says each of the layer's roles (Backend::AccessibleRole): by an ARIA role, or
    // by its element alone (a panel a plain one, a button its <button>, a text the span that
    // says it).
    ariaRoles: { Window: 'application', Panel: null, Group: 'group', Text: null, Button: 'button', Image: 'img' },

    text: function (pointer, length) {
      return String.fromCharCode.apply(null, HEAPU16.subarray(pointer >> 1, (pointer >> 1) + length));
    },
    colour: function (rgb) {
      return '#' + (rgb | 0x1000000).toString(16).slice(1);
    },
    // A context to measure text in that font; the font is set only where it changes, as
    // setting one is not cheap.
    measuring: function (font) {
      if (!this.measureContext)
        this.measureContext = document.createElement('canvas').getContext('2d');
      if (this.measureContext.font !== font)
        this.measureContext.font = font;
      return this.measureContext;
    },
    // The browser's forced colours (a high-contrast theme) by the layer's system colours'
    // indexes (Colors.h), or null where it shows the page's own; read when first asked for
    // and again after each change.
    forced: undefined,
    forcedColours: function () {
      if (this.forced === undefined)
        this.forced = window.matchMedia('(forced-colors: active)').matches ? this.readSystemColours() : null;
      return this.forced;
    },
    // The layer's system colours (Colors.h) as CSS names them. The window's ground is the
    // buttons' face, so texts take the buttons' text colour; bevels are the buttons' border on
    // their dark sides, their face on the light ones.
    systemColours: { clWindowText: 'ButtonText', clHighlight: 'Highlight', clBtnFace: 'ButtonFace',
      clBtnShadow: 'ButtonBorder', clBtnText: 'ButtonText', clBtnHighlight: 'ButtonFace', cl3DDkShadow: 'ButtonBorder',
      cl3DLight: 'ButtonFace' },
    readSystemColours: function () {
      const probe = document.createElement('div');
      probe.style.forcedColorAdjust = 'none';
      document.documentElement.append(probe);
      const colours = {};
      for (const name in this.systemColours) {
        probe.style.color = this.systemColours[name];
        const [red, green, blue] = getComputedStyle(probe).color.match(/\d+/g).map(Number);
        colours[this.code('SystemColor', name)] = red << 16 | green << 8 | blue;
      }
      probe.remove();
      return colours;
    },
    ratio: function () {
      return window.devicePixelRatio || 1;
    },
    // A control's canvas, its size in layout pixels, of as many device pixels.
    sizeCanvas: function (entry) {
      const ratio = this.ratio();
      entry.canvas.width = Math.round(entry.width * ratio);
      entry.canvas.height = Math.round(entry.height * ratio);
      entry.canvas.style.width = entry.width + 'px';
      entry.canvas.style.height = entry.height + 'px';
    },
    // When the device-pixel ratio changes (the browser's zoom, a screen of another density),
    // every canvas takes as many device pixels and is painted anew, in the faces that serve
    // the new ratio.
    watchRatio: function () {
      this.ratioQuery = window.matchMedia(`(resolution: ${this.ratio()}dppx)`);
      this.ratioQuery.addEventListener('change', () => {
        for (const entry of this.elements) {
          if (entry && entry.canvas)
            this.sizeCanvas(entry);
        }
        if (this.window)
          this.drawCloseBox(this.window.closeBox);
        Module['_kalvoranzRatioChanged']();
        this.watchRatio();
      }, { once: true });
    },
    page: function () {
      return document.getElementById('kalvoranz');
    },
    // The element of the control an event on a node is for: the innermost around it.
    controlOf: function (node) {
      for (; node; node = node.parentElement) {
        if (node.kalvoranzId)
          return node;
      }
      return null;
    },
    idOf: function (node) {
      const element = this.controlOf(node);
      return element ? element.kalvoranzId : 0;
    },

    // The classic frame around the client area: 4 pixels on each side, a caption of 18
    // and a line below it.
    makeWindow: function (client) {
      const frame = document.createElement('div');
      frame.className = 'window';
      // The caption's title is the window's first line for a screen reader that reads the
      // page: at the top of it Orca says the window rather than the line there, which had
      // been the first readout.
      const caption = document.createElement('div');
      caption.className = 'caption';
      const icon = document.createElement('img');
      icon.className = 'icon';
      icon.alt = '';
      const title = document.createElement('span');
      title.className = 'title';
      // For the pointer: keys close the window by c, Alt+C and Schließen.
      const close = document.createElement('canvas');
      close.className = 'close-box';
      close.setAttribute('aria-hidden', 'true');
      this.drawCloseBox(close);
      close.addEventListener('click', () => Module['_kalvoranzCloseWindow']());
      caption.append(icon, title, close);
      client.className += ' client';
      frame.append(caption, client);
      const regions = [0, 1].map(() => {
        const region = document.createElement('div');
        region.className = 'announcement';
        region.setAttribute('aria-live', 'polite');
        return region;
      });
      this.window = { frame, icon, title, closeBox: close, regions };
      this.page().append(frame, ...regions);
    },
    drawCloseBox: function (canvas) {
      const ratio = this.ratio();
      canvas.width = 16 * ratio;
      canvas.height = 14 * ratio;
      const context = canvas.getContext('2d');
      context.scale(ratio, ratio);
      const fill = (x, y, w, h, colour) => { context.fillStyle = colour; context.fillRect(x, y, w, h); };
      fill(0, 0, 16, 14, '#f0f0f0');
      fill(0, 0, 15, 1, '#e3e3e3'); fill(0, 0, 1, 13, '#e3e3e3');
      fill(1, 1, 13, 1, '#ffffff'); fill(1, 1, 1, 11, '#ffffff');
      fill(1, 12, 14, 1, '#a0a0a0'); fill(14, 1, 1, 12, '#a0a0a0');
      fill(0, 13, 16, 1, '#696969'); fill(15, 0, 1, 14, '#696969');
      // The cross, two pixels wide.
      for (let i = 0; i < 7; ++i) {
        fill(4 + i, 3 + i, 2, 1, '#000000');
        fill(10 - i, 3 + i, 2, 1, '#000000');
      }
    },

    listen: function (element, id) {
      element.kalvoranzId = id;
      element.addEventListener('focus', () => Module['_kalvoranzFocus'](id, 1));
      element.addEventListener('blur', () => Module['_kalvoranzFocus'](id, 0));
      // A click that no pointer made: assistive technology's default action, which only a
      // button has (an element that listens to clicks is one a screen reader calls clickable).
      if (element.localName === 'button') {
        element.addEventListener('click', (event) => {
          event.stopPropagation();
          if (event.detail === 0 && !this.stopped())
            Module['_kalvoranzDefaultAction'](id);
        });
      }
    },
    // The page's keys, pointer, forced colours and device-pixel ratio, listened to from the
    // first control on.
    listenToPage: function () {
      const page = this;
      page.listening = true;
      page.keys = new Map(Object.keys(page.keyNames).map((key) => [key, page.code('Key', page.keyNames[key])]));
      page.otherKey = page.code('Key', 'Other');
      page.modifierBits = ['Shift', 'Control', 'Alt', 'Meta'].map((name) => page.code('Modifier', name));
      window.addEventListener('keydown', (event) => page.key(event, 1), true);
      window.addEventListener('keyup', (event) => page.key(event, 0), true);
      // The pointer, to the control pressed until it is released. It is listened to on the
      // window, not on each control: a screen reader calls an element that listens to the
      // pointer clickable.
      window.addEventListener('pointerdown', (event) => {
        const element = page.controlOf(event.target);
        if (!element || event.button !== 0 || page.stopped())
          return;
        event.preventDefault();
        element.setPointerCapture(event.pointerId);
        page.pointer(element, 'Pressed', event);
      }, true);
      window.addEventListener('pointermove', (event) => {
        const element = page.controlOf(event.target);
        if (element && element.hasPointerCapture(event.pointerId))
          page.pointer(element, 'Moved', event);
      }, true);
      window.addEventListener('pointerup', (event) => {
        const element = page.controlOf(event.target);
        if (element && event.button === 0 && element.hasPointerCapture(event.pointerId))
          page.pointer(element, 'Released', event);
      }, true);
      // A touch the browser takes for scrolling or zooming after all.
      window.addEventListener('pointercancel', (event) => {
        const element = page.controlOf(event.target);
        if (element && element.hasPointerCapture(event.pointerId))
          page.pointer(element, 'TakenAway', event);
      }, true);
      // The press gives the focus as the layer decides, not as the page would.
      window.addEventListener('mousedown', (event) => {
        if (page.controlOf(event.target))
          event.preventDefault();
      }, true);
      // (A query no longer referred to may be collected, its listener with it.)
      page.forcedQuery = window.matchMedia('(forced-colors: active)');
      page.forcedQuery.addEventListener('change', () => {
        page.forced = undefined;
        Module['_kalvoranzRepaintAll']();
      });
      page.watchRatio();
    },
    // Fills the rectangle of layout pixels, its edges on the nearest device pixels.
    deviceFill: function (left, top, width, height) {
      const context = this.context;
      const place = context.getTransform();
      const x = Math.round(place.e + left * place.a);
      const y = Math.round(place.f + top * place.d);
      const right = Math.round(place.e + (left + width) * place.a);
      const bottom = Math.round(place.f + (top + height) * place.d);
      context.save();
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.fillRect(x, y, right - x, bottom - y);
      context.restore();
    },
    // phase: a name of Page::PointerPhase.
    pointer: function (element, phase, event) {
      const bounds = element.getBoundingClientRect();
      Module['_kalvoranzPointer'](element.kalvoranzId, this.code('PointerPhase', phase),
        Math.floor(event.clientX - bounds.left), Math.floor(event.clientY - bounds.top));
    },
    // Keys go to the layer before the page acts on them, except the browser's own shortcuts.
    key: function (event, pressed) {
      if (this.stopped())
        return;
      // WebKitGTK names Shift+Tab "Unidentified": such a key by its place.
      const key = this.keys.get(event.key === 'Unidentified' ? event.code : event.key);
      const typed = this.typed(event);
      const character = typed.length === 1 ? typed.charCodeAt(0) : 0;
      if (key === undefined && (!character || event.ctrlKey || event.metaKey))
        return;
      event.preventDefault();
      event.stopPropagation();
      const [shift, control, alt, meta] = this.modifierBits;
      const modifiers = (event.shiftKey ? shift : 0) | (event.ctrlKey ? control : 0) | (event.altKey ? alt : 0)
        | (event.metaKey ? meta : 0);
      Module['_kalvoranzKey'](this.idOf(document.activeElement), pressed, key === undefined ? this.otherKey : key,
        character, modifiers, event.repeat ? 1 : 0);
    },
    // The character a key stands for. On a Mac, Option with a letter types another character
    // (Option+C: "ç"); the letter on the key counts then, as it does with Alt elsewhere. The
    // key's place (its code) names the letter of a QWERTY keyboard, which on QWERTZ and AZERTY
    // keyboards is the same for all but a few keys (C among them).
    typed: function (event) {
      const letter = /^Key([A-Z])$/.exec(event.code);
      if (!letter || !event.altKey || event.ctrlKey || event.metaKey || /^[a-z]$/i.test(event.key))
        return event.key;
      return event.shiftKey ? letter[1] : letter[1].toLowerCase();
    },
    flush: function () {
      this.painting = null;
      const dirty = this.dirty ? [...this.dirty] : [];
      this.dirty = null;
      for (const id of dirty) {
        if (this.elements[id])
          Module['_kalvoranzPaint'](id);
      }
      this.context = null;
    },
    // The page once the program has ended: a line, and a button that starts it again, in the
    // layer's words.
    end: function (line, startAgain) {
      this.ended = true;
      const page = this.page();
      page.replaceChildren();
      const said = document.createElement('p');
      said.className = 'ended';
      said.id = 'ended';
      said.textContent = line;
      const again = document.createElement('button');
      again.type = 'button';
      again.className = 'again';
      again.textContent = startAgain;
      // A screen reader says the line with the button that takes the focus.
      again.setAttribute('aria-describedby', said.id);
      again.addEventListener('click', () => window.location.reload());
      page.append(said, again);
      again.focus();
    },
  },

  kalvoranzDomCreate__deps: ['$KalvoranzPage'],
  // kind: a Page::Element. Its role for assistive technology comes later, with all else it is
  // to a screen reader (kalvoranzDomSetAccessible).
  kalvoranzDomCreate: function (id, kind) {
    const page = KalvoranzPage;
    if (!page.listening)
      page.listenToPage();
    const button = kind === page.code('Element', 'Button');
    const graphic = kind === page.code('Element', 'Graphic');
    const element = document.createElement(button ? 'button' : 'div');
    element.className = 'control';
    if (button) {
      element.type = 'button';
      element.tabIndex = -1;
    }
    // Windowed controls lie above the graphic ones of their parent.
    element.style.zIndex = graphic ? 0 : 1;
    element.dataset.control = id;
    const canvas = graphic ? null : document.createElement('canvas');
    if (canvas) {
      // Only a picture of what the element gives assistive technology; a screen reader
      // would read it out as a "canvas" of its own.
      canvas.setAttribute('aria-hidden', 'true');
      element.append(canvas);
    }
    const entry = { element, canvas, window: kind === page.code('Element', 'Window'), spoken: null, width: 0,
      height: 0 };
    page.elements[id] = entry;
    page.listen(element, id);
    if (entry.window) {
      page.windowId = id;
      page.makeWindow(element);
    }
  },

  kalvoranzDomRemove__deps: ['$KalvoranzPage'],
  kalvoranzDomRemove: function (id) {
    const entry = KalvoranzPage.elements[id];
    if (entry)
      entry.element.remove();
    KalvoranzPage.elements[id] = null;
  },

  kalvoranzDomSetParent__deps: ['$KalvoranzPage'],
  kalvoranzDomSetParent: function (id, parent) {
    const page = KalvoranzPage;
    const entry = page.elements[id];
    if (entry.window)
      return;
    if (parent && page.elements[parent])
      page.elements[parent].element.append(entry.element);
    else
      entry.element.remove();
  },

  // A control's place on its parent; for the window its outer size, the client area being
  // what the frame leaves (the page's style draws it): the client area's size, packed.
  kalvoranzDomSetBounds__deps: ['$KalvoranzPage'],
  kalvoranzDomSetBounds: function (id, left, top, width, height) {
    const page = KalvoranzPage;
    const entry = page.elements[id];
    const style = entry.element.style;
    if (entry.window) {
      page.window.frame.style.width = width + 'px';
      page.window.frame.style.height = height + 'px';
      width = entry.element.clientWidth;
      height = entry.element.clientHeight;
    } else {
      style.left = left + 'px';
      style.top = top + 'px';
      style.width = width + 'px';
      style.height = height + 'px';
    }
    if (entry.canvas && (width !== entry.width || height !== entry.height)) {
      entry.width = width;
      entry.height = height;
      page.sizeCanvas(entry);
    }
    return width | height << 16;
  },

  kalvoranzDomSetVisible__deps: ['$KalvoranzPage'],
  kalvoranzDomSetVisible: function (id, visible) {
    KalvoranzPage.elements[id].element.hidden = !visible;
  },

  kalvoranzDomSetName__deps: ['$KalvoranzPage'],
  kalvoranzDomSetName: function (id, name, length) {
    KalvoranzPage.elements[id].element.dataset.name = KalvoranzPage.text(name, length);
  },

  kalvoranzDomSetAccessible__deps: ['$KalvoranzPage'],
  // All that a screen reader is told of a control (Backend::AccessibleDescription), in ARIA's
  // terms; the window is its frame, named by its title.
  kalvoranzDomSetAccessible: function (id, role, name, nameLength, description, descriptionLength, shortcut,
    shortcutLength, checkable, checked, leftOut) {
    const page = KalvoranzPage;
    const entry = page.elements[id];
    const roleName = page.nameOf('AccessibleRole', role);
    if (!Object.prototype.hasOwnProperty.call(page.ariaRoles, roleName))
      throw new Error(`the page says no role ${roleName}`);
    const named = page.text(name, nameLength);
    const element = entry.window ? page.window.frame : entry.element;
    const set = (attribute, value) => {
      if (value === null || value === '')
        element.removeAttribute(attribute);
      else
        element.setAttribute(attribute, value);
    };
    set('role', element.localName === 'button' && roleName === 'Button' ? null : page.ariaRoles[roleName]);
    // A text is read where it shows, as text: its span, which the canvas shows.
    if (roleName === 'Text' && !entry.spoken) {
      entry.spoken = document.createElement('span');
      entry.spoken.className = 'spoken';
      element.insertBefore(entry.spoken, entry.canvas ? entry.canvas.nextSibling : element.firstChild);
    } else if (roleName !== 'Text' && entry.spoken) {
      entry.spoken.remove();
      entry.spoken = null;
    }
    if (entry.spoken)
      entry.spoken.textContent = named;
    set('aria-label', entry.spoken ? null : named);
    set('aria-description', page.text(description, descriptionLength));
    set('aria-keyshortcuts', page.text(shortcut, shortcutLength));
    set('aria-pressed', checkable ? (checked ? 'true' : 'false') : null);
    set('aria-hidden', leftOut ? 'true' : null);
  },

  kalvoranzDomRequestPaint__deps: ['$KalvoranzPage'],
  kalvoranzDomRequestPaint: function (id) {
    const page = KalvoranzPage;
    page.dirty = page.dirty || new Set();
    page.dirty.add(id);
    if (!page.painting)
      page.painting = window.requestAnimationFrame(() => page.flush());
  },

  kalvoranzDomFocus__deps: ['$KalvoranzPage'],
  kalvoranzDomFocus: function (id) {
    const entry = KalvoranzPage.elements[id];
    if (entry)
      entry.element.focus({ preventScroll: true });
  },

  kalvoranzDomForcedColors__deps: ['$KalvoranzPage'],
  kalvoranzDomForcedColors: function () {
    return KalvoranzPage.forcedColours() ? 1 : 0;
  },

  kalvoranzDomSystemColor__deps: ['$KalvoranzPage'],
  kalvoranzDomSystemColor: function (index) {
    const forced = KalvoranzPage.forcedColours();
    return forced && index in forced ? forced[index] : -1;
  },

  kalvoranzDomRatio__deps: ['$KalvoranzPage'],
  kalvoranzDomRatio: function () {
    return KalvoranzPage.ratio();
  },

  kalvoranzDomFontMetrics__deps: ['$KalvoranzPage'],
  kalvoranzDomFontMetrics: function (font, length) {
    const measured = KalvoranzPage.measuring(KalvoranzPage.text(font, length)).measureText('Hg');
    return Math.round(measured.fontBoundingBoxAscent) | Math.round(measured.fontBoundingBoxDescent) << 16;
  },

  // Widths are asked for again and again as texts are laid out: each is measured once.
  kalvoranzDomTextWidth__deps: ['$KalvoranzPage'],
  kalvoranzDomTextWidth: function (font, fontLength, text, length) {
    const page = KalvoranzPage;
    const css = page.text(font, fontLength);
    const measured = page.text(text, length);
    const key = css + '\n' + measured;
    page.widths = page.widths || new Map();
    let width = page.widths.get(key);
    if (width === undefined) {
      width = Math.round(page.measuring(css).measureText(measured).width);
      page.widths.set(key, width);
    }
    return width;
  },

  kalvoranzDomSetPageFont__deps: ['$KalvoranzPage'],
  kalvoranzDomSetPageFont: function (font, length) {
    document.body.style.font = KalvoranzPage.text(font, length);
  },

  kalvoranzDomBeginPaint__deps: ['$KalvoranzPage'],
  kalvoranzDomBeginPaint: function (id, left, top) {
    const page = KalvoranzPage;
    if (id) {
      const entry = page.elements[id];
      page.context = entry.canvas.getContext('2d');
      page.contextRatio = entry.canvas.width / Math.max(1, entry.width);
    }
    const ratio = page.contextRatio;
    page.context.setTransform(ratio, 0, 0, ratio, left * ratio, top * ratio);
    if (id)
      page.context.clearRect(0, 0, page.elements[id].width, page.elements[id].height);
  },

  // Each edge of the rectangle on the nearest device pixel, so that what meets in the layout
  // meets on the screen at any device-pixel ratio, and nothing is blurred.
  kalvoranzDomFill__deps: ['$KalvoranzPage'],
  kalvoranzDomFill: function (left, top, width, height, rgb) {
    const page = KalvoranzPage;
    page.context.fillStyle = page.colour(rgb);
    page.deviceFill(left, top, width, height);
  },

  // The disc inscribed in the square, row by row in device pixels, each row's span computed
  // at its pixel centres and rounded alike on both sides, so that it is symmetric; its
  // outline as thick as the ratio rounded.
  kalvoranzDomDisc__deps: ['$KalvoranzPage'],
  kalvoranzDomDisc: function (left, top, size, fill, outline) {
    const page = KalvoranzPage;
    const context = page.context;
    const place = context.getTransform();
    const x = Math.round(place.e + left * place.a);
    const y = Math.round(place.f + top * place.a);
    const diameter = Math.round(place.e + (left + size) * place.a) - x;
    const ring = Math.max(1, Math.round(place.a));
    context.save();
    context.setTransform(1, 0, 0, 1, 0, 0);
    const disc = (inset, colour) => {
      const across = diameter - 2 * inset;
      const radius = across / 2;
      context.fillStyle = page.colour(colour);
      for (let row = 0; row < across; ++row) {
        const fromCentre = row + 0.5 - radius;
        const side = Math.round(radius - Math.sqrt(Math.max(0, radius * radius - fromCentre * fromCentre)));
        if (2 * side < across)
          context.fillRect(x + inset + side, y + inset + row, across - 2 * side, 1);
      }
    };
    disc(0, outline);
    disc(ring, fill);
    context.restore();
  },

  kalvoranzDomText__deps: ['$KalvoranzPage'],
  kalvoranzDomText: function (left, baseline, text, length, font, fontLength, rgb) {
    const page = KalvoranzPage;
    const context = page.context;
    context.font = page.text(font, fontLength);
    context.fillStyle = page.colour(rgb);
    context.textBaseline = 'alphabetic';
    context.fillText(page.text(text, length), left, baseline);
  },

  // Every other pixel along the inside of the rectangle.
  kalvoranzDomFocusRect__deps: ['$KalvoranzPage'],
  kalvoranzDomFocusRect: function (left, top, width, height, rgb) {
    const page = KalvoranzPage;
    page.context.fillStyle = page.colour(rgb);
    for (let x = 0; x < width; x += 2) {
      page.deviceFill(left + x, top, 1, 1);
      page.deviceFill(left + x, top + height - 1, 1, 1);
    }
    for (let y = 0; y < height; y += 2) {
      page.deviceFill(left, top + y, 1, 1);
      page.deviceFill(left + width - 1, top + y, 1, 1);
    }
  },

  // A door with an arrow leading out, on a grid of 16.
  kalvoranzDomCloseGlyph__deps: ['$KalvoranzPage'],
  kalvoranzDomCloseGlyph: function (left, top) {
    const context = KalvoranzPage.context;
    context.save();
    context.translate(left, top);
    context.lineWidth = 1;
    context.strokeStyle = '#404040';
    context.fillStyle = '#ffffff';
    context.fillRect(5.5, 1.5, 9, 13);
    context.strokeRect(5.5, 1.5, 9, 13);
    context.beginPath();
    context.moveTo(5.5, 1.5);
    context.lineTo(10.5, 3.5);
    context.lineTo(10.5, 16);
    context.lineTo(5.5, 14.5);
    context.closePath();
    context.fillStyle = '#808000';
    context.fill();
    context.stroke();
    context.strokeStyle = '#008000';
    context.lineWidth = 1.6;
    context.beginPath();
    context.moveTo(1, 8);
    context.lineTo(5, 8);
    context.moveTo(1, 8);
    context.lineTo(3.2, 5.8);
    context.moveTo(1, 8);
    context.lineTo(3.2, 10.2);
    context.stroke();
    context.restore();
  },

  // A red ring with a bar.
  kalvoranzDomNoGlyph__deps: ['$KalvoranzPage'],
  kalvoranzDomNoGlyph: function (left, top) {
    const context = KalvoranzPage.context;
    context.save();
    context.translate(left, top);
    context.strokeStyle = '#c00000';
    context.lineWidth = 2.2;
    context.beginPath();
    context.arc(8, 8, 6, 0, 2 * Math.PI);
    context.moveTo(4.2, 4.2);
    context.lineTo(11.8, 11.8);
    context.stroke();
    context.restore();
  },

  kalvoranzDomSetCaption__deps: ['$KalvoranzPage'],
  kalvoranzDomSetCaption: function (caption, length) {
    const text = KalvoranzPage.text(caption, length);
    KalvoranzPage.window.title.textContent = text;
    document.title = text;
  },

  kalvoranzDomSetIcon__deps: ['$KalvoranzPage'],
  kalvoranzDomSetIcon: function (name, length) {
    const icons = window.kalvoranzIcons || {};
    KalvoranzPage.window.icon.src = icons[KalvoranzPage.text(name, length)] || '';
  },

  kalvoranzDomShow__deps: ['$KalvoranzPage'],
  kalvoranzDomShow: function (id) {
    const page = KalvoranzPage;
    page.window.frame.classList.add('shown');
    // Shown once everything asked for so far is painted.
    window.requestAnimationFrame(() => {
      page.flush();
      document.documentElement.dataset.ready = 'true';
    });
  },

  // A page may close only a window it opened itself; otherwise it says that the program has
  // ended.
  kalvoranzDomClose__deps: ['$KalvoranzPage'],
  kalvoranzDomClose: function (line, lineLength, startAgain, startAgainLength) {
    const page = KalvoranzPage;
    if (page.ended)
      return;
    page.ended = true;
    const said = page.text(line, lineLength);
    const again = page.text(startAgain, startAgainLength);
    window.close();
    window.setTimeout(() => {
      if (!window.closed)
        page.end(said, again);
    }, 0);
  },

  // Two live regions in turn, so that a message like the one before is still news. The
  // message changes a region two frames after the change it tells of, so that the browser
  // tells assistive technology of it apart from that change: of the changes it sends at
  // once it sends the focus last, and a screen reader that presents the control anew drops
  // the messages it has not yet said (Orca).
  kalvoranzDomAnnounce__deps: ['$KalvoranzPage'],
  kalvoranzDomAnnounce: function (message, length) {
    const page = KalvoranzPage;
    const text = page.text(message, length);
    window.requestAnimationFrame(() => window.requestAnimationFrame(() => {
      const regions = page.window.regions;
      const now = regions[page.announcements++ % 2];
      regions[page.announcements % 2].textContent = '';
      now.textContent = text;
    }));
  },

  kalvoranzDomVisibleContent__deps: ['$KalvoranzPage'],
  kalvoranzDomVisibleContent: function (bounds) {
    const client = KalvoranzPage.elements[KalvoranzPage.windowId].element.getBoundingClientRect();
    const view = document.documentElement;
    const left = Math.max(0, client.left);
    const top = Math.max(0, client.top);
    HEAP32[(bounds >> 2)] = Math.round(left - client.left);
    HEAP32[(bounds >> 2) + 1] = Math.round(top - client.top);
    HEAP32[(bounds >> 2) + 2] = Math.max(0, Math.round(Math.min(client.right, view.clientWidth) - left));
    HEAP32[(bounds >> 2) + 3] = Math.max(0, Math.round(Math.min(client.bottom, view.clientHeight) - top));
  },

  kalvoranzDomScrollTo__deps: ['$KalvoranzPage'],
  kalvoranzDomScrollTo: function (left, top) {
    const client = KalvoranzPage.elements[KalvoranzPage.windowId].element.getBoundingClientRect();
    const shownLeft = Math.max(0, -client.left);
    const shownTop = Math.max(0, -client.top);
    window.scrollBy(left - shownLeft, top - shownTop);
  },

  // (load.js says it, as it says a program the browser would not start.)
  kalvoranzDomProgramError__deps: ['$KalvoranzPage'],
  kalvoranzDomProgramError: function (line, length) {
    const text = KalvoranzPage.text(line, length);
    console.error(text);
    KalvoranzPage.ended = true;
    kalvoranzTellStop(text);
  },
});
