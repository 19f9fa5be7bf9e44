// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The page's side of the web back end (dom.js): elements by number, their canvases, the
// page's fonts, focus and live regions. Texts go as UTF-16 with their length in code units;
// the numbers that stand for something are the layer's (Backend.h, Colors.h) or the page's
// (PageCodes.h), which the page reads from those headers when it is built.
extern "C" {

// element: a Page::Element. A graphic control's element has no canvas: it is painted on its
// parent's.
void kalvoranzDomCreate(int id, int element);
void kalvoranzDomRemove(int id);
void kalvoranzDomSetParent(int id, int parent);
// A control's place on its parent; for the window its outer size. The size of its surface,
// packed: width | height << 16 (the window's client area).
int kalvoranzDomSetBounds(int id, int left, int top, int width, int height);
void kalvoranzDomSetVisible(int id, int visible);
void kalvoranzDomSetName(int id, const char16_t *name, int length);
// What a screen reader is told of the control (Backend::AccessibleDescription): role a
// Backend::AccessibleRole; leftOut: not among what a screen reader finds in its parent.
void kalvoranzDomSetAccessible(int id, int role, const char16_t *name, int nameLength,
    const char16_t *description, int descriptionLength, const char16_t *shortcut,
    int shortcutLength, int checkable, int checked, int leftOut);
void kalvoranzDomRequestPaint(int id);
void kalvoranzDomFocus(int id);

// The page's device-pixel ratio: device pixels to a layout pixel, which the zoom changes.
double kalvoranzDomRatio();
// Whether the browser shows forced colours (a high-contrast theme); there, the system colour
// of that index (Colors.h) as 0xRRGGBB, or -1 where the page keeps its own.
int kalvoranzDomForcedColors();
int kalvoranzDomSystemColor(int index);
// The font as CSS names it; its ascent and descent in pixels, packed: ascent | descent << 16.
int kalvoranzDomFontMetrics(const char16_t *font, int length);
int kalvoranzDomTextWidth(const char16_t *font, int fontLength, const char16_t *text, int length);
// The font of the page's own texts (the window's caption), as CSS names it.
void kalvoranzDomSetPageFont(const char16_t *font, int length);

// Drawing on the element's canvas, cleared first; then (id 0) on the same canvas with its
// origin at that point, for a graphic child.
void kalvoranzDomBeginPaint(int id, int left, int top);
void kalvoranzDomFill(int left, int top, int width, int height, unsigned rgb);
void kalvoranzDomDisc(int left, int top, int size, unsigned fill, unsigned outline);
void kalvoranzDomText(int left, int baseline, const char16_t *text, int length,
    const char16_t *font, int fontLength, unsigned rgb);
void kalvoranzDomFocusRect(int left, int top, int width, int height, unsigned rgb);
void kalvoranzDomCloseGlyph(int left, int top);
void kalvoranzDomNoGlyph(int left, int top);

void kalvoranzDomSetCaption(const char16_t *caption, int length);
void kalvoranzDomSetIcon(const char16_t *name, int length);
void kalvoranzDomShow(int id);
// The page once the program has ended, where it may not close itself: a line and a button
// that starts the program again.
void kalvoranzDomClose(
    const char16_t *line, int lineLength, const char16_t *startAgain, int startAgainLength);
void kalvoranzDomAnnounce(const char16_t *message, int length);
// The part of the client area in the viewport: its left, top, width and height, in order.
void kalvoranzDomVisibleContent(int *bounds);
void kalvoranzDomScrollTo(int left, int top);
void kalvoranzDomProgramError(const char16_t *line, int length);
}
