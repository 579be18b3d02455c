// SPDX-License-Identifier: GPL-3.0-or-later
#include "access/announcer.h"

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    setObjectName("Announcer");
    setFixedSize(0, 0);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void Announcer::tell(const QString& words) {
    words_ = words;
    // Hidden and shown again: the same words twice are two notifications.
    hide();
    show();
    emit told(words);
}

#include "moc_announcer.cpp"
