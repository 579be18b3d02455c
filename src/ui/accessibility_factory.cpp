// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility_factory.h"

#include "access/accessible_board.h"
#include "access/accessible_controls.h"
#include "access/accessible_line_edit.h"
#include "access/announcer.h"
#include "help/help_window.h"
#include "hiscores/hiscore_window.h"
#include "ui/board_widget.h"
#include "ui/scroll_bar.h"
#include "ui/status_panel.h"

#include <QLineEdit>

namespace {
using AccessibleStatusPanel = AccessibleNamedByText<StatusPanel, QAccessible::StatusBar, &StatusPanel::text>;
using AccessibleAnnouncer = AccessibleNamedByText<Announcer, QAccessible::Notification, &Announcer::words>;

// The class name goes unread: the object's own type decides. An interface returned from here
// passes to Qt, which keeps it in its cache and deletes it.
QAccessibleInterface* accessibleInterfaceFor(const QString&, QObject* object) {
    // The factory is asked once for each class an object is, most derived
    // first; the game's own classes answer at the first.
    if (qobject_cast<TForm2*>(object) || qobject_cast<TForm3*>(object))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    if (auto* panel = dynamic_cast<StatusPanel*>(object)) return new AccessibleStatusPanel(panel);
    if (auto* bar = dynamic_cast<ScrollBar*>(object)) return new AccessibleValueBar<ScrollBar>(bar);
    // BoardWidget is both a QWidget and a PlayableBoard, so one object can fill both arguments.
    if (auto* board = dynamic_cast<BoardWidget*>(object)) return accessibleBoard(board, board);
    if (auto* announcer = dynamic_cast<Announcer*>(object)) return new AccessibleAnnouncer(announcer);
    // Takes any QLineEdit, the main window's number boxes included.
    if (auto* box = qobject_cast<QLineEdit*>(object)) return accessibleLineEdit(box);
    // Null means no answer from here: Qt goes on to other factories and the base classes.
    return nullptr;
}
}  // namespace

// Qt asks the factory installed last first, so this one comes before those already there.
void installAccessibleInterfaces() { QAccessible::installFactory(accessibleInterfaceFor); }
