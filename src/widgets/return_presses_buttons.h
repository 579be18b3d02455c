// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Return and Enter press the focused button, as Space does.

#include <QObject>

// Outside a dialog, Qt's buttons take only Space; a keyboard player expects
// Return too. Installed on the application; dialogs keep their own default
// button, which already follows the focus.
class ReturnPressesButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
