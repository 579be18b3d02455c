// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

#include <algorithm>

// The windows place each label at the design's pixels, measured for its
// Windows faces. Where another face is wider, a label keeps its place but
// grows to the right until its text fits, never cut.
inline void growToFitText(QLabel& label) {
    label.resize(std::max(label.width(), label.sizeHint().width()), label.height());
}
