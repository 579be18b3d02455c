// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one-line boxes (the clock and mine boxes, the winner's name) as a
// screen reader reads them.

class QAccessibleInterface;
class QLineEdit;

// Qt 6.4's own interface for a line edit loops for ever when asked for the
// word at the end of its text, freezing the game, and reports attribute
// runs of no length, after which Orca cuts the last character ("1" for 15).
// This one answers every question about the box's text in bounded steps.
QAccessibleInterface* accessibleLineEdit(QLineEdit* box);
