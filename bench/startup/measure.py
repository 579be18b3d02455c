#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up time, memory and idle wakeups of the game against a bare Qt window.

Usage: bench/startup/measure.py <quaderfeld> <bare_window> [runs]

Starts an X server of its own (Xvfb), then, in interleaved runs, starts each
program and measures the time from exec to the first frame that shows its
board, and its resident memory once started. Then it counts the instructions
from exec to the board shown (callgrind), the game's wakeups (context
switches of all its threads) while it waits for the first press and while a
game runs, and which part of the window each second's repaint covers
(through xtrace). Prints medians and ratios. Every wait has a limit; a
measurement that cannot be made says why in one line.
"""
import os
import re
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay

BLACK, AQUA = (0, 0, 0), (0, 255, 255)
# Generous limits, for a busy machine: a program that has not shown its board
# by then will not.
START_BUDGET = 60
CALLGRIND_BUDGET = 300
INSTALL_HINT = "./scripts/install-deps.sh bench installs it"


class GaveUp(Exception):
    pass


def wait_until(condition, seconds, what, interval=0.01):
    """Polls condition until it holds; after seconds, raises GaveUp naming what it waited for."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise GaveUp(f"gave up after {seconds} s waiting for {what}")
        if interval:
            time.sleep(interval)


def start_xvfb():
    """An X server on a display number it picks itself, so it never meets another."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                              pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + START_BUDGET
    while not number.endswith(b"\n"):
        ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
        chunk = os.read(read_end, 1) if ready else b""
        if not chunk:
            server.kill()
            raise GaveUp(f"Xvfb told no display number within {START_BUDGET} s")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def display_in_use(number):
    """Whether any X server (or anything else) holds display :number here: its
    lock file, its socket file or its abstract socket."""
    if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
        return True
    with open("/proc/net/unix") as sockets:
        return any(line.rstrip().endswith(f"@/tmp/.X11-unix/X{number}") for line in sockets)


def free_display_after(display_name):
    """xtrace is told which display to fake and does not check that it is
    free: where another server has it, the game would bypass xtrace."""
    number = int(display_name[1:]) + 1
    while display_in_use(number):
        number += 1
    return f":{number}"


def board_shown(screen_root):
    """True once the window's picture (black frame, sky inside) is on the screen."""
    image = screen_root.get_image(195, 111, 40, 60, X.ZPixmap, 0xFFFFFFFF)
    data = image.data
    width = 40

    def pixel(x, y):
        b, g, r = data[4 * (y * width + x):4 * (y * width + x) + 3]
        return (r, g, b)

    for y in range(0, 57):
        for x in range(0, 37):
            if pixel(x, y) == BLACK and pixel(x + 1, y + 1) == AQUA and pixel(x + 2, y + 2) == AQUA:
                return True
    return False


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        return int(re.search(r"VmRSS:\s+(\d+)", status.read()).group(1))


def context_switches(pid):
    """Context switches so far of each thread of the process, by thread name."""
    switches = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as status:
            text = status.read()
        name = re.search(r"Name:\s+(.*)", text).group(1) + ("" if task == str(pid) else f" ({task})")
        switches[name] = sum(int(n) for n in re.findall(r"ctxt_switches:\s+(\d+)", text))
    return switches


def switches_during(pid, seconds):
    before = context_switches(pid)
    time.sleep(seconds)
    after = context_switches(pid)
    return {name: after[name] - before.get(name, 0) for name in after}


def describe(switches):
    return ", ".join(f"{name}: {count}" for name, count in sorted(switches.items())) + \
        f" (total {sum(switches.values())})"


def start_and_measure(program, environment, folder, root):
    started = time.monotonic()
    process = subprocess.Popen([program], env=environment, cwd=folder, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        # No pause between looks: the time to the board is what is measured.
        wait_until(lambda: board_shown(root), START_BUDGET, f"the board of {program}", interval=0)
    except GaveUp:
        stop(process)
        raise
    startup = time.monotonic() - started
    time.sleep(0.5)
    return process, startup, resident_kib(process.pid)


def instructions_to_first_board(program, environment, folder, root):
    """Instructions from exec to the end of a program ended by SIGTERM a second
    after its board shows, counted by callgrind: the same for the same
    binaries and inputs however busy the machine is."""
    log = os.path.join(folder, "callgrind.log")
    process = subprocess.Popen(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", program],
                               env=environment, cwd=folder, stdout=subprocess.DEVNULL, stderr=open(log, "w"))
    try:
        wait_until(lambda: board_shown(root), CALLGRIND_BUDGET, f"the board of {program} under callgrind", 0.05)
    except GaveUp:
        stop(process)
        raise
    time.sleep(1)
    process.terminate()
    process.wait(timeout=CALLGRIND_BUDGET)
    with open(log) as text:
        counts = [int(n.replace(",", "")) for n in re.findall(r"Collected : ([\d,]+)", text.read())]
    return max(counts)  # the program itself; a helper it forks counts apart


def stop(process):
    process.kill()
    process.wait()


def main():
    if len(sys.argv) < 3:
        raise SystemExit(f"usage: {sys.argv[0]} GAME BARE_WINDOW [RUNS], for example\n"
                         f"  {sys.argv[0]} build/release/quaderfeld build/release/bench/bare_window")
    game, bare = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    server, display_name = start_xvfb()
    environment = dict(os.environ, DISPLAY=display_name)
    environment.pop("QT_QPA_PLATFORM", None)
    root = xdisplay.Display(display_name).screen().root
    folder = tempfile.mkdtemp()
    try:
        times = {game: [], bare: []}
        memory = {game: [], bare: []}
        for run in range(runs):
            order = (game, bare) if run % 2 == 0 else (bare, game)
            for program in order:
                process, startup, rss = start_and_measure(program, environment, folder, root)
                stop(process)
                times[program].append(startup)
                memory[program].append(rss)

        def median(values):
            return statistics.median(values)

        print(f"{'':24}{'start-up (ms)':>16}{'memory (MiB)':>16}   ({runs} interleaved runs, medians)")
        for name, program in (("quaderfeld", game), ("bare Qt window", bare)):
            print(f"{name:24}{1000 * median(times[program]):16.1f}{median(memory[program]) / 1024:16.1f}")
        print(f"{'ratio / difference':24}{median(times[game]) / median(times[bare]):15.2f}x"
              f"{(median(memory[game]) - median(memory[bare])) / 1024:+15.1f}")

        if shutil.which("valgrind"):
            counted = {program: instructions_to_first_board(program, environment, folder, root)
                       for program in (game, bare)}
            print(f"instructions from exec to the end, the board shown (callgrind): quaderfeld "
                  f"{counted[game] / 1e6:.1f} M, bare Qt window {counted[bare] / 1e6:.1f} M, "
                  f"ratio {counted[game] / counted[bare]:.2f}x")
        else:
            print(f"instructions: not counted, as valgrind is not installed ({INSTALL_HINT})")

        # Wakeups: waiting for the first press, then with the clock running.
        # (A wakeup of the main thread that sends the X server a request
        # also wakes the X event thread for the reply.)
        process, _, _ = start_and_measure(game, environment, folder, root)
        time.sleep(1)
        idle = switches_during(process.pid, 5)
        subprocess.run(["xdotool", "mousemove", "300", "300", "click", "1"], env=environment, check=True,
                       timeout=START_BUDGET)
        time.sleep(1.5)
        running = switches_during(process.pid, 5)
        stop(process)
        print(f"context switches in 5 s waiting for the first press: {describe(idle)}")
        print(f"context switches in 5 s with the clock running:      {describe(running)}")

        # What each second's repaint covers, from the X requests themselves.
        if shutil.which("xtrace"):
            log = os.path.join(folder, "xtrace.log")
            fake = free_display_after(display_name)
            process = subprocess.Popen(["xtrace", "-n", "-d", display_name, "-D", fake, "-o", log, "--", game],
                                       env=environment, cwd=folder, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            try:
                wait_until(lambda: board_shown(root), START_BUDGET, f"the board of the game through xtrace on {fake}")
            except GaveUp:
                stop(process)
                raise
            subprocess.run(["xdotool", "mousemove", "300", "300", "click", "1"], env=environment, check=True,
                       timeout=START_BUDGET)
            time.sleep(1.5)
            start_line = sum(1 for _ in open(log, errors="replace"))
            time.sleep(3)
            lines = open(log, errors="replace").read().splitlines()[start_line:]
            process.kill()
            process.wait()
            images = [re.search(r"src-width=(\d+) src-height=(\d+)", line) for line in lines if "PutImage" in line]
            sizes = sorted({f"{m.group(1)}x{m.group(2)}" for m in images if m})
            print(f"images sent to the X server in 3 s of a running clock: {len(images)}, sizes {', '.join(sizes)}")
        else:
            print(f"repaints: not traced, as xtrace is not installed ({INSTALL_HINT})")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    try:
        main()
    except GaveUp as reason:
        sys.exit(f"measure.py: {reason}")
