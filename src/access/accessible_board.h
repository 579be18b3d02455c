// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The board as a screen reader meets it: the cells of the shown layer are
// its children, each named by where it lies and what it shows, the cell
// under the keyboard cursor the focused one.

class PlayableBoard;
class QAccessibleInterface;
class QWidget;

// `widget` shows `board`.
QAccessibleInterface* accessibleBoard(QWidget* widget, PlayableBoard* board);
