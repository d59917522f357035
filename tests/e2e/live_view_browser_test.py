#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The live view in a real browser.

The built program runs the sample rig in tmux with --serve; headless Chromium, driven through its
DevTools pipe, opens the page. Its screenshot must be the program's own picture of the same screen,
and after the next record the page must show the new picture without being reloaded.

usage: live_view_browser_test.py PROGRAM EXAMPLES_DIR
"""
import base64
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib


def decode_png(data):
    """The pixels of an 8-bit RGB or RGBA PNG as rows of RGB bytes."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    position, idat = 8, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and color in (2, 6), (depth, color)
        elif kind == b"IDAT":
            idat += body
        position += 12 + length
    channels = 3 if color == 2 else 4
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up, up_left = previous[x], previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 255
        rows.append(bytes(line) if channels == 3 else bytes(b for i, b in enumerate(line) if i % 4 != 3))
        previous = line
    return width, height, rows


class Browser:
    """Headless Chromium over --remote-debugging-pipe: JSON messages ending in NUL on fds 3 and 4."""

    def __init__(self, chromium, profile):
        to_browser, self.commands = os.pipe()
        self.replies, from_browser = os.pipe()
        arguments = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--hide-scrollbars", "--remote-debugging-pipe",
                     "--user-data-dir=" + profile, "about:blank"]
        if os.geteuid() == 0:
            arguments.append("--no-sandbox")  # Chromium will not start as root with its sandbox

        # The shell puts the pipe ends on the descriptors Chromium expects.
        wiring = 'exec "$0" "$@" 3<&%d 4>&%d' % (to_browser, from_browser)
        self.process = subprocess.Popen(["sh", "-c", wiring] + arguments,
                                        pass_fds=(to_browser, from_browser),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser)
        os.close(from_browser)
        self.next_id, self.buffer, self.session = 0, b"", None

    def call(self, method, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if self.session and not method.startswith("Target."):
            message["sessionId"] = self.session
        os.write(self.commands, json.dumps(message).encode() + b"\0")
        while True:
            while b"\0" not in self.buffer:
                chunk = os.read(self.replies, 1 << 20)
                assert chunk, "Chromium closed its pipe"
                self.buffer += chunk
            text, self.buffer = self.buffer.split(b"\0", 1)
            reply = json.loads(text)
            if reply.get("id") == self.next_id:
                assert "error" not in reply, reply
                return reply["result"]

    def open(self, url):
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        self.call("Emulation.setDeviceMetricsOverride", width=640, height=350,
                  deviceScaleFactor=1, mobile=False)
        self.call("Page.navigate", url=url)

    def evaluate(self, expression):
        return self.call("Runtime.evaluate", expression=expression,
                         returnByValue=True)["result"].get("value")

    def screenshot(self):
        shot = self.call("Page.captureScreenshot", format="png",
                         clip={"x": 0, "y": 0, "width": 640, "height": 350, "scale": 1})
        return decode_png(base64.b64decode(shot["data"]))

    def close(self):
        self.process.kill()
        self.process.wait()


def wait_for(condition, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out")


def server_picture(port):
    with urllib.request.urlopen("http://127.0.0.1:%d/screen.png" % port, timeout=5) as response:
        return int(response.headers["X-Frame-Number"]), decode_png(response.read())


def still_screenshot(browser, port):
    """A screenshot of the page showing the server's latest frame while that frame stayed."""
    for _ in range(20):
        frame, picture = server_picture(port)
        if browser.evaluate("shown") >= frame:
            shot = browser.screenshot()
            if server_picture(port)[0] == frame:
                return shot, picture
        time.sleep(0.1)
    raise AssertionError("the page never caught up with a still screen")


def main(program, examples):
    chromium = shutil.which("chromium")
    if not chromium:
        print("SKIPPED: Chromium is not installed (Debian package chromium)")
        return 0
    work = tempfile.mkdtemp(prefix="veltrane-browser-")
    socket = os.path.join(work, "tmux")
    for name in ("VTCONS.CON", "920601.dat"):
        shutil.copy(os.path.join(examples, name), work)
    tmux = ["tmux", "-S", socket]
    command = "cd '%s' && '%s' --serve 127.0.0.1:0 --time-scale 30 2>serve.log; sleep 600" % (work, program)
    subprocess.run(tmux + ["new-session", "-d", "-x", "80", "-y", "43", command], check=True)
    browser = None
    try:
        def port():
            try:
                line = open(os.path.join(work, "serve.log")).readline()
            except OSError:
                return 0
            return int(line.rsplit(":", 1)[1].rstrip("/\n")) if "live view at" in line else 0

        port = wait_for(port)
        capture = lambda: subprocess.run(tmux + ["capture-pane", "-p"], capture_output=True,
                                         text=True).stdout
        wait_for(lambda: "Welcomes You!" in capture())
        subprocess.run(tmux + ["send-keys", "Enter"], check=True)
        wait_for(lambda: "WorkSet" in capture())

        browser = Browser(chromium, os.path.join(work, "profile"))
        browser.open("http://127.0.0.1:%d/" % port)
        wait_for(lambda: browser.evaluate("typeof shown !== 'undefined' && shown > 0"))
        shot, picture = still_screenshot(browser, port)
        assert shot == picture, "the menu screen differs in the browser"

        subprocess.run(tmux + ["send-keys", "M-r", "s"], check=True)  # Run/Start Run
        wait_for(lambda: "TREF" in capture())
        run_shot, run_picture = still_screenshot(browser, port)
        assert run_shot == run_picture, "the run display differs in the browser"

        # The next record changes the live table: the open page follows without a reload.
        wait_for(lambda: server_picture(port)[1] != run_picture)
        next_shot, next_picture = still_screenshot(browser, port)
        assert next_shot == next_picture, "the next record's screen differs in the browser"
        assert next_shot != run_shot, "the page did not follow the run"
        print("1 passed, 0 failed")
        return 0
    finally:
        if browser:
            browser.close()
        subprocess.run(tmux + ["kill-server"], stderr=subprocess.DEVNULL)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])))
