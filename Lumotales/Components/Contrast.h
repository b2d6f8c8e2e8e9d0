#pragma once

#include <QColor>
#include <QList>

// Legibility arithmetic of the web content accessibility guidelines (WCAG 2): relative
// luminance of sRGB colours and the contrast ratio between two of them, with translucent
// colours first composited over what lies behind them.
namespace contrast {

// Relative luminance from 0 (black) to 1 (white); the alpha channel is ignored.
qreal relativeLuminance(const QColor &color);

// (lighter + 0.05) / (darker + 0.05), from 1 to 21. Both colours are taken as opaque.
qreal ratio(const QColor &a, const QColor &b);

// `top` drawn with its alpha over the opaque `below`.
QColor over(const QColor &top, const QColor &below);

// Layers listed from the back to the front, each composited over the ones behind it; the
// first is taken as opaque.
QColor flatten(const QList<QColor> &layers);

// The colour `t` of the way from `from` to `to` (0 gives `from`), as a gradient draws it.
QColor mix(const QColor &from, const QColor &to, qreal t);

// Text of `text` (possibly translucent) over the layers of `background`.
qreal textRatio(const QColor &text, const QList<QColor> &background);

} // namespace contrast
