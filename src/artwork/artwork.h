// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// The program icon at any size (32 is the design size): a cube seen from the
// front with a grey right side, its front face a 3 x 3 grid of white cells
// with the digits 0 1 / 2 3 2 / 1 1 and two red crosses, before a cyan sky
// over green ground. Opaque everywhere, and drawn for the pixels of each
// size in whole pixels, without antialiasing: only the drawing's colours,
// every line as wide as every other, no size an enlargement of another.
QImage programIcon(int size);
// The sizes the desktop's icon theme lists, up to 256.
inline constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The icon at those sizes, so each screen gets a sharp one.
QIcon programIcons();

// The NEU button's picture: 33 x 22 logical pixels, the word NEU in red
// capitals with a yellow edge, each letter a little higher than the one
// before; its silver background is transparent. Drawn at the given device
// pixel ratio.
QPixmap neuPicture(qreal ratio = 1);
