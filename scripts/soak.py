#!/usr/bin/env python3
"""Seeded random-input soak of the real program.

Starts a private Xvfb with openbox, runs Kelvane in a temporary folder (HOME,
working directory and the XDG folders all point into it, so no file dialog or
print-to-file can write anywhere else) and drives it with xdotool: clicks,
double clicks, drags with modifiers, the wheel, the plot's keys, menus through
F10, resizes, "Generate", closing windows, and the dialogs that open, answered
or cancelled by keys. Reports, per run and in total:
  - sanitizer reports (AddressSanitizer, UBSan "runtime error", leaks at exit),
  - GLib/GTK criticals and warnings, grouped by message, with the action that
    came before the first of each,
  - hangs: every few actions each window of the program gets a _NET_WM_PING
    and must answer it through its event loop within --hang-timeout seconds
    (one answered later, within a minute, counts as a slow answer),
  - dialogs that Escape and Alt+F4 do not close in 25 actions (kept with a
    screenshot, the windows' properties and the program's stacks),
  - memory: the program's RSS sampled every 5 s (rss.csv; peak and last). In
    the sanitizer build AddressSanitizer's quarantine of freed blocks (256 MB)
    is part of it: RSS levels off some 300-350 MB above the start.

    cmake --build build/sanitize -j4 --target kelvane
    scripts/soak.py [--seed N] [--minutes M] [--pause S] [--out DIR]
                    [--program build/sanitize/kelvane] [--gdb-criticals]

Needs Xvfb, openbox, xdotool, xprop and (for screenshots) ImageMagick's
import; gdb for stacks. The exit status is 1 when anything was found.

The seed is printed at start; giving it again replays the same choices (the
program's timing can still make a replay differ). Logs go to --out (default a
new folder under /tmp); nothing is written into the source tree.
"""
import argparse
import collections
import os
import random
import re
import select
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# Asked of a program whose dialog keys do not close: who holds GTK's grab, and
# whether the keyboard or the pointer is grabbed (keys then go to the grabber,
# not to the focused dialog).
GRAB_QUERIES = (
    "set $grab = (void*)gtk_grab_get_current()",
    "print $grab",
    "print $grab ? (char*)g_type_name_from_instance($grab) : \"no GTK grab\"",
    "set $seat = (void*)gdk_display_get_default_seat((void*)gdk_display_get_default())",
    "print \"keyboard grabbed:\"",
    "print (int)gdk_display_device_is_grabbed((void*)gdk_display_get_default(), "
    "(void*)gdk_seat_get_keyboard($seat))",
    "print \"pointer grabbed:\"",
    "print (int)gdk_display_device_is_grabbed((void*)gdk_display_get_default(), "
    "(void*)gdk_seat_get_pointer($seat))",
    # A widget can take one device for itself (a button pressed by a key
    # does): every other widget then gets none of that device's events.
    "set $group = (void*)gtk_window_get_group($grab)",
    "set $kgrab = (void*)gtk_window_group_get_current_device_grab($group, "
    "(void*)gdk_seat_get_keyboard($seat))",
    "print $kgrab ? (char*)g_type_name_from_instance($kgrab) : \"no keyboard device grab\"",
    "set $pgrab = (void*)gtk_window_group_get_current_device_grab($group, "
    "(void*)gdk_seat_get_pointer($seat))",
    "print $pgrab ? (char*)g_type_name_from_instance($pgrab) : \"no pointer device grab\"",
    "print \"grab widget sensitive, mapped:\"",
    "print $grab ? (int)gtk_widget_is_sensitive($grab) : -1",
    "print $grab ? (int)gtk_widget_get_mapped($grab) : -1",
    "set $focus = $grab ? (void*)gtk_window_get_focus($grab) : 0",
    "print $focus ? (char*)g_type_name_from_instance($focus) : \"no focus widget\"",
)
ROOT = os.path.dirname(HERE)

# ---------------------------------------------------------------------------
# A minimal X11 client (standard library only): enough to send _NET_WM_PING
# and see the answer, which a GTK window gives from its own event loop.


def _pad4(n):
    return (4 - n % 4) % 4


class XConnection:
    def __init__(self, display_number):
        self.sock = None
        for attempt in range(50):
            for address in ("\0/tmp/.X11-unix/X%d" % display_number,
                            "/tmp/.X11-unix/X%d" % display_number):
                sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                try:
                    sock.connect(address)
                    self.sock = sock
                    break
                except OSError:
                    sock.close()
            if self.sock:
                break
            time.sleep(0.1)
        if not self.sock:
            raise RuntimeError("cannot connect to display :%d" % display_number)
        self.sock.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, 0, 0))
        head = self._recv(8)
        data = self._recv(struct.unpack("<H", head[6:8])[0] * 4)
        if head[0] != 1:
            raise RuntimeError("X connection refused")
        vendor_len, _, _, formats = struct.unpack("<HHBB", data[16:22])
        offset = 32 + vendor_len + _pad4(vendor_len) + 8 * formats
        self.root = struct.unpack("<I", data[offset:offset + 4])[0]
        self.seq = 0
        self.events = []
        self.ping_atom = self.intern("_NET_WM_PING")
        self.protocols_atom = self.intern("WM_PROTOCOLS")
        # SubstructureNotify on the root: GTK sends its answer there.
        self._request(struct.pack("<BxHIII", 2, 4, self.root, 0x800, 0x80000))
        self.stamp = 1000

    def _recv(self, n):
        buf = b""
        while len(buf) < n:
            chunk = self.sock.recv(n - len(buf))
            if not chunk:
                raise RuntimeError("X connection closed")
            buf += chunk
        return buf

    def _request(self, data):
        self.sock.sendall(data)
        self.seq = (self.seq + 1) & 0xFFFF

    def _read_packet(self):
        packet = self._recv(32)
        if packet[0] == 1:
            packet += self._recv(struct.unpack("<I", packet[4:8])[0] * 4)
        return packet

    def intern(self, name):
        raw = name.encode()
        self._request(struct.pack("<BBHHxx", 16, 0, 2 + (len(raw) + _pad4(len(raw))) // 4, len(raw))
                      + raw + b"\0" * _pad4(len(raw)))
        want = self.seq
        while True:
            packet = self._read_packet()
            if packet[0] == 1 and struct.unpack("<H", packet[2:4])[0] == want:
                return struct.unpack("<I", packet[8:12])[0]

    def _reply(self, want):
        while True:
            packet = self._read_packet()
            if packet[0] in (0, 1) and struct.unpack("<H", packet[2:4])[0] == want:
                return packet

    def keys_down(self):
        """The keycodes the server holds pressed (QueryKeymap)."""
        self._request(struct.pack("<BxH", 44, 1))
        bits = self._reply(self.seq)[8:40]
        return [i * 8 + b for i in range(32) for b in range(8) if bits[i] >> b & 1]

    def held_by_another(self):
        """Which of the keyboard and the pointer another client holds grabbed
        (a grab of our own that fails as AlreadyGrabbed), as words."""
        held = []
        # GrabKeyboard / UngrabKeyboard, then GrabPointer / UngrabPointer;
        # both asynchronous, at CurrentTime, on the root.
        self._request(struct.pack("<BBHIIBBxx", 31, 0, 4, self.root, 0, 1, 1))
        if self._reply(self.seq)[1] == 1:
            held.append("keyboard")
        self._request(struct.pack("<BxHI", 32, 2, 0))
        self._request(struct.pack("<BBHIHBBIII", 26, 0, 6, self.root, 0, 1, 1, 0, 0, 0))
        if self._reply(self.seq)[1] == 1:
            held.append("pointer")
        self._request(struct.pack("<BxHI", 27, 2, 0))
        return held

    def ping(self, window, timeout):
        """True when the window's client answered within timeout seconds."""
        self.stamp += 1
        event = struct.pack("<BBHII5I", 33, 32, 0, window, self.protocols_atom,
                            self.ping_atom, self.stamp, window, 0, 0)
        self._request(struct.pack("<BBHII", 25, 0, 11, window, 0) + event)
        end = time.time() + timeout
        while True:
            left = end - time.time()
            if left <= 0:
                return False
            ready, _, _ = select.select([self.sock], [], [], left)
            if not ready:
                return False
            packet = self._read_packet()
            if packet[0] & 0x7F == 33:
                words = struct.unpack("<5I", packet[12:32])
                if words[0] == self.ping_atom and words[1] == self.stamp and words[2] == window:
                    return True
            # Errors (for instance a window gone meanwhile) and other events
            # are of no interest here.
            if packet[0] == 0 and struct.unpack("<I", packet[4:8])[0] == window:
                return True  # the window is gone: nothing to wait for

    def close(self):
        self.sock.close()


# ---------------------------------------------------------------------------

CRITICAL = re.compile(r"^(?:\*\* )?\(.*?\): (?:(\S+)-)?(CRITICAL|WARNING) \*\*: [\d:.]+: (.*)$")
SANITIZER = re.compile(r"(ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|"
                       r"AddressSanitizer:DEADLYSIGNAL|UndefinedBehaviorSanitizer)")
# Positions in the calculator window at its first size, relative to the
# origin xdotool reports for it, of what the soak aims at on purpose; measured
# on Xvfb at 96 dpi with Debian's default fonts under openbox. Everything else
# is reached by random clicks.
CALC_SIZE = (698, 592)
CALC_SPOTS = {
    "displacement": (473, 51), "force": (473, 102), "add": (339, 94),
    "update": (339, 138), "remove": (337, 182), "english": (410, 160),
    "metric": (410, 182), "convert": (610, 171), "generate": (448, 238),
    "title": (476, 285), "calculate": (449, 407), "list": (150, 200),
    "new": (51, 48), "open": (146, 48), "save": (240, 48),
}
OPENBOX_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <desktops><number>1</number></desktops>
  <keyboard><keybind key="A-F4"><action name="Close"/></keybind></keyboard>
  <mouse>
    <context name="Frame">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Middle" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Right" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
    <context name="Titlebar"><mousebind button="Left" action="Drag"><action name="Move"/></mousebind></context>
  </mouse>
</openbox_config>
"""
# Key names as xdotool takes them: a name it does not know ("[", "-") ends
# its whole command there, and a modifier pressed earlier in that command
# then stays down (every later Escape arrived as Ctrl+Escape).
PLOT_KEYS = list("qweasdzxc") + ["minus", "equal", "bracketleft", "bracketright"] + [
    "space", "shift+space", "ctrl+space", "Escape", "Delete", "Home", "End",
    "Left", "Right", "Up", "Down", "Prior", "Next", "Tab", "shift+Tab", "Return",
    "ctrl+a", "alt+a", "BackSpace", "comma", "period", "less", "greater"]
TEXT_CHARS = "0123456789.-eE +abcxyz,"


class Soak:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.out = args.out
        self.totals = collections.Counter()
        self.messages = collections.Counter()
        self.first_seen = {}
        self.sanitizer_reports = []
        self.hangs = []
        self.stuck = []
        self.slow = []
        self.rss = []
        self.actions = 0
        self.action_log = open(os.path.join(self.out, "actions.log"), "w")
        self.program = None
        self.log_name = None
        self.log_pos = 0
        self.run_no = 0
        self.last_action = "start"
        self.dialog_age = 0
        self.kinds = {}  # window id -> (kind, name); X ids are not reused soon
        self.no_window = 0
        self.calc_window = None

    # -- processes -------------------------------------------------------
    def start_display(self):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
             "-dpi", "96", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        ready, _, _ = select.select([read_fd], [], [], 20)
        if not ready:
            raise RuntimeError("Xvfb did not start")
        self.display_number = int(os.read(read_fd, 64).decode().strip())
        os.close(read_fd)
        self.env = dict(os.environ)
        home = os.path.join(self.out, "home")
        for sub in ("", "/work", "/config", "/data", "/cache", "/runtime"):
            os.makedirs(home + sub, exist_ok=True)
        os.chmod(home + "/runtime", 0o700)
        self.workdir = home + "/work"
        self.env.update({
            "DISPLAY": ":%d" % self.display_number, "HOME": home,
            "XDG_CONFIG_HOME": home + "/config", "XDG_DATA_HOME": home + "/data",
            "XDG_CACHE_HOME": home + "/cache", "XDG_RUNTIME_DIR": home + "/runtime",
            "NO_AT_BRIDGE": "1", "GTK_USE_PORTAL": "0", "GDK_BACKEND": "x11",
            # No session bus here: dconf would warn on every file dialog.
            "GSETTINGS_BACKEND": "memory",
            "LSAN_OPTIONS": "suppressions=%s/tests/support/lsan.supp" % ROOT,
            "UBSAN_OPTIONS": "print_stacktrace=1",
        })
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        # The server takes connections a moment after it names its display.
        self.x = XConnection(self.display_number)
        # A window manager of one desktop and one key (Alt+F4 closes): with
        # openbox's own bindings, a random Ctrl+Alt+Left switched desktops and
        # hid every window of the program.
        rc = os.path.join(home, "openbox-rc.xml")
        with open(rc, "w") as f:
            f.write(OPENBOX_RC)
        self.wm_command = ["openbox", "--sm-disable", "--config-file", rc]
        self.start_wm()
        if self.wm.poll() is not None:
            raise RuntimeError("openbox did not start on :%d" % self.display_number)

    def start_wm(self):
        self.wm_log = open(os.path.join(self.out, "openbox.log"), "a")
        self.wm = subprocess.Popen(self.wm_command, env=self.env, stdout=self.wm_log,
                                   stderr=subprocess.STDOUT)
        time.sleep(1.0)

    def start_program(self):
        self.run_no += 1
        self.no_window = 0
        self.calc_window = None
        self.log_name = os.path.join(self.out, "program-%d.log" % self.run_no)
        self.log_pos = 0
        log = open(self.log_name, "w")
        cmd = [os.path.abspath(self.args.program)]
        env = dict(self.env)
        if self.args.gdb_criticals:
            env["G_DEBUG"] = "fatal-criticals"
            cmd = ["gdb", "-q", "-batch", "-ex", "run", "-ex", "bt", "--args"] + cmd
        self.program = subprocess.Popen(cmd, env=env, cwd=self.workdir, stdout=log,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        log.close()
        self.note("# program run %d started (pid %d)" % (self.run_no, self.program.pid))
        for _ in range(100):
            if self.windows():
                break
            time.sleep(0.2)
        time.sleep(0.5)

    def program_pid(self):
        if not self.args.gdb_criticals:
            return self.program.pid
        try:
            with open("/proc/%d/task/%d/children" % (self.program.pid, self.program.pid)) as f:
                kids = f.read().split()
            return int(kids[0]) if kids else self.program.pid
        except OSError:
            return self.program.pid

    def stop_program(self, reason):
        if self.program is None:
            return
        if self.program.poll() is None:
            self.close_dialogs(force=True)
            calc = [w for w, kind, _ in self.windows() if kind == "calc"]
            if calc:
                self.xdo("windowactivate", "--sync", calc[0], "key", "ctrl+q")
            try:
                self.program.wait(timeout=60)
            except subprocess.TimeoutExpired:
                self.note("# program did not end within 60 s of Ctrl+Q: killed")
                os.killpg(self.program.pid, signal.SIGKILL)
                self.program.wait()
        self.note("# program run %d ended (%s), exit status %s"
                  % (self.run_no, reason, self.program.returncode))
        self.scan_log()
        self.program = None

    def shutdown(self):
        for proc in (getattr(self, "wm", None), getattr(self, "xvfb", None)):
            if proc and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    proc.kill()

    # -- logs --------------------------------------------------------------
    def note(self, text):
        self.action_log.write(text + "\n")
        self.action_log.flush()

    def scan_log(self):
        if not self.log_name:
            return
        with open(self.log_name, errors="replace") as f:
            f.seek(self.log_pos)
            text = f.read()
            self.log_pos = f.tell()
        if not text.endswith("\n") and text:
            cut = text.rfind("\n") + 1
            self.log_pos -= len(text[cut:].encode())
            text = text[:cut]
        for line in text.splitlines():
            m = CRITICAL.match(line)
            if m:
                kind = m.group(2).lower()
                key = "%s %s: %s" % (m.group(1) or "(no domain)", kind, re.sub(r"0x[0-9a-f]+", "0x…", m.group(3)))
                self.totals[kind] += 1
                self.messages[key] += 1
                self.first_seen.setdefault(key, "run %d action %d: %s"
                                           % (self.run_no, self.actions, self.last_action))
                self.note("  !! " + line)
            elif SANITIZER.search(line):
                self.totals["sanitizer"] += 1
                self.sanitizer_reports.append("run %d action %d (%s): %s"
                                              % (self.run_no, self.actions, self.last_action, line))
                self.note("  !! " + line)

    # -- X helpers ---------------------------------------------------------
    def xdo(self, *words, timeout=15):
        try:
            res = subprocess.run(["xdotool"] + [str(w) for w in words], env=self.env,
                                 capture_output=True, text=True, timeout=timeout)
            if res.returncode != 0 and any(w in ("keydown", "mousedown") for w in words):
                # Stopped part-way: nothing it pressed may stay down.
                self.note("  xdotool stopped (%s): keys and buttons released"
                          % res.stderr.strip().splitlines()[-1:])
                subprocess.run(["xdotool", "keyup", "shift", "keyup", "ctrl", "keyup", "alt",
                                "mouseup", "1"], env=self.env, capture_output=True, timeout=timeout)
            return res.stdout
        except subprocess.TimeoutExpired:
            self.note("  xdotool timed out: %s" % " ".join(map(str, words)))
            self.totals["xdotool timeouts"] += 1
            return ""

    def windows(self):
        """(window, kind, name) of the program's visible top-level windows."""
        if self.program is None or self.program.poll() is not None:
            return []
        found = []
        for w in self.xdo("search", "--all", "--onlyvisible", "--pid", self.program_pid(),
                          "--name", ".*").split():
            if w not in self.kinds:
                name = self.xdo("getwindowname", w).strip()
                wtype = subprocess.run(["xprop", "-id", w, "_NET_WM_WINDOW_TYPE"], env=self.env,
                                       capture_output=True, text=True, timeout=10).stdout
                if "DIALOG" in wtype:
                    kind = "dialog"
                elif "NORMAL" in wtype:
                    kind = "calc" if name == "Kelvane" else "graph" if name == "Display" else "frame"
                else:
                    kind = None  # menus, tooltips, pop-ups
                self.kinds[w] = (kind, name)
            kind, name = self.kinds[w]
            if kind is None:
                continue
            found.append((int(w), kind, name))
        return found

    def geometry(self, window):
        values = {}
        for line in self.xdo("getwindowgeometry", "--shell", window).splitlines():
            if "=" in line:
                k, v = line.split("=", 1)
                values[k] = int(v) if v.lstrip("-").isdigit() else v
        if "WIDTH" not in values:
            return None
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def check_hang(self, wins):
        for w, kind, name in wins:
            if self.program.poll() is not None:
                return
            start = time.time()
            if self.x.ping(w, self.args.hang_timeout):
                continue
            answered = self.x.ping(w, 60)
            if self.program.poll() is not None:
                return  # it was ending: no hang
            text = "run %d action %d (%s): %s window %#x '%s' %s" % (
                self.run_no, self.actions, self.last_action, kind, w, name,
                "answered a ping after %.0f s" % (time.time() - start) if answered
                else "did not answer a ping in %.0f s" % (time.time() - start))
            (self.slow if answered else self.hangs).append(text)
            self.note("  !! %s %s" % ("SLOW" if answered else "HANG", text))
            if not answered:
                self.stack_dump()
                os.killpg(self.program.pid, signal.SIGKILL)
            return

    def stuck_dialog(self):
        """A dialog that Escape and Alt+F4 have not closed in 25 actions:
        keep what shows why, then start the program again."""
        wins = self.windows()
        text = "run %d action %d: dialog not closed by Escape or Alt+F4: %s" % (
            self.run_no, self.actions, ", ".join("%s '%s' %#x" % (k, n, w) for w, k, n in wins))
        self.stuck.append(text)
        self.note("  !! STUCK " + text)
        base = os.path.join(self.out, "stuck-%d-%d" % (self.run_no, self.actions))
        subprocess.run(["import", "-window", "root", base + ".png"], env=self.env,
                       capture_output=True, timeout=30)
        with open(base + ".txt", "w") as f:
            for w, kind, name in wins:
                f.write("%#x %s %s\n" % (w, kind, name))
                f.write(subprocess.run(["xprop", "-id", str(w)], env=self.env, capture_output=True,
                                       text=True, timeout=10).stdout)
            f.write("active %s, input focus %s\n" % (self.xdo("getactivewindow"),
                                                     self.xdo("getwindowfocus", "-f")))
            # Keys the server has down: a modifier left down by a synthetic
            # press would turn Escape into Shift+Escape and so on.
            down = self.x.keys_down()
            f.write("keys down (keycodes): %s\n" % (down or "none"))
            self.note("  keys down (keycodes): %s" % (down or "none"))
            held = self.x.held_by_another()
            f.write("grabbed by another client: %s\n" % (", ".join(held) or "nothing"))
            self.note("  grabbed by another client: %s" % (", ".join(held) or "nothing"))
        self.stack_dump(GRAB_QUERIES)
        os.killpg(self.program.pid, signal.SIGKILL)
        self.program.wait()
        self.dialog_age = 0

    def stack_dump(self, queries=()):
        words = []
        for q in queries:
            words += ["-ex", q]
        try:
            out = subprocess.run(["gdb", "-q", "-batch", "-p", str(self.program_pid())] + words +
                                 ["-ex", "thread apply all bt 20", "-ex", "thread 1", "-ex", "bt"],
                                 capture_output=True, text=True, timeout=120).stdout
        except subprocess.TimeoutExpired:
            out = "gdb timed out"
        with open(os.path.join(self.out, "hang-%d-%d.txt" % (self.run_no, self.actions)), "w") as f:
            f.write(out)

    def sample_rss(self):
        try:
            with open("/proc/%d/status" % self.program_pid()) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        kb = int(line.split()[1])
                        self.rss.append((time.time() - self.t0, self.run_no, kb))
                        return
        except OSError:
            pass

    # -- actions -----------------------------------------------------------
    def pick_point(self, geo, margin=2):
        x, y, w, h = geo
        # Off the screen's left or top edge is not a place: xdotool takes
        # "-36" for an option and stops the command there.
        return (max(0, x + self.rng.randint(margin, max(margin, w - margin))),
                max(0, y + self.rng.randint(margin, max(margin, h - margin))))

    def random_text(self):
        kind = self.rng.random()
        if kind < 0.6:
            return "%.*f" % (self.rng.choice([0, 1, 2, 3]), self.rng.uniform(-50, 500))
        if kind < 0.8:
            return str(self.rng.choice([0, 1, 299, 300, 10000, 10001, 32768, -5, 123456789]))
        return "".join(self.rng.choice(TEXT_CHARS) for _ in range(self.rng.randint(0, 8)))

    def act(self):
        wins = self.windows()
        if not wins:
            self.no_window += 1
            time.sleep(0.5)  # between windows, or ending (leak checks take a while)
            return "no window"
        self.no_window = 0
        for w in wins:
            if w[1] == "calc":
                self.calc_window = w[0]
        dialogs = [w for w in wins if w[1] == "dialog"]
        if dialogs:
            self.dialog_age += 1
            return self.act_dialog(dialogs[-1], wins)
        self.dialog_age = 0
        r = self.rng.random()
        graphs = [w for w in wins if w[1] in ("graph", "frame")]
        calc = [w for w in wins if w[1] == "calc"]
        if graphs and (r < 0.75 or not calc):
            return self.act_graph(self.rng.choice(graphs))
        return self.act_calc(calc[0])

    def activate(self, window):
        # Without --sync: a window under a modal dialog may never become active.
        self.xdo("windowactivate", window, "sleep", "0.05", timeout=5)

    def act_graph(self, win):
        w, kind, name = win
        geo = self.geometry(w)
        if not geo:
            return "graph gone"
        self.activate(w)
        r = self.rng.random()
        x, y = self.pick_point(geo)
        if r < 0.06 and kind == "graph":
            return self.edit_label(win, geo)
        if r < 0.12:
            return self.burst(win, geo)
        if r < 0.22:
            button = self.rng.choice([1, 1, 1, 1, 2, 3])
            repeat = self.rng.choice([1, 1, 1, 2])
            self.xdo("mousemove", x, y, "click", "--repeat", repeat, "--delay", 60, button)
            return "%s click %d x%d at %d,%d" % (kind, button, repeat, x - geo[0], y - geo[1])
        if r < 0.42:
            mods = self.rng.choice([[], [], ["shift"], ["ctrl"], ["shift", "ctrl", "alt"],
                                    ["alt"], ["shift", "ctrl"]])
            x2, y2 = self.pick_point(geo, margin=-40)  # may end outside the window
            steps = self.rng.randint(1, 8)
            words = ["mousemove", x, y]
            for m in mods:
                words += ["keydown", m]
            words += ["mousedown", 1]
            for i in range(1, steps + 1):
                words += ["mousemove", x + (x2 - x) * i // steps, y + (y2 - y) * i // steps,
                          "sleep", "0.05"]
            if self.rng.random() < 0.2:
                words += ["sleep", "0.6"]  # held past the edge: the scroll timer runs
            words += ["mouseup", 1]
            for m in reversed(mods):
                words += ["keyup", m]
            self.xdo(*words)
            return "%s drag %s from %d,%d to %d,%d" % (kind, "+".join(mods) or "-", x - geo[0],
                                                       y - geo[1], x2 - geo[0], y2 - geo[1])
        if r < 0.52:
            button = self.rng.choice([4, 5, 4, 5, 6, 7])
            n = self.rng.randint(1, 4)
            self.xdo("mousemove", x, y, "click", "--repeat", n, "--delay", 30, button)
            return "%s wheel %d x%d at %d,%d" % (kind, button, n, x - geo[0], y - geo[1])
        if r < 0.78:
            keys = [self.rng.choice(PLOT_KEYS) for _ in range(self.rng.randint(1, 4))]
            if self.rng.random() < 0.5:
                self.xdo("mousemove", x, y)
            self.xdo("key", "--delay", 40, *keys)
            return "%s keys %s" % (kind, " ".join(keys))
        if r < 0.84:
            text = self.random_text()
            self.xdo("type", "--delay", 20, text)
            self.xdo("key", self.rng.choice(["Return", "Return", "Tab", "Escape"]))
            return "%s typed %r" % (kind, text)
        if r < 0.92:
            # A menu through the keyboard: F10 opens the first, arrows move.
            right = self.rng.randint(0, 3)
            down = self.rng.randint(0, 8)
            keys = ["F10"] + ["Right"] * right + ["Down"] * down
            keys.append(self.rng.choice(["Return", "Return", "Return", "Escape"]))
            self.xdo("key", "--delay", 60, *keys)
            return "%s menu %s" % (kind, " ".join(keys))
        if r < 0.96:
            width = self.rng.randint(50, 1200)
            height = self.rng.randint(50, 950)
            self.xdo("windowsize", w, width, height)
            return "%s resize to %dx%d" % (kind, width, height)
        if r < 0.98:
            key = self.rng.choice(["ctrl+q", "alt+F4", "ctrl+s"])
            if self.rng.random() < 0.5:
                # With the button held (on the plot, an axis or a scroll bar)
                # and the mouse still moving after the window went.
                x2, y2 = self.pick_point(geo)
                self.xdo("mousemove", x, y, "mousedown", 1, "mousemove", (x + x2) // 2,
                         (y + y2) // 2, "sleep", "0.1", "key", key, "sleep", "0.3",
                         "mousemove", x2, y2, "sleep", "0.1", "mousemove", x2 + 5, y2 + 5,
                         "mouseup", 1)
                return "%s %s with the button held at %d,%d" % (kind, key, x - geo[0], y - geo[1])
            self.xdo("key", key)
            return "%s %s" % (kind, key)
        self.xdo("windowmove", w, self.rng.randint(-200, 1000), self.rng.randint(-100, 800))
        return "%s move" % kind

    def edit_label(self, win, geo):
        """Double-click the title, the x label or the y label, type, and end
        the edit in one of the ways a user would."""
        x, y, w, h = geo
        # Where the texts sit at any window size: the title centred at the
        # top, the x label centred above the scroll bar, the y label at the
        # left edge halfway down.
        spots = {"title": (w // 2 + 18, 20), "x label": (w // 2 + 18, h - 48),
                 "y label": (13, h // 2)}
        which = self.rng.choice(sorted(spots))
        sx, sy = spots[which]
        self.xdo("mousemove", x + sx, y + sy, "click", "--repeat", 2, "--delay", 60, 1)
        text = self.random_text()
        self.xdo("type", "--delay", 10, text)
        ending = self.rng.choice(["Return", "Escape", "Tab", "click", "wheel", "ctrl+q",
                                  "double", "ctrl+s", "none"])
        if ending == "click":
            px, py = self.pick_point(geo)
            self.xdo("mousemove", px, py, "click", self.rng.choice([1, 2, 3]))
        elif ending == "wheel":
            self.xdo("click", self.rng.choice([4, 5]))
        elif ending == "double":
            other = spots[self.rng.choice(sorted(spots))]
            self.xdo("mousemove", x + other[0], y + other[1], "click", "--repeat", 2,
                     "--delay", 60, 1)
        elif ending != "none":
            self.xdo("key", ending)
        return "graph edit %s %r then %s" % (which, text, ending)

    def burst(self, win, geo):
        """Events in quick succession with no pause: presses, moves, keys
        and modifiers, the way a hurried hand produces them."""
        words = []
        held = []
        for _ in range(self.rng.randint(5, 30)):
            r = self.rng.random()
            x, y = self.pick_point(geo, margin=-20)
            if r < 0.3:
                words += ["mousemove", x, y]
            elif r < 0.45:
                words += ["mousedown" if self.rng.random() < 0.5 else "mouseup", 1]
            elif r < 0.55:
                words += ["click", self.rng.choice([1, 1, 3, 4, 5, 6, 7])]
            elif r < 0.7:
                mod = self.rng.choice(["shift", "ctrl", "alt"])
                if mod in held:
                    words += ["keyup", mod]
                    held.remove(mod)
                else:
                    words += ["keydown", mod]
                    held.append(mod)
            else:
                words += ["key", self.rng.choice(PLOT_KEYS)]
        words += ["mouseup", 1]
        for mod in held:
            words += ["keyup", mod]
        self.xdo(*words)
        return "%s burst %s" % (win[1], " ".join(map(str, words)))

    def act_calc(self, win):
        w, kind, name = win
        geo = self.geometry(w)
        if not geo:
            return "calculator gone"
        self.activate(w)
        r = self.rng.random()
        gx, gy = geo[0], geo[1]
        if r < 0.25:
            # Add a point through the fields.
            dx, dy = CALC_SPOTS["displacement"]
            text1, text2 = self.random_text(), self.random_text()
            self.xdo("mousemove", gx + dx, gy + dy, "click", 1, "key", "ctrl+a")
            self.xdo("type", "--delay", 15, text1)
            self.xdo("key", "Tab", "ctrl+a")
            self.xdo("type", "--delay", 15, text2)
            self.xdo("key", "Return")
            return "calc point %r %r" % (text1, text2)
        if r < 0.45:
            spot = self.rng.choice(["generate", "generate", "generate", "calculate", "convert",
                                    "remove", "update", "list", "metric", "english",
                                    "new", "open", "save", "title"])
            sx, sy = CALC_SPOTS[spot]
            self.xdo("mousemove", gx + sx + self.rng.randint(-2, 2),
                     gy + sy + self.rng.randint(-2, 2), "click", 1)
            return "calc %s" % spot
        if r < 0.7:
            x, y = self.pick_point(geo)
            self.xdo("mousemove", x, y, "click", "--repeat", self.rng.choice([1, 1, 2]), 1)
            return "calc click at %d,%d" % (x - gx, y - gy)
        if r < 0.85:
            keys = [self.rng.choice(["Tab", "shift+Tab", "space", "Return", "Up", "Down",
                                     "ctrl+n", "ctrl+o", "ctrl+s", "Escape"])
                    for _ in range(self.rng.randint(1, 3))]
            self.xdo("key", "--delay", 40, *keys)
            return "calc keys %s" % " ".join(keys)
        if r < 0.93:
            text = self.random_text()
            self.xdo("type", "--delay", 15, text)
            return "calc typed %r" % text
        if r < 0.97:
            keys = ["F10"] + ["Right"] * self.rng.randint(0, 1) + ["Down"] * self.rng.randint(0, 4)
            keys.append(self.rng.choice(["Return", "Escape"]))
            # The calculator's own Exit ends the run: keep it rare.
            if keys[-1] == "Return" and "Right" not in keys and keys.count("Down") >= 4:
                keys[-1] = "Escape"
            self.xdo("key", "--delay", 60, *keys)
            return "calc menu %s" % " ".join(keys)
        if r < 0.995:
            # Out and back: the spots above hold at the first size only.
            self.xdo("windowsize", w, self.rng.randint(100, 1000), self.rng.randint(100, 900),
                     "sleep", "0.3", "windowsize", w, *CALC_SIZE)
            return "calc resize out and back"
        self.xdo("key", self.rng.choice(["ctrl+q", "alt+F4"]))
        return "calc quit"

    def act_dialog(self, dialog, wins):
        w, kind, name = dialog
        # File and print dialogs only get keys: a click could pick another folder.
        careful = bool(re.search(r"file|print|page|setup|save|open", name, re.I))
        r = self.rng.random()
        if self.dialog_age > 8 or r < 0.45:
            self.activate(w)
            key = "Escape" if self.dialog_age > 8 or self.rng.random() < 0.7 else "Return"
            if self.dialog_age > 12:
                key = "alt+F4"
            self.xdo("key", key)
            return "dialog '%s' %s" % (name, key)
        if r < 0.75:
            self.activate(w)
            keys = [self.rng.choice(["Tab", "Tab", "shift+Tab", "space", "Left", "Right",
                                     "Up", "Down", "BackSpace", "ctrl+a"])
                    for _ in range(self.rng.randint(1, 3))]
            self.xdo("key", "--delay", 40, *keys)
            if self.rng.random() < 0.4:
                text = self.random_text().replace("/", "").replace("~", "")
                self.xdo("type", "--delay", 15, text)
                keys.append(repr(text))
            return "dialog '%s' keys %s" % (name, " ".join(keys))
        if r < 0.82 and not careful:
            geo = self.geometry(w)
            if geo:
                # A drag (on a slider, a list, a field) that the dialog's
                # answer by key ends while the button is still held.
                x, y = self.pick_point(geo)
                x2, y2 = self.pick_point(geo)
                key = self.rng.choice(["Escape", "Return", "alt+F4", "Tab"])
                self.activate(w)
                self.xdo("mousemove", x, y, "mousedown", 1, "mousemove", (x + x2) // 2,
                         (y + y2) // 2, "sleep", "0.1", "key", key, "sleep", "0.3",
                         "mousemove", x2, y2, "sleep", "0.1", "mousemove", x2 + 7, y2 + 3,
                         "mouseup", 1)
                return "dialog '%s' drag from %d,%d to %d,%d, %s while held" % (
                    name, x - geo[0], y - geo[1], x2 - geo[0], y2 - geo[1], key)
        if r < 0.9 and not careful:
            geo = self.geometry(w)
            if geo:
                x, y = self.pick_point(geo)
                self.xdo("mousemove", x, y, "click", 1)
                return "dialog '%s' click at %d,%d" % (name, x - geo[0], y - geo[1])
        if r < 0.97:
            # The window under the dialog gets a key or a close while the dialog is open.
            others = [x for x in wins if x[1] != "dialog"]
            if others:
                target = self.rng.choice(others)
                key = self.rng.choice(["ctrl+q", "alt+F4", "q", "Escape"])
                self.activate(target[0])
                self.xdo("key", key)
                return "under dialog '%s': %s to %s" % (name, key, target[1])
        self.activate(w)
        self.xdo("key", "Escape")
        return "dialog '%s' Escape" % name

    def close_dialogs(self, force=False):
        for attempt in range(20):
            dialogs = [w for w in self.windows() if w[1] in ("dialog", "frame")]
            if not dialogs:
                return True
            w = dialogs[-1][0]
            self.activate(w)
            self.xdo("key", "Escape" if attempt < 10 else "alt+F4")
            time.sleep(0.4)
        return False

    # -- main loop --------------------------------------------------------
    def run(self):
        self.t0 = time.time()
        end = self.t0 + self.args.minutes * 60
        try:
            for attempt in range(3):
                try:
                    self.start_display()
                    break
                except (OSError, RuntimeError):
                    # Two servers starting at once may race for one display.
                    self.shutdown()
                    if attempt == 2:
                        raise
                    time.sleep(2)
            self.start_program()
            last_rss = 0
            while time.time() < end and (self.args.actions == 0 or self.actions < self.args.actions):
                if self.wm.poll() is not None and self.totals["window manager restarts"] < 5:
                    # Without it no window can be activated or closed by Alt+F4.
                    self.note("# the window manager ended (status %s): started again"
                              % self.wm.returncode)
                    self.totals["window manager restarts"] += 1
                    self.start_wm()
                if self.program.poll() is not None:
                    self.stop_program("ended by itself")
                    self.start_program()
                    continue
                self.actions += 1
                desc = self.act()
                self.last_action = desc
                self.note("%6d %7.1fs %s" % (self.actions, time.time() - self.t0, desc))
                time.sleep(self.rng.uniform(0.0, self.args.pause))
                self.scan_log()
                if self.actions % 5 == 0 and self.program.poll() is None:
                    wins = self.windows()
                    if not wins and self.calc_window:
                        # Nothing shown: the calculator must still answer.
                        wins = [(self.calc_window, "calc (not shown)", "Kelvane")]
                    self.check_hang(wins)
                if self.dialog_age > 25 and self.program.poll() is None:
                    self.stuck_dialog()
                if self.no_window > 120 and self.program.poll() is None:
                    self.note("# no window shown for a minute: program killed")
                    self.totals["stalls"] += 1
                    os.killpg(self.program.pid, signal.SIGKILL)
                    self.program.wait()
                if time.time() - last_rss > 5:
                    self.sample_rss()
                    last_rss = time.time()
            self.sample_rss()
            self.stop_program("end of soak")
        finally:
            if self.program is not None and self.program.poll() is None:
                os.killpg(self.program.pid, signal.SIGKILL)
            self.shutdown()
        return self.report()

    def report(self):
        lines = []
        elapsed = time.time() - self.t0
        lines.append("seed %d: %.1f min, %d actions, %d program runs"
                     % (self.args.seed, elapsed / 60, self.actions, self.run_no))
        lines.append("criticals %d, warnings %d, sanitizer reports %d, hangs %d (slow answers %d), "
                     "stuck dialogs %d, "
                     "stalls %d, xdotool timeouts %d, window manager restarts %d"
                     % (self.totals["critical"], self.totals["warning"], self.totals["sanitizer"],
                        len(self.hangs), len(self.slow), len(self.stuck), self.totals["stalls"],
                        self.totals["xdotool timeouts"], self.totals["window manager restarts"]))
        if self.rss:
            peak = max(self.rss, key=lambda s: s[2])
            lines.append("RSS: peak %.1f MB (run %d at %.0f s), first %.1f MB, last %.1f MB"
                         % (peak[2] / 1024, peak[1], peak[0], self.rss[0][2] / 1024,
                            self.rss[-1][2] / 1024))
        for key, n in self.messages.most_common():
            lines.append("  %5d  %s\n         first after %s" % (n, key, self.first_seen[key]))
        for text in self.sanitizer_reports[:20]:
            lines.append("  sanitizer: " + text)
        for text in self.hangs:
            lines.append("  hang: " + text)
        for text in self.stuck:
            lines.append("  stuck: " + text)
        for text in self.slow:
            lines.append("  slow: " + text)
        lines.append("logs: " + self.out)
        with open(os.path.join(self.out, "rss.csv"), "w") as f:
            f.write("seconds,run,rss_kb\n")
            for t, run, kb in self.rss:
                f.write("%.1f,%d,%d\n" % (t, run, kb))
        text = "\n".join(lines)
        with open(os.path.join(self.out, "summary.txt"), "w") as f:
            f.write(text + "\n")
        print(text)
        bad = self.totals["critical"] + self.totals["sanitizer"] + len(self.hangs) + len(self.stuck)
        return 1 if bad else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--minutes", type=float, default=5)
    parser.add_argument("--actions", type=int, default=0, help="stop after this many (0: no limit)")
    parser.add_argument("--program", default=os.path.join(ROOT, "build/sanitize/kelvane"))
    parser.add_argument("--out", default=None, help="folder for logs (default: a new one in /tmp)")
    parser.add_argument("--hang-timeout", type=float, default=10)
    parser.add_argument("--pause", type=float, default=0.3,
                        help="longest pause between actions in seconds (0: none)")
    parser.add_argument("--gdb-criticals", action="store_true",
                        help="run under gdb with G_DEBUG=fatal-criticals: the first critical "
                             "stops the program with a backtrace in its log")
    args = parser.parse_args()
    for tool in ("Xvfb", "openbox", "xdotool"):
        if not shutil.which(tool):
            sys.exit("soak: %s is missing (apt-get install xvfb openbox xdotool)" % tool)
    if not os.access(args.program, os.X_OK):
        sys.exit("soak: no program at %s (cmake --build build/sanitize --target kelvane)"
                 % args.program)
    if args.seed is None:
        args.seed = random.SystemRandom().randrange(1, 2**31)
    args.out = args.out or tempfile.mkdtemp(prefix="kelvane-soak-")
    os.makedirs(args.out, exist_ok=True)
    # A stop from outside (timeout, kill) still ends the server and program.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("soak: stopped"))
    print("soak: seed %d, %g minutes, logs in %s" % (args.seed, args.minutes, args.out), flush=True)
    sys.exit(Soak(args).run())


if __name__ == "__main__":
    main()
