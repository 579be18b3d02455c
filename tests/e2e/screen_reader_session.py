# SPDX-License-Identifier: GPL-3.0-or-later
"""A desktop session of its own with the screen reader Orca in it, as a
blind player has one: an X server, the accessibility bus, a window manager,
a speech server without a sound device, and Orca writing what it says to
its debug log, where the SPEECH OUTPUT lines are what a player would hear.
Run it inside a session bus of its own (dbus-run-session)."""
import os
import re
import subprocess
import tempfile
import time

ORCA_LAUNCHER = r"""
import sys, types
log = sys.argv[1]
# Orca's command, loaded as a module so that two of its functions can be replaced.
orca_command = types.ModuleType("orca_command")
with open("/usr/bin/orca", encoding="utf-8") as source:
    exec(compile(source.read(), "/usr/bin/orca", "exec"), orca_command.__dict__)
# Orca writes its debug file through a block buffer: line by line, the
# test reads what it said as it says it.
def line_buffered(path, mode="r", *rest, **options):
    if path == log and "w" in mode:
        return open(path, mode, buffering=1)
    return open(path, mode, *rest, **options)
orca_command.open = line_buffered
# This session has a bus of its own: an Orca of another session on the same
# machine is none of its business.
orca_command.otherOrcas = lambda: []
sys.argv = ["orca"] + sys.argv[2:]
sys.exit(orca_command.main())
"""

# "12:00:00.000000 - SPEECH OUTPUT: 'Bildschirmleser an.'{'established': False}", the
# voice's settings in a list after a line of flat review.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*(?:\[?\{'established'.*)?$", re.MULTILINE)


class ScreenReaderSession:
    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="orca-session-")
        self.processes = []
        self.log = os.path.join(self.folder, "orca.log")
        self.read_up_to = 0  # of the lines said, those already returned
        self.said = []
        self.log_read = 0  # bytes of the log parsed

    def start(self):
        home = os.path.join(self.folder, "home")
        for sub in ("config", "data", "cache", "runtime"):
            os.makedirs(os.path.join(home, sub), exist_ok=True)
        os.chmod(os.path.join(home, "runtime"), 0o700)
        locales = os.path.join(self.folder, "locales")
        os.makedirs(locales)
        subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8", os.path.join(locales, "de_DE.UTF-8")],
                       check=True, stderr=subprocess.DEVNULL)
        self.env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                        XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                        XDG_RUNTIME_DIR=os.path.join(home, "runtime"), LOCPATH=locales, LANG="de_DE.UTF-8",
                        LANGUAGE="de", LC_ALL="de_DE.UTF-8")
        for variable in ("QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "WAYLAND_DISPLAY",
                         "QT_QPA_PLATFORM"):
            self.env.pop(variable, None)

        read_end, write_end = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                   pass_fds=[write_end])
        os.close(write_end)
        self.env["DISPLAY"] = ":" + os.read(read_end, 16).decode().strip()
        os.close(read_end)
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self.spawn(["openbox"])

        speechd = os.path.join(self.folder, "speechd")
        os.makedirs(speechd)
        with open(os.path.join(speechd, "speechd.conf"), "w") as conf:
            conf.write('DefaultModule espeak-ng\nDefaultLanguage "de"\nAudioOutputMethod "libao"\n'
                       'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n')
        with open(os.path.join(home, ".libao"), "w") as libao:
            libao.write("default_driver=null\n")
        self.spawn(["speech-dispatcher", "-s", "-t", "0", "-C", speechd])

        prefs = os.path.join(self.folder, "orca-prefs")
        os.makedirs(prefs)
        self.spawn(["/usr/bin/python3", "-c", ORCA_LAUNCHER, self.log, "-u", prefs, "-d", "braille", "--debug", "--debug-file", self.log])
        # Beside a build on both cores, Orca once took over a minute to start.
        self.wait_for_speech(lambda said: any(s.startswith("Bildschirmleser an") for s in said), 180,
                             "Orca saying it is on")

    def spawn(self, command, **options):
        process = subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   **options)
        self.processes.append(process)
        return process

    def speech(self):
        """Every SPEECH OUTPUT line so far, read on from where the last call
        stopped: the debug log grows by megabytes in a game."""
        try:
            with open(self.log, "rb") as log:
                log.seek(self.log_read)
                new = log.read()
        except FileNotFoundError:
            return self.said
        whole = new[:new.rfind(b"\n") + 1]  # a line still being written waits for the next call
        self.log_read += len(whole)
        self.said += SPEECH.findall(whole.decode("utf-8", errors="replace"))
        return self.said

    def wait_for_speech(self, found, seconds, what):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if found(self.speech()[self.read_up_to:]):
                return
            time.sleep(0.1)
        raise TimeoutError(f"never heard {what}; heard {self.speech()[self.read_up_to:]!r}")

    def quiet_speech(self, quiet=1.0, seconds=30):
        """What Orca said since the last call, once it has said nothing more
        for a while. (Its log never rests: the clock ticks.)"""
        end = time.monotonic() + seconds
        count, since = -1, time.monotonic()
        while time.monotonic() < end:
            now = len(self.speech())
            if now != count:
                count, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                break
            time.sleep(0.1)
        said = self.speech()
        new, self.read_up_to = said[self.read_up_to:], len(said)
        return new

    def keys(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "80", *keys], env=self.env, check=True)

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
