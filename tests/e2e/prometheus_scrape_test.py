#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The live view scraped by a real Prometheus.

The built program replays the sample rig in tmux with --serve and a token, and a cell temperature
limit the sample day is above; Debian's Prometheus, with a configuration and data directory of its
own on a free loopback port, scrapes it every second with the sample alerting rules loaded. Through
Prometheus's HTTP API the test finds the target up, the record number and the channel values
advancing, the cell's unit, limit and alarm, and the limit rule pending for the cell.

usage: prometheus_scrape_test.py PROGRAM EXAMPLES_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import urllib.parse
import urllib.request

from served_rig import ServedRig, free_port, sample_rig, wait_for

TOKEN = "5f0c8e2a9d4b7e1f3a6c0d9e8b7a6f5e4d3c2b1a0f9e8d7c6b5a4f3e2d1c0b9a"


class Prometheus:
    def __init__(self, work, target, rules):
        self.port = free_port()
        config = os.path.join(work, "prometheus.yml")
        token_file = os.path.join(work, "token")
        with open(config, "w") as out:
            out.write(f"""global:
  scrape_interval: 1s
  evaluation_interval: 1s
rule_files:
  - {rules}
scrape_configs:
  - job_name: veltrane
    authorization:
      credentials_file: {token_file}
    static_configs:
      - targets: ["{target}"]
""")
        self.log = open(os.path.join(work, "prometheus.log"), "w")
        self.process = subprocess.Popen(
            ["prometheus", "--config.file=" + config,
             "--storage.tsdb.path=" + os.path.join(work, "data"),
             "--web.listen-address=127.0.0.1:%d" % self.port],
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


def main(program, examples):
    if not shutil.which("prometheus"):
        raise SystemExit("prometheus is not installed (Debian package prometheus)")
    work = sample_rig(examples, "prometheus")
    rig = prometheus = None
    try:
        with open(os.path.join(work, "VTCONS.LIM"), "w") as out:
            out.write("channel,unit,low,high\n13,K,,1\n64,W,0,50\n")
        token_file = os.path.join(work, "token")
        with open(os.open(token_file, os.O_WRONLY | os.O_CREAT, 0o600), "w") as out:
            out.write(TOKEN + "\n")

        rig = ServedRig(program, work, "--serve-token token --time-scale 120")
        rig.to_menu()
        rig.start_run()

        rules = os.path.join(examples, "prometheus", "veltrane-alerts.yml")
        prometheus = Prometheus(work, "127.0.0.1:%d" % rig.port, rules)
        wait_for(prometheus.ready, 60, "Prometheus to be ready")

        def target_up():
            targets = prometheus.get("/api/v1/targets")["activeTargets"]
            return targets and targets[0]["health"] == "up"

        wait_for(target_up, 30, "the scrape (with the token) to succeed")

        first = wait_for(lambda: prometheus.query("veltrane_record"), 30, "a record")[0][1]
        wait_for(lambda: prometheus.query("veltrane_record")[0][1] >= first + 3, 30,
                 "the record number to advance")
        wait_for(lambda: prometheus.query("changes(veltrane_channel_value[1m]) > 0"), 30,
                 "a channel value to change")
        shown = prometheus.query("veltrane_records_shown_total")[0][1]
        assert shown >= first + 3, shown

        values = prometheus.query('veltrane_channel_value{channel="13"}')
        assert len(values) == 1, values
        labels, cell = values[0]
        assert labels["short_name"] == "TCELL" and labels["unit"] == "K", labels
        assert 1.4 < cell < 1.7, cell
        assert prometheus.query('veltrane_channel_high_limit{channel="13"}')[0][1] == 1
        assert prometheus.query('veltrane_channel_alarm{channel="13"}')[0][1] == 1
        assert prometheus.query('veltrane_channel_alarm{channel="64"}')[0][1] == 0
        assert len(prometheus.query("veltrane_channel_value")) == 72
        # The monitoring guide's query of the channels in alarm.
        in_alarm = prometheus.query("veltrane_channel_value and on(channel) veltrane_channel_alarm == 1")
        assert [labels["channel"] for labels, _ in in_alarm] == ["13"], in_alarm
        assert prometheus.query('veltrane_live_view_requests_total{code="200"}')[0][1] > 0

        # The sample rule matches the values with their limits: the cell's alert is on its way.
        def cell_alert():
            for alert in prometheus.get("/api/v1/alerts")["alerts"]:
                if (alert["labels"]["alertname"] == "VeltraneChannelAboveHighLimit"
                        and alert["labels"]["channel"] == "13"):
                    return alert
            return None

        alert = wait_for(cell_alert, 30, "the cell's alert")
        assert alert["state"] in ("pending", "firing"), alert
        assert [a for a in prometheus.get("/api/v1/alerts")["alerts"]
                if a["labels"]["channel"] != "13"] == []
        print("1 passed, 0 failed")
        return 0
    except AssertionError:
        path = os.path.join(work, "prometheus.log")
        if os.path.exists(path):
            print("--- prometheus.log", file=sys.stderr)
            print(open(path).read()[-3000:], file=sys.stderr)
        if rig:
            print("--- the program's errors", file=sys.stderr)
            print(rig.log()[-3000:], file=sys.stderr)
        raise
    finally:
        if prometheus:
            prometheus.stop()
        if rig:
            rig.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])))
