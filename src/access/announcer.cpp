// SPDX-License-Identifier: GPL-3.0-or-later
#include "access/announcer.h"

#include <QAccessible>
#include <QtGlobal>

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    setObjectName("Announcer");
    setFixedSize(0, 0);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void Announcer::tell(const QString& words) {
    words_ = words;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(this, words);
    QAccessible::updateAccessibility(&announcement);
#else
    // Hidden and shown again: the same words twice are two notifications.
    hide();
    show();
#endif
    emit told(words);
}

#include "moc_announcer.cpp"
