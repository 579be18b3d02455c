// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/termination_signals.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};

// The handler may do nothing but write a byte: the event loop reads it.
int wakeUpPair[2] = {-1, -1};

extern "C" void onSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeUpPair[0], &byte, 1);
    errno = saved;
}

// A signal ignored when the game started stays ignored: `nohup` means the
// game is to outlive its terminal, and a shell ignores Ctrl+C for a program
// it runs in the background.
bool ignoredFromTheStart(int number) {
    struct sigaction current {};
    return sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void handleSignals(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : Signals)
        if (!ignoredFromTheStart(number)) sigaction(number, &action, nullptr);
}
}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeUpPair) != 0) return;
    notifier_ = new QSocketNotifier(wakeUpPair[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::onWakeUp);
    handleSignals(onSignal);
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_) return;
    handleSignals(SIG_DFL);
    ::close(wakeUpPair[0]);
    ::close(wakeUpPair[1]);
    wakeUpPair[0] = wakeUpPair[1] = -1;
}

void TerminationSignals::onWakeUp() {
    char bytes[16];
    while (::read(wakeUpPair[1], bytes, sizeof bytes) > 0) {
    }
    // Should ending take long (a box about a failed store), the next signal
    // is not turned away.
    handleSignals(SIG_DFL);
    emit received();
}
#else
TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {}
TerminationSignals::~TerminationSignals() = default;
void TerminationSignals::onWakeUp() {}
#endif

#include "moc_termination_signals.cpp"
