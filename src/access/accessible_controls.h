// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader learns of a control whose role or value Qt's own
// interface does not say, for any control that answers the question.

#include <QAccessibleWidget>

#include <algorithm>

// A control whose name is the text it holds: a status line, read as a
// status bar; what just happened, as a notification.
template <typename Control, QAccessible::Role Role, auto textOf>
class AccessibleNamedByText : public QAccessibleWidget {
public:
    explicit AccessibleNamedByText(Control* control) : QAccessibleWidget(control, Role) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return (static_cast<const Control*>(widget())->*textOf)();
        return QAccessibleWidget::text(t);
    }
};

// A scroll bar whose value is the number it chooses (its shownValue for a
// position), not its position.
template <typename Bar>
class AccessibleValueBar : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleValueBar(Bar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}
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
    Bar* bar() const { return static_cast<Bar*>(widget()); }
    int shownAtMinimum() const { return bar()->shownValue(bar()->minimum()); }
    int shownAtMaximum() const { return bar()->shownValue(bar()->maximum()); }
};
