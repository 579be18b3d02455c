// SPDX-License-Identifier: GPL-3.0-or-later
// The clock: one tick a second, restarted only from a stop.
#include "ui/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(Clock, KeepsItsSecondWhenToldToRunAgainAndStartsAFreshOneAfterAStop) {
    // Measured by the ticks themselves: no fixed sleeps.
    Clock clock;
    QSignalSpy ticks(&clock, &Clock::tick);
    QElapsedTimer sinceStart;
    clock.setRunning(true);
    sinceStart.start();
    while (sinceStart.elapsed() < 600) QCoreApplication::processEvents();
    clock.setRunning(true);  // must not restart the second
    // Waited for by processing events, not by an event loop of the spy's:
    // once a test has closed the main window, Qt leaves every new loop at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() == 1; }, 2000));
    EXPECT_LT(sinceStart.elapsed(), 1400) << "the tick came a second after the first start, not after the second call";

    clock.setRunning(false);
    clock.setRunning(false);
    EXPECT_FALSE(clock.isRunning());
    QElapsedTimer sinceRestart;
    clock.setRunning(true);
    sinceRestart.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() == 2; }, 2000));
    EXPECT_GE(sinceRestart.elapsed(), 950) << "a fresh full second after the restart";
}
