// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_interfaces.h"

#include "help/help_window.h"
#include "hiscores/hiscore_window.h"
#include "ui/accessible_board.h"
#include "ui/accessible_line_edit.h"
#include "ui/announcer.h"
#include "ui/board_widget.h"
#include "ui/scroll_bar.h"
#include "ui/status_panel.h"

#include <QAccessibleWidget>
#include <QLineEdit>

#include <algorithm>

namespace {
// A control whose name is the text it holds: the status line, read as a
// status bar, and what just happened, as a notification.
template <typename Control, QAccessible::Role Role, auto textOf>
class AccessibleNamedByText : public QAccessibleWidget {
public:
    explicit AccessibleNamedByText(Control* control) : QAccessibleWidget(control, Role) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return (static_cast<const Control*>(widget())->*textOf)();
        return QAccessibleWidget::text(t);
    }
};
using AccessibleStatusPanel = AccessibleNamedByText<StatusPanel, QAccessible::StatusBar, &StatusPanel::text>;
using AccessibleAnnouncer = AccessibleNamedByText<Announcer, QAccessible::Notification, &Announcer::words>;

// A scroll bar whose value is the number it chooses.
class AccessibleScrollBar : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleScrollBar(ScrollBar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return bar()->shownValue(bar()->value()); }
    QVariant minimumValue() const override { return std::min(shownAtMinimum(), shownAtMaximum()); }
    QVariant maximumValue() const override { return std::max(shownAtMinimum(), shownAtMaximum()); }
    QVariant minimumStepSize() const override { return 1; }
    void setCurrentValue(const QVariant& value) override {
        for (int position = bar()->minimum(); position <= bar()->maximum(); ++position)
            if (bar()->shownValue(position) == value.toInt()) bar()->setValue(position);
    }

private:
    ScrollBar* bar() const { return static_cast<ScrollBar*>(widget()); }
    int shownAtMinimum() const { return bar()->shownValue(bar()->minimum()); }
    int shownAtMaximum() const { return bar()->shownValue(bar()->maximum()); }
};

QAccessibleInterface* accessibleInterfaceFor(const QString&, QObject* object) {
    // The factory is asked once for each class an object is, most derived
    // first; the game's own classes answer at the first.
    if (qobject_cast<TForm2*>(object) || qobject_cast<TForm3*>(object))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    if (auto* panel = dynamic_cast<StatusPanel*>(object)) return new AccessibleStatusPanel(panel);
    if (auto* bar = dynamic_cast<ScrollBar*>(object)) return new AccessibleScrollBar(bar);
    if (auto* board = dynamic_cast<BoardWidget*>(object)) return accessibleBoard(board);
    if (auto* announcer = dynamic_cast<Announcer*>(object)) return new AccessibleAnnouncer(announcer);
    if (auto* box = qobject_cast<QLineEdit*>(object)) return accessibleLineEdit(box);
    return nullptr;
}
}  // namespace

void installAccessibleInterfaces() { QAccessible::installFactory(accessibleInterfaceFor); }
