// SPDX-License-Identifier: GPL-3.0-or-later
#include "access/accessible_line_edit.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>

#include <algorithm>
#include <utility>

namespace {
// The run of spaces, or of anything else, that holds `offset`: a box of one
// line holds a number or a name, not prose.
std::pair<int, int> wordAt(const QString& text, int offset) {
    const auto isSpace = [&](int at) { return text.at(at).isSpace(); };
    // The result is half-open, and `offset` must be the index of a character. In "ab  cd" offset 3
    // is a space: start goes back to 2, end stays at 4, giving {2, 4}.
    int start = offset, end = offset + 1;
    while (start > 0 && isSpace(start - 1) == isSpace(offset)) --start;
    while (end < text.size() && isSpace(end) == isSpace(offset)) ++end;
    return {start, end};
}

// Answers questions about the box straight from the QLineEdit, keeping no copy of its text, caret
// or selection. Ranges that come from outside pass through clamped(), and the three offset queries
// share piece(), which differs only in its step of 0, -1 or +1.
class AccessibleLineEdit : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleLineEdit(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    // The cast matters: the text interface is the second base, so its address differs from that of
    // the whole object, and a void pointer cannot correct that later.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return box()->text();
        return QAccessibleWidget::text(t);
    }
    // A disabled box counts as read-only too, so exactly one of editable and readOnly is set.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = box()->isEnabled() && !box()->isReadOnly();
        state.readOnly = !state.editable;
        state.selectableText = true;
        return state;
    }

    int characterCount() const override { return int(box()->text().size()); }
    QString text(int startOffset, int endOffset) const override {
        const auto [start, end] = clamped(startOffset, endOffset);
        return box()->text().mid(start, end - start);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        return piece(offset, type, 0, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        return piece(offset, type, -1, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        return piece(offset, type, +1, start, end);
    }
    // One run of no attributes over the whole text.
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    // The box has at most one selection, so an index other than 0 gets the empty range 0 to 0.
    void selection(int index, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (index != 0 || !box()->hasSelectedText()) return;
        *startOffset = box()->selectionStart();
        *endOffset = box()->selectionEnd();
    }
    // Replaces the present selection, as the box can hold only one.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { box()->deselect(); }
    void setSelection(int, int startOffset, int endOffset) override {
        // A selection made leftwards may come with its ends the other way round.
        if (endOffset >= 0 && endOffset < startOffset) std::swap(startOffset, endOffset);
        // A negative end was left out of the swap because clamped() reads it as the end of the
        // text.
        const auto [start, end] = clamped(startOffset, endOffset);
        // QLineEdit takes a start and a length, not an end.
        box()->setSelection(start, end - start);
    }
    QRect characterRect(int offset) const override {
        const QString text = box()->text();
        // The position after the last character is a valid caret position but has no character, so
        // it gets an empty rectangle.
        if (offset < 0 || offset >= text.size()) return {};
        const QFontMetrics metrics(box()->font());
        const QRect inside = box()->contentsRect();
        const int x = inside.left() + metrics.horizontalAdvance(text.left(offset));
        const QRect character(x, inside.top(), metrics.horizontalAdvance(text.at(offset)), inside.height());
        return QRect(box()->mapToGlobal(character.topLeft()), character.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}

private:
    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }
    // Start is limited first, then end to no less than start, so the length is never negative.
    // With three characters, (5, -1) becomes {3, 3} and (2, 1) becomes {2, 2}, both empty.
    std::pair<int, int> clamped(int start, int end) const {
        const int count = characterCount();
        if (end < 0) end = count;  // to the end, as AT-SPI asks with -1
        start = std::clamp(start, 0, count);
        return {start, std::clamp(end, start, count)};
    }

    // The character, word or line at `offset`, or the one before or after it.
    QString piece(int offset, QAccessible::TextBoundaryType type, int step, int* start, int* end) const {
        const QString text = box()->text();
        const int count = int(text.size());
        *start = *end = 0;
        // Has to come before the range check, which would turn the negative value away.
        if (offset == -2) offset = cursorPosition();  // AT-SPI's "at the caret"
        // An offset equal to count is let through, as the caret may stand behind the last
        // character. This and the later early returns leave the range at 0 to 0.
        if (offset < 0 || offset > count) return {};
        std::pair<int, int> at;
        switch (type) {
        case QAccessible::CharBoundary:
            // In "15" at offset 2, step 0 would need {2, 3} and yields nothing, while step -1
            // yields {1, 2}, the "5".
            at = {offset + step, offset + step + 1};
            if (at.first < 0 || at.second > count) return {};
            break;
        case QAccessible::WordBoundary: {
            // wordAt() needs a character to look at; without this the index below would be -1.
            if (count == 0) return {};
            // Behind the last character the last run is meant: in "15" offset 2 is looked up as 1
            // and gives {0, 2}.
            at = wordAt(text, std::min(offset, count - 1));
            // The neighbouring run starts or ends where this one does, and runs of spaces count:
            // in "ab cd" the piece after offset 0 is the space, not "cd".
            if (step < 0) {
                if (at.first == 0) return {};
                at = wordAt(text, at.first - 1);
            } else if (step > 0) {
                if (at.second == count) return {};
                at = wordAt(text, at.second);
            }
            break;
        }
        default:  // a sentence, a line, a paragraph: the box's one line
            // The whole text is one piece, so nothing lies before or after it.
            if (step != 0) return {};
            at = {0, count};
            break;
        }
        *start = at.first;
        *end = at.second;
        return text.mid(at.first, at.second - at.first);
    }
};
}  // namespace

QAccessibleInterface* accessibleLineEdit(QLineEdit* box) { return new AccessibleLineEdit(box); }
