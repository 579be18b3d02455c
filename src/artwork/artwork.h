// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// The program icon at any size (32 is the design size): a cube seen from the
// front with a grey right side, its front face a 3 x 3 grid of white cells
// with the digits 0 1 / 2 3 2 / 1 1 and two red crosses, before a cyan sky
// over green ground. Opaque everywhere, and sharp at every size: multiples of
// 32 enlarge the design's pixels, other sizes are drawn without antialiasing.
QImage programIcon(int size);
// The icon at the sizes desktops ask for, so each screen gets a sharp one.
QIcon programIcons();

// The NEU button's picture: 33 x 22 logical pixels, the word NEU in red
// capitals with a yellow edge, each letter a little higher than the one
// before; its silver background is transparent. Drawn at the given device
// pixel ratio.
QPixmap neuPicture(qreal ratio = 1);
