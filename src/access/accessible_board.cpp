// SPDX-License-Identifier: GPL-3.0-or-later
#include "access/accessible_board.h"

#include "access/playable_board.h"
#include "access/spoken_board.h"
#include "view/geometry.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {
// One cell of the cube. A cell of another layer is another object, so a
// screen reader hears a move to the next layer as a move of the focus.
class AccessibleCell : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleCell(QWidget* widget, PlayableBoard* board, CellPos cell) : widget_(widget), board_(board), cell_(cell) {}

    // A cell of a larger cube than the one now played is gone.
    bool isValid() const override {
        if (!widget_) return false;
        const int last = board_->game().FieldMax;
        return cell_.column <= last && cell_.row <= last && cell_.layer <= last;
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return widget_->window()->windowHandle(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(widget_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: return cellName(board_->game(), cell_);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    // A button, not a table cell: screen readers drop a table cell's
    // change of name as said already by its table.
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        state.focused = isCursor() && board_->showsCursor();
        state.invisible = state.offscreen = cell_.layer != board_->game().Layer;
        return state;
    }
    QRect rect() const override {
        GameState shown = board_->game();
        shown.Layer = cell_.layer;
        const PixelPos corner = cellTopLeft(shown, cell_.column, cell_.row);
        return QRect(widget_->mapToGlobal(QPoint(corner.x, corner.y)), QSize(CellPitch + 1, CellPitch + 1));
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    QStringList actionNames() const override { return {pressAction(), markAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) board_->playCell(cell_, PressKind::Open);
        else if (name == markAction()) board_->playCell(cell_, PressKind::Mark);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == pressAction()) return {QStringLiteral("Space")};
        if (name == markAction()) return {markKeyName()};
        return {};
    }

private:
    static QString markAction() { return QStringLiteral("Markieren"); }
    bool isCursor() const { return board_->cursor() == cell_; }

    // The board lives as long as the widget that shows it.
    QPointer<QWidget> widget_;
    PlayableBoard* const board_;
    const CellPos cell_;
};

class AccessibleBoard : public QAccessibleWidget {
public:
    AccessibleBoard(QWidget* widget, PlayableBoard* board) : QAccessibleWidget(widget), board_(board) {}
    ~AccessibleBoard() override {
        for (const Made& made : cells_) QAccessible::deleteAccessibleInterface(made.id);
    }

    int childCount() const override { return edgeOf(game()) * edgeOf(game()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        return cellInterface({index % edgeOf(game()), index / edgeOf(game()), game().Layer});
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const Made& made : cells_)
            if (QAccessible::accessibleInterface(made.id) == child)
                return made.cell.layer == game().Layer ? board_->childIndexOf(made.cell) : -1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        if (const auto cell = CellAt(game(), at.x(), at.y())) return cellInterface(*cell);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return board_->showsCursor() ? cellInterface(board_->cursor()) : nullptr;
    }
    // The keys once, with the board: Orca 48 says a cell's help after the
    // cell at every move.
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Help ? cellKeysHelp() : QAccessibleWidget::text(t);
    }

private:
    const GameState& game() const { return board_->game(); }

    // Made at the first question and kept: a screen reader tells objects
    // apart by their ids.
    QAccessibleInterface* cellInterface(CellPos cell) const {
        const auto found = std::find_if(cells_.begin(), cells_.end(), [&](const Made& made) { return made.cell == cell; });
        if (found != cells_.end()) return QAccessible::accessibleInterface(found->id);
        auto* made = new AccessibleCell(widget(), board_, cell);
        cells_.push_back({cell, QAccessible::registerAccessibleInterface(made)});
        return made;
    }

    struct Made {
        CellPos cell;
        QAccessible::Id id;
    };
    PlayableBoard* const board_;
    mutable std::vector<Made> cells_;  // at most one for each cell of the largest cube
};
}  // namespace

QAccessibleInterface* accessibleBoard(QWidget* widget, PlayableBoard* board) {
    return new AccessibleBoard(widget, board);
}
