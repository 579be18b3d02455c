// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDirIterator>
#include <QStringList>

// The environment under which a program's clock says what `faketime` says
// (libfaketime's format: "+2m", "2026-01-01 00:00:00"); empty without
// libfaketime. Preloaded by hand rather than through Debian's `faketime`
// command, which leaves a semaphore behind whenever it is killed, and then
// fails for good when a later one gets the same process id.
inline QStringList fakedClock(const QString& faketime) {
    QDirIterator libraries("/usr/lib", {"libfaketime.so.1"}, QDir::Files, QDirIterator::Subdirectories);
    if (!libraries.hasNext()) return {};
    // AddressSanitizer wants its own library loaded first; this one only
    // answers for the clock.
    return {"LD_PRELOAD=" + libraries.next(), "FAKETIME=" + faketime,
            "ASAN_OPTIONS=" + qEnvironmentVariable("ASAN_OPTIONS") + ":verify_asan_link_order=0"};
}
