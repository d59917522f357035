#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A lab of three rigs scraped by a real Prometheus, its alerts delivered by a real Alertmanager.

The built program runs three sample rigs in tmux with --serve, a token and --rig-name: A with a
cell temperature limit the sample day is above, B within its limits and served over HTTPS (with a
certificate made in the test, scraped with `scheme: https` and the certificate as its `ca_file`),
C with its data file cut to a few records so that it runs past the end. Debian's Prometheus and Alertmanager, each with a
configuration and data directory of its own on a free loopback port, take the shipped rules and
Alertmanager configuration with their waits shortened to seconds; the webhook they deliver to is a
server in this test. Through Prometheus's HTTP API the test finds the targets up, the records
advancing, the cell's unit, limit and alarm; the query of the channels in alarm names A's cell
alone; C exports no readings and fires no limit alarm; promtool accepts every rig's /metrics. A's
alarm reaches the webhook, and so does A's death once it is killed while in alarm.

usage: prometheus_scrape_test.py PROGRAM EXAMPLES_DIR
"""
import http.server
import json
import os
import re
import shutil
import signal
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse
import urllib.request

from served_rig import ServedRig, free_port, make_certificate, sample_rig, wait_for

TOKEN = "5f0c8e2a9d4b7e1f3a6c0d9e8b7a6f5e4d3c2b1a0f9e8d7c6b5a4f3e2d1c0b9a"
RECORD_BYTES = 270


def shortened(text):
    """A configuration's waits in seconds instead of minutes."""
    return re.sub(r"\b(for|group_wait|group_interval|repeat_interval): \S+", r"\1: 1s", text)


class Service:
    """A server of the Prometheus family on a free loopback port, its log in `work`."""

    def __init__(self, work, name, arguments):
        self.port = free_port()
        self.name = name
        self.log = open(os.path.join(work, name + ".log"), "w")
        self.process = subprocess.Popen(
            [name] + arguments + ["--web.listen-address=127.0.0.1:%d" % self.port],
            stdout=self.log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)

    def get(self, path, **params):
        url = "http://127.0.0.1:%d%s" % (self.port, path)
        if params:
            url += "?" + urllib.parse.urlencode(params)
        with urllib.request.urlopen(url, timeout=5) as response:
            return json.loads(response.read())["data"]

    def ready(self):
        try:
            with urllib.request.urlopen("http://127.0.0.1:%d/-/ready" % self.port,
                                        timeout=2) as response:
                return response.status == 200
        except OSError:
            return False

    def query(self, expression):
        """The samples of an instant query as (labels, value) pairs."""
        return [(each["metric"], float(each["value"][1]))
                for each in self.get("/api/v1/query", query=expression)["result"]]

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()


class Webhook:
    """The lab's receiver: what Alertmanager posts, kept."""

    def __init__(self):
        self.alerts, kept = [], self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
                kept.alerts.extend(json.loads(body)["alerts"])
                self.send_response(200)
                self.end_headers()

            def log_message(self, *_):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def firing(self, alertname, rig):
        return [a for a in self.alerts if a["status"] == "firing"
                and a["labels"].get("alertname") == alertname and a["labels"].get("rig") == rig]

    def stop(self):
        self.server.shutdown()


def rig_in(examples, work, name, limits, records=None):
    """Rig `name`'s directory, with its limits file and its data file cut to `records`."""
    directory = sample_rig(examples, name)
    with open(os.path.join(directory, "VTCONS.LIM"), "w") as out:
        out.write(limits)
    if records:
        os.truncate(os.path.join(directory, "920601.dat"), records * RECORD_BYTES)
    token_file = os.path.join(directory, "token")
    with open(os.open(token_file, os.O_WRONLY | os.O_CREAT, 0o600), "w") as out:
        out.write(TOKEN + "\n")
    return directory


def metrics_of(rig, certificate=None):
    """The rig's /metrics, over HTTPS when it has a certificate."""
    scheme = "https" if certificate else "http"
    request = urllib.request.Request("%s://127.0.0.1:%d/metrics" % (scheme, rig.port))
    request.add_header("Authorization", "Bearer " + TOKEN)
    context = ssl.create_default_context(cafile=certificate) if certificate else None
    with urllib.request.urlopen(request, timeout=5, context=context) as response:
        return response.read()


def main(program, examples):
    for tool in ("prometheus", "prometheus-alertmanager", "promtool"):
        if not shutil.which(tool):
            raise SystemExit(tool + " is not installed (Debian packages prometheus, "
                             "prometheus-alertmanager)")
    work = sample_rig(examples, "lab")
    rigs, services, webhook = {}, [], None
    certificate, key = make_certificate(work, "rig-b")
    try:
        within = "channel,unit,low,high\n13,K,1,2\n64,W,0,50\n"
        for name, limits, records in (("A", "channel,unit,low,high\n13,K,,1\n64,W,0,50\n", None),
                                      ("B", within, None), ("C", within, 4)):
            https = "--serve-cert '%s' --serve-key '%s' " % (certificate, key) if name == "B" else ""
            rigs[name] = ServedRig(program, rig_in(examples, work, name, limits, records),
                                   https + "--serve-token token --time-scale 120 --rig-name " + name)
        for rig in rigs.values():
            rig.to_menu()
            rig.start_run()

        webhook = Webhook()
        prometheus_dir = os.path.join(examples, "prometheus")
        with open(os.path.join(prometheus_dir, "alertmanager.yml")) as config:
            manager_config = shortened(config.read()).replace(
                "http://127.0.0.1:9095/veltrane", "http://127.0.0.1:%d/veltrane" % webhook.port)
        with open(os.path.join(work, "alertmanager.yml"), "w") as out:
            out.write(manager_config)
        alertmanager = Service(work, "prometheus-alertmanager", [
            "--config.file=" + os.path.join(work, "alertmanager.yml"),
            "--storage.path=" + os.path.join(work, "alertmanager"),
            "--cluster.listen-address="])
        services.append(alertmanager)

        with open(os.path.join(prometheus_dir, "veltrane-alerts.yml")) as rules:
            with open(os.path.join(work, "rules.yml"), "w") as out:
                out.write(shortened(rules.read()))
        with open(os.path.join(work, "token"), "w") as out:
            out.write(TOKEN + "\n")
        targets = ", ".join('"127.0.0.1:%d"' % rigs[name].port for name in ("A", "C"))
        with open(os.path.join(work, "prometheus.yml"), "w") as out:
            out.write(f"""global:
  scrape_interval: 1s
  evaluation_interval: 1s
rule_files:
  - {os.path.join(work, "rules.yml")}
alerting:
  alertmanagers:
    - static_configs:
        - targets: ["127.0.0.1:{alertmanager.port}"]
scrape_configs:
  - job_name: veltrane
    authorization:
      credentials_file: {os.path.join(work, "token")}
    static_configs:
      - targets: [{targets}]
  - job_name: veltrane-https
    scheme: https
    tls_config:
      ca_file: {certificate}
    authorization:
      credentials_file: {os.path.join(work, "token")}
    static_configs:
      - targets: ["127.0.0.1:{rigs["B"].port}"]
""")
        prometheus = Service(work, "prometheus", [
            "--config.file=" + os.path.join(work, "prometheus.yml"),
            "--storage.tsdb.path=" + os.path.join(work, "data")])
        services.append(prometheus)
        wait_for(alertmanager.ready, 60, "Alertmanager to be ready")
        wait_for(prometheus.ready, 60, "Prometheus to be ready")

        def targets_up():
            targets = prometheus.get("/api/v1/targets")["activeTargets"]
            return len(targets) == 3 and all(t["health"] == "up" for t in targets)

        wait_for(targets_up, 30, "every scrape (with the token, B's over HTTPS) to succeed")
        scraped = {t["labels"]["job"]: t["scrapeUrl"]
                   for t in prometheus.get("/api/v1/targets")["activeTargets"]}
        assert scraped["veltrane-https"].startswith("https://"), scraped

        # What each rig serves is what Prometheus's own checker accepts.
        for name, rig in rigs.items():
            served = metrics_of(rig, certificate if name == "B" else None)
            checked = subprocess.run(["promtool", "check", "metrics"], input=served,
                                     capture_output=True, timeout=30)
            assert checked.returncode == 0, (name, checked.stdout, checked.stderr)

        a = '{rig="A"}'
        first = wait_for(lambda: prometheus.query("veltrane_record" + a), 30, "a record")[0][1]
        wait_for(lambda: prometheus.query("veltrane_record" + a)[0][1] >= first + 3, 30,
                 "the record number to advance")
        wait_for(lambda: prometheus.query('changes(veltrane_channel_value{rig="A"}[1m]) > 0'), 30,
                 "a channel value to change")
        assert prometheus.query("veltrane_records_shown_total" + a)[0][1] >= first + 3
        assert prometheus.query("veltrane_run_going" + a)[0][1] == 1

        values = prometheus.query('veltrane_channel_value{rig="A",channel="13"}')
        assert len(values) == 1, values
        labels, cell = values[0]
        assert labels["short_name"] == "TCELL" and labels["unit"] == "K", labels
        assert 1.4 < cell < 1.7, cell
        assert prometheus.query('veltrane_channel_high_limit{rig="A",channel="13"}')[0][1] == 1
        assert prometheus.query('veltrane_channel_alarm{rig="A",channel="13"}')[0][1] == 1
        assert prometheus.query('veltrane_channel_alarm{rig="A",channel="64"}')[0][1] == 0
        assert len(prometheus.query("veltrane_channel_value" + a)) == 72
        assert prometheus.query('veltrane_live_view_requests_total{rig="A",code="200"}')[0][1] > 0

        # The channels in alarm, over the whole lab: A's cell alone, though B has a channel 13.
        wait_for(lambda: prometheus.query('veltrane_channel_alarm{rig="B",channel="13"}'), 30,
                 "rig B's cell")
        in_alarm = prometheus.query(
            "veltrane_channel_value and on (job, instance, channel) (veltrane_channel_alarm == 1)")
        assert [(l["rig"], l["channel"]) for l, _ in in_alarm] == [("A", "13")], in_alarm

        # C has run past its data file's end: no readings, no limit alarm, the past end told.
        wait_for(lambda: prometheus.query('veltrane_past_end{rig="C"} == 1'), 30, "C past its end")
        time.sleep(3)  # longer than the shortened waits
        assert prometheus.query('veltrane_channel_value{rig="C"}') == []
        assert prometheus.query('veltrane_channel_alarm{rig="C"}') == []
        c_alerts = [x["labels"]["alertname"] for x in prometheus.get("/api/v1/alerts")["alerts"]
                    if x["labels"].get("rig") == "C"]
        assert c_alerts in ([], ["VeltraneRunPastEnd"]), c_alerts
        assert not [x for x in prometheus.get("/api/v1/alerts")["alerts"]
                    if x["labels"].get("rig") == "B"]

        # A's alarm reaches a person; then A is killed while in alarm, and that reaches them too.
        wait_for(lambda: webhook.firing("VeltraneChannelAboveHighLimit", "A"), 60,
                 "A's cell alarm at the webhook")
        os.kill(rigs["A"].pid(), signal.SIGKILL)
        down = wait_for(lambda: webhook.firing("VeltraneRigDown", "A"), 60,
                        "A's death at the webhook")
        assert "A (" in down[0]["annotations"]["summary"], down
        print("1 passed, 0 failed")
        return 0
    except AssertionError:
        for service in ("prometheus", "prometheus-alertmanager"):
            path = os.path.join(work, service + ".log")
            if os.path.exists(path):
                print("--- %s.log" % service, file=sys.stderr)
                print(open(path).read()[-3000:], file=sys.stderr)
        for name, rig in rigs.items():
            print("--- rig %s's errors" % name, file=sys.stderr)
            print(rig.log()[-3000:], file=sys.stderr)
        if webhook:
            print("--- the webhook had last: %s" % webhook.alerts[-5:], file=sys.stderr)
        raise
    finally:
        for service in services:
            service.stop()
        if webhook:
            webhook.stop()
        for rig in rigs.values():
            rig.close()
            shutil.rmtree(rig.work, ignore_errors=True)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])))
