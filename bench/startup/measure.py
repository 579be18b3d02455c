#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up time, memory and idle wakeups of the game against a bare Qt window.

Usage: bench/startup/measure.py <quaderfeld> <bare_window> [runs]

Starts an X server of its own (Xvfb), then, in interleaved runs, starts each
program and measures the time from exec to the first frame that shows its
board, and its resident memory once started. Then it counts the game's
wakeups (context switches of all its threads) while it waits for the first
press, and while a game runs, and which part of the window each second's
repaint covers (through xtrace). Prints medians and ratios.
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay

BLACK, AQUA = (0, 0, 0), (0, 255, 255)


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                              pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 1)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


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
    while not board_shown(root):
        if time.monotonic() - started > 20:
            raise RuntimeError(f"{program} showed no board")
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
    started = time.monotonic()
    while not board_shown(root):
        if time.monotonic() - started > 120:
            raise RuntimeError(f"{program} showed no board under callgrind")
        time.sleep(0.05)
    time.sleep(1)
    process.terminate()
    process.wait()
    with open(log) as text:
        counts = [int(n.replace(",", "")) for n in re.findall(r"Collected : ([\d,]+)", text.read())]
    return max(counts)  # the program itself; a helper it forks counts apart


def stop(process):
    process.kill()
    process.wait()


def main():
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

        # Wakeups: waiting for the first press, then with the clock running.
        # (A wakeup of the main thread that sends the X server a request
        # also wakes the X event thread for the reply.)
        process, _, _ = start_and_measure(game, environment, folder, root)
        time.sleep(1)
        idle = switches_during(process.pid, 5)
        subprocess.run(["xdotool", "mousemove", "300", "300", "click", "1"], env=environment, check=True)
        time.sleep(1.5)
        running = switches_during(process.pid, 5)
        stop(process)
        print(f"context switches in 5 s waiting for the first press: {describe(idle)}")
        print(f"context switches in 5 s with the clock running:      {describe(running)}")

        # What each second's repaint covers, from the X requests themselves.
        if shutil.which("xtrace"):
            log = os.path.join(folder, "xtrace.log")
            fake = ":" + str(int(display_name[1:]) + 1)
            process = subprocess.Popen(["xtrace", "-n", "-d", display_name, "-D", fake, "-o", log, "--", game],
                                       env=environment, cwd=folder, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            while not board_shown(root):
                time.sleep(0.01)
            subprocess.run(["xdotool", "mousemove", "300", "300", "click", "1"], env=environment, check=True)
            time.sleep(1.5)
            start_line = sum(1 for _ in open(log, errors="replace"))
            time.sleep(3)
            lines = open(log, errors="replace").read().splitlines()[start_line:]
            process.kill()
            process.wait()
            images = [re.search(r"src-width=(\d+) src-height=(\d+)", line) for line in lines if "PutImage" in line]
            sizes = sorted({f"{m.group(1)}x{m.group(2)}" for m in images if m})
            print(f"images sent to the X server in 3 s of a running clock: {len(images)}, sizes {', '.join(sizes)}")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
