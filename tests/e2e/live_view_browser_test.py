#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The live view in a real browser.

The built program runs the sample rig (its data file cut to a few records) in tmux with --serve;
headless Chromium, driven through its DevTools pipe, opens the page. Its screenshot must be the
program's own picture of the same screen, in whole device pixels at any display scaling, and after
the next record the page must show the new picture without being reloaded. The table below it
must say what /values says, and mark the records past the data file's end. Then the page must tell
the truth: stale while the program is stopped, disconnected once it has ended, the new run once it
is started again on the same port, and refused while every event stream the program keeps is taken.
Its state line says whether a run is going, the program is at its menu or the run is past its end,
and stays in view (sticky) with the picture below it at every width; on a phone the table fits and
dims with the picture when stale; axe-core (npm) finds nothing at 390 and 1280 px. Six tabs of a rig
replaying 100 records a second are all live at once, on one event stream each. Over HTTPS, on an address
other machines reach with a token and a certificate made in the test (trusted by its key alone),
the page is live, shows its pictures and gives no warning of the token in the clear.

usage: live_view_browser_test.py PROGRAM EXAMPLES_DIR
"""
import base64
import contextlib
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import time
import urllib.request
import zlib

from served_rig import ServedRig, free_port, make_certificate, sample_rig, wait_for

RECORDS = 8          # records kept of the sample's data file
RECORD_BYTES = 270   # one data record
TABS = 6             # as many connections as a browser opens to one host
AXE_CACHE = os.path.join(os.environ.get("XDG_CACHE_HOME", os.path.expanduser("~/.cache")),
                         "veltrane-tests", "axe-core")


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

    def __init__(self, chromium, profile, options=()):
        to_browser, self.commands = os.pipe()
        self.replies, from_browser = os.pipe()
        arguments = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--hide-scrollbars", "--remote-debugging-pipe",
                     "--user-data-dir=" + profile] + list(options) + ["about:blank"]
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

    def open(self, url, width=800, height=600, scale=1, mobile=False):
        """A new tab showing `url`, the one the calls that follow go to; its session."""
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        self.size(width, height, scale, mobile)
        self.call("Page.navigate", url=url)
        return self.session

    def size(self, width, height, scale=1, mobile=False):
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=mobile)

    def evaluate(self, expression):
        return self.call("Runtime.evaluate", expression=expression,
                         returnByValue=True)["result"].get("value")

    def screenshot(self):
        """The canvas as the browser shows it, in device pixels."""
        # The box as painted, on whole device pixels (layout keeps 1/64 of a CSS pixel); the clip
        # starts a quarter of a device pixel in, as the capture rounds its start down.
        box = self.evaluate("(() => { const r = canvas.getBoundingClientRect(), d = devicePixelRatio;"
                            " const [x, y, w, h] = [r.x, r.y, r.width, r.height]"
                            ".map(v => Math.round(v * d));"
                            " return [(x + 0.25) / d, (y + 0.25) / d, w / d, h / d]; })()")
        shot = self.call("Page.captureScreenshot", format="png",
                         clip={"x": box[0], "y": box[1], "width": box[2], "height": box[3],
                               "scale": 1})
        return decode_png(base64.b64decode(shot["data"]))

    def close(self):
        self.process.kill()
        self.process.wait()
        # Left open, they would push the next browser's pipes past the fd numbers the shell wires.
        os.close(self.commands)
        os.close(self.replies)


@contextlib.contextmanager
def rig_session(work, rig):
    """Yields a function that starts a Browser; at the end, whatever happens, every browser it
    started and the rig are ended and `work` is removed."""
    browsers = []

    def start_browser(*arguments):
        browsers.append(Browser(*arguments))
        return browsers[-1]

    try:
        yield start_browser
    finally:
        for browser in browsers:
            browser.close()
        rig.close()
        shutil.rmtree(work, ignore_errors=True)


def fetch(port, path):
    with urllib.request.urlopen("http://127.0.0.1:%d%s" % (port, path), timeout=5) as response:
        return response.headers, response.read()


def server_picture(port):
    headers, body = fetch(port, "/screen.png")
    return int(headers["X-Frame-Number"]), decode_png(body)


def scaled(picture, factor):
    """The picture with every pixel made factor × factor pixels."""
    width, height, rows = picture
    wide = [bytes(b for x in range(width) for b in row[3 * x:3 * x + 3] * factor) for row in rows]
    return width * factor, height * factor, [row for row in wide for _ in range(factor)]


def still_screenshot(browser, port, factor=1):
    """A screenshot of the page showing the server's latest frame while that frame stayed, and
    the server's picture at the page's scale."""
    for _ in range(40):
        frame, picture = server_picture(port)
        if browser.evaluate("shown") >= frame:
            shot = browser.screenshot()
            if server_picture(port)[0] == frame:
                return shot, scaled(picture, factor)
        time.sleep(0.1)
    raise AssertionError("the page never caught up with a still screen")


def page_state(browser):
    return browser.evaluate("document.getElementById('state').dataset.state")


def page_table(browser):
    """The page's record and channel table as text."""
    return browser.evaluate("""(() => ({
        record: Object.fromEntries([...document.querySelectorAll('#record dd')]
                                   .map(dd => [dd.dataset.field, dd.textContent])),
        heads: [...document.querySelectorAll('#heads th')].map(th => th.textContent),
        rows: [...document.querySelectorAll('#channels tbody tr')]
              .map(tr => [...tr.cells].map(td => td.textContent)),
        pastEnd: !document.getElementById('past-end').hidden}))()""")


def table_equals_values(browser, port):
    """Whether the page's table says what /values says (false while a record is on its way)."""
    values = json.loads(fetch(port, "/values")[1])
    table = page_table(browser)
    if table["record"].get("record") != str(values["record"]):
        return False
    assert table["heads"][:4] == ["channel", "short name", "long name", "value"], table["heads"]
    assert len(table["rows"]) == len(values["channels"]) == 72
    for row, channel in zip(table["rows"], values["channels"]):
        assert row[:3] == [str(channel["number"]), channel["short_name"], channel["long_name"]], row
        assert float(row[3]) == channel["value"], (row, channel)
    for field, key in (("JoulesIn", "joules_in"), ("JoulesOut", "joules_out"),
                       ("joule sum", "joule_sum")):
        assert float(table["record"][field]) == values[key], (field, table["record"], values[key])
    assert table["record"]["comment"] == values["comment"]
    assert table["record"]["run clock"].endswith("(%d s)" % values["elapsed_seconds"])
    assert (table["record"]["timestamp"] == values["timestamp"]) or not values["timestamp"]
    assert table["pastEnd"] == values["past_end"]
    return values


def axe_script():
    """axe-core's script, installed from npm into a cache of the tests' own when not there yet."""
    script = os.path.join(AXE_CACHE, "node_modules", "axe-core", "axe.min.js")
    if not os.path.exists(script):
        os.makedirs(AXE_CACHE, exist_ok=True)
        subprocess.run(["npm", "install", "--no-save", "--no-audit", "--no-fund", "--prefix",
                        AXE_CACHE, "axe-core@4"], check=True, timeout=120,
                       stdout=subprocess.DEVNULL)
    with open(script) as text:
        return text.read()


def axe_findings(browser, axe):
    """What axe-core finds wrong in the page as it is now: (rule, node) pairs."""
    if not browser.evaluate("typeof axe !== 'undefined'"):
        browser.evaluate(axe)
    found = browser.call("Runtime.evaluate", awaitPromise=True, returnByValue=True, expression=
                         "axe.run(document).then(r => r.violations.map(v => [v.id,"
                         " v.nodes.map(n => n.target.join(' ')).join('; ')]))")
    return found["result"]["value"]


def layout_faults(browser, width):
    """What is wrong with the layout at `width`: the state line must stay in view with the picture
    below it, and nothing may be wider than the window."""
    faults = []
    state = browser.evaluate("document.getElementById('state').getBoundingClientRect().bottom")
    top = browser.evaluate("canvas.getBoundingClientRect().top")
    if top < state:
        faults.append("at %d px the picture starts at %s, under the state line (%s)" % (width, top, state))
    wide = browser.evaluate("document.documentElement.scrollWidth")
    if wide > width:
        faults.append("at %d px the page is %d px wide" % (width, wide))
    browser.evaluate("scrollTo(0, document.body.scrollHeight)")
    if browser.evaluate("document.getElementById('state').getBoundingClientRect().top") != 0:
        faults.append("at %d px the state line scrolls away" % width)
    browser.evaluate("scrollTo(0, 0)")
    return faults


def state_text(browser):
    return browser.evaluate("document.getElementById('state').textContent")


def six_tabs(program, examples, chromium):
    """TABS tabs of a rig replaying 100 records a second: every one live, sampled for seconds."""
    work = sample_rig(examples, "tabs")
    rig = ServedRig(program, work, "--time-scale 6000")
    with rig_session(work, rig) as start_browser:
        rig.to_menu()
        rig.start_run()
        browser = start_browser(chromium, os.path.join(work, "profile"))
        url = "http://127.0.0.1:%d/" % rig.port
        tabs = [browser.open(url) for _ in range(TABS)]

        def record_of(tab):
            browser.session = tab
            return browser.evaluate("latestValues ? latestValues.record : 0") or 0

        wait_for(lambda: all(record_of(tab) > 0 for tab in tabs), 20, "every tab's first record")
        first = [record_of(tab) for tab in tabs]
        faults = []
        for _ in range(10):
            for number, tab in enumerate(tabs):
                browser.session = tab
                if page_state(browser) != "live":
                    faults.append("tab %d: %s" % (number, state_text(browser)))
            time.sleep(0.3)
        for number, tab in enumerate(tabs):
            browser.session = tab
            if browser.evaluate("shown") <= 0 or record_of(tab) <= first[number]:
                faults.append("tab %d did not follow the run" % number)
        return faults


def key_hash(certificate):
    """The SHA-256 of the certificate's public key, in base64, as Chromium names a key it trusts."""
    return subprocess.run(
        "openssl x509 -in '%s' -pubkey -noout | openssl pkey -pubin -outform der"
        " | openssl dgst -sha256 -binary | base64" % certificate,
        shell=True, check=True, capture_output=True, text=True, timeout=30).stdout.strip()


def over_https(program, examples, chromium):
    """The page over HTTPS on an address other machines reach, with a token, the test's
    certificate trusted by its key alone (not every error ignored): live, with the program's
    pictures, and no warning of a token in the clear."""
    work = sample_rig(examples, "https")
    certificate, key = make_certificate(work, "view")
    token = "5d41402abc4b2a76b9719d911017c592"
    with open(os.open(os.path.join(work, "token"), os.O_WRONLY | os.O_CREAT, 0o600), "w") as out:
        out.write(token + "\n")
    rig = ServedRig(program, work, "--serve-token token --serve-cert '%s' --serve-key '%s'"
                    % (certificate, key), "0.0.0.0:0")
    with rig_session(work, rig) as start_browser:
        rig.to_menu()
        browser = start_browser(chromium, os.path.join(work, "profile"),
                                ["--ignore-certificate-errors-spki-list=" + key_hash(certificate)])
        browser.open("https://localhost:%d/?token=%s" % (rig.port, token))
        wait_for(lambda: browser.evaluate("typeof shown !== 'undefined' && shown > 0"),
                 what="the first picture over HTTPS")
        wait_for(lambda: page_state(browser) == "live", what="live over HTTPS")
        faults = []
        if not browser.evaluate("location.href").startswith("https://"):
            faults.append("the page is at " + browser.evaluate("location.href"))
        if not browser.evaluate("document.getElementById('warning').hidden"):
            faults.append("over HTTPS the page warns: " +
                          browser.evaluate("document.getElementById('warning').textContent"))
        return faults


def take_every_stream(port):
    """Opens event streams until the program refuses one; the open ones."""
    taken = []
    while True:
        connection = socket.create_connection(("127.0.0.1", port), timeout=10)
        connection.sendall(b"GET /values/stream HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
        answer = connection.recv(4096)
        if not answer.startswith(b"HTTP/1.1 200"):
            connection.close()
            return taken
        taken.append(connection)


def main(program, examples):
    chromium = shutil.which("chromium")
    if not chromium:
        print("SKIPPED: Chromium is not installed (Debian package chromium)")
        return 0
    work = sample_rig(examples, "browser")
    os.truncate(os.path.join(work, "920601.dat"), RECORDS * RECORD_BYTES)  # a run that ends soon
    port = free_port()
    rig = ServedRig(program, work, "--time-scale 30", "127.0.0.1:%d" % port)
    with rig_session(work, rig) as start_browser:
        rig.to_menu()
        browser = start_browser(chromium, os.path.join(work, "profile"))
        url = "http://127.0.0.1:%d/" % port
        browser.open(url)
        wait_for(lambda: browser.evaluate("typeof shown !== 'undefined' && shown > 0"),
                 what="the first picture")
        shot, picture = still_screenshot(browser, port)
        assert shot == picture, "the menu screen differs in the browser"
        wait_for(lambda: page_state(browser) == "live", what="live")
        assert "paused at the menu" in state_text(browser), state_text(browser)

        rig.start_run()
        run_shot, run_picture = still_screenshot(browser, port)
        assert run_shot == run_picture, "the run display differs in the browser"

        # The next record changes the live table: the open page follows without a reload.
        wait_for(lambda: server_picture(port)[1] != run_picture, what="the next record")
        next_shot, next_picture = still_screenshot(browser, port)
        assert next_shot == next_picture, "the next record's screen differs in the browser"
        assert next_shot != run_shot, "the page did not follow the run"
        wait_for(lambda: table_equals_values(browser, port), what="the table to equal /values")
        assert "a run is going; newest record" in state_text(browser), state_text(browser)
        assert browser.evaluate("document.title") == "VTCONS.CON — veltrane"

        # The page's layout and accessibility on a desk and on a phone.
        axe = axe_script()
        faults = []
        for width, height, scale, mobile in ((1280, 900, 1, False), (390, 844, 2, True)):
            browser.size(width, height, scale, mobile)
            time.sleep(0.3)
            faults += layout_faults(browser, width)
            faults += ["at %d px axe-core finds %s: %s" % (width, rule, nodes)
                       for rule, nodes in axe_findings(browser, axe)]
        assert not faults, faults

        # At 1.25 display scaling each of the screen's pixels is 2 × 2 device pixels; on an upright
        # phone at 2, 1 × 1, with the table below it.
        browser.size(1100, 800, 1.25)
        wait_for(lambda: browser.evaluate("canvas.getBoundingClientRect().width") == 1024,
                 what="the scaled canvas")
        scaled_shot, scaled_picture = still_screenshot(browser, port, 2)
        assert scaled_shot == scaled_picture, "at 1.25 the pixels are not whole device pixels"
        browser.size(390, 844, 2, mobile=True)
        wait_for(lambda: browser.evaluate("canvas.getBoundingClientRect().width") == 320,
                 what="the phone's canvas")
        phone_shot, phone_picture = still_screenshot(browser, port, 1)
        assert phone_shot == phone_picture, "on a phone the pixels are not whole device pixels"
        assert browser.evaluate("document.getElementById('values').getBoundingClientRect().top"
                                " < innerHeight / 2"), "on a phone the table is not in view"
        browser.size(800, 600)

        # Past the data file's end the values are zeros: the page says so.
        ended = wait_for(lambda: (lambda v: v and v["past_end"] and v)(
            table_equals_values(browser, port)), seconds=RECORDS * 2 + 10, what="past the end")
        assert ended["timestamp"] == "" and ended["channels"][13]["value"] == 0

        # Stopped, the program says nothing: stale; going on, live again.
        pid = rig.pid()
        os.kill(pid, signal.SIGSTOP)
        try:
            wait_for(lambda: page_state(browser) == "stale", what="stale")
            assert "past its data file's end" in browser.evaluate(
                "runText()"), browser.evaluate("runText()")
            assert float(browser.evaluate(
                "getComputedStyle(document.getElementById('values')).opacity")) < 1
        finally:
            os.kill(pid, signal.SIGCONT)
        wait_for(lambda: page_state(browser) == "live", what="live after stale")

        rig.keys("Escape")
        wait_for(lambda: "paused at the menu" in state_text(browser), what="the menu told")
        rig.keys("M-r", "c")
        wait_for(lambda: "TREF" in rig.capture(), 20, "the run display again")

        # Ended: disconnected, the last picture kept. Started again on the same port: the new run.
        old_run = browser.evaluate("document.getElementById('state').dataset.run")
        rig.quit()
        wait_for(lambda: page_state(browser) == "disconnected", what="disconnected")
        rig.restart()
        wait_for(lambda: page_state(browser) == "live", seconds=15, what="live after the restart")
        new_run = browser.evaluate("document.getElementById('state').dataset.run")
        assert new_run and new_run != old_run, (old_run, new_run)
        assert "restarted" in browser.evaluate("document.getElementById('state').textContent")
        welcome_shot, welcome_picture = still_screenshot(browser, port)
        assert welcome_shot == welcome_picture, "the new run's screen differs in the browser"

        # Every stream the program keeps taken: a new page says it is refused.
        taken = take_every_stream(port)
        try:
            browser.open(url)
            wait_for(lambda: page_state(browser) == "refused", what="refused")
            # The reason is asked for once refused: it follows a moment later.
            wait_for(lambda: "Too many event streams" in state_text(browser), what="the reason")
        finally:
            for connection in taken:
                connection.close()
    faults = six_tabs(program, examples, chromium) + over_https(program, examples, chromium)
    assert not faults, faults
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])))
