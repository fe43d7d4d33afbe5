#!/usr/bin/python3
"""The page of `orvmotion serve` in headless Chromium against a virtual controller.

Starts `orvmotion sim` and `orvmotion serve` on loopback ports, drives the page (version,
servo on and move, a flat search and its plots, controller loss), checks the token and
read-only refusals over HTTP, a control from the page served over HTTPS (a certificate made
here by openssl, trusted by the browser for its key alone), and saves a screenshot of each
state in the artifacts folder.
Every wait is bounded; every process started here is stopped here.
"""

import argparse
import base64
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

WAIT = 30  # seconds; generous, the waits end as soon as the page shows the state


class Processes:
    def __init__(self):
        self.children = []

    def start(self, args, pattern):
        """Starts `args` and returns the first match of `pattern` in its output."""
        child = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                 stdin=subprocess.DEVNULL, text=True)
        self.children.append(child)
        deadline = time.monotonic() + WAIT
        seen = []
        while time.monotonic() < deadline:
            line = child.stdout.readline()
            if not line:
                break
            seen.append(line)
            match = re.search(pattern, line)
            if match:
                return child, match
        raise AssertionError(f"{args[0]} did not print {pattern!r}: {''.join(seen)}")

    def stop(self, child):
        if child.poll() is None:
            child.terminate()
            try:
                child.wait(timeout=10)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait(timeout=10)

    def stop_all(self):
        for child in reversed(self.children):
            self.stop(child)


def post(url, body, headers=None):
    """POSTs JSON; returns (status, document)."""
    request = urllib.request.Request(url, data=json.dumps(body).encode(), method="POST",
                                     headers={"Content-Type": "application/json", **(headers or {})})
    try:
        with urllib.request.urlopen(request, timeout=10) as response:
            return response.status, json.loads(response.read())
    except urllib.error.HTTPError as error:
        return error.code, json.loads(error.read())


def get(url):
    with urllib.request.urlopen(url, timeout=20) as response:
        return response.read().decode()


class BrowserTest:
    def __init__(self, tool, artifacts):
        self.tool = tool
        self.artifacts = artifacts
        self.processes = Processes()
        self.profile = tempfile.mkdtemp(prefix="orvmotion-chromium-")
        self.driver = None
        self.passed = 0

    def check(self, condition, what):
        if not condition:
            raise AssertionError(what)
        self.passed += 1
        print(f"ok: {what}", flush=True)

    def shot(self, name):
        path = os.path.join(self.artifacts, name)
        self.driver.save_screenshot(path)
        print(f"screenshot {path}", flush=True)

    def wait_for(self, what, condition, timeout=WAIT):
        try:
            return WebDriverWait(self.driver, timeout, poll_frequency=0.1).until(
                lambda driver: condition())
        except Exception as error:
            self.shot("failure.png")
            raise AssertionError(f"timed out waiting for {what}") from error

    def start_sim(self, port=0):
        child, match = self.processes.start(
            [self.tool, "sim", "--listen", f"127.0.0.1:{port}"], r"listening on 127\.0\.0\.1:(\d+)")
        return child, int(match.group(1))

    def start_serve(self, sim_port, listen, *extra, records=None):
        first = ["--records", records] if records else []
        child, match = self.processes.start(
            [self.tool, "--net-id", "127.0.0.1.1.1", "--route", f"127.0.0.1:{sim_port}",
             "--timeout", "2000", *first, "serve", "--listen", listen, *extra],
            r"serving (https?://[0-9.]+:\d+/)")
        token = None
        if "127.0.0.1:" not in listen:
            line = child.stdout.readline()
            token = re.search(r"token ([0-9a-f]+)", line).group(1)
        return child, match.group(1), token

    def make_certificate(self):
        """A certificate for 127.0.0.1 and the browser flag that trusts its key (and no other
        certificate error)."""
        self.certificate = os.path.join(self.profile, "serve.pem")
        self.key = os.path.join(self.profile, "serve.key")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                        "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", self.key, "-out",
                        self.certificate, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                        "subjectAltName=IP:127.0.0.1"], capture_output=True, timeout=WAIT, check=True)
        os.chmod(self.key, 0o600)
        public = subprocess.run(["openssl", "x509", "-in", self.certificate, "-noout", "-pubkey"],
                                capture_output=True, timeout=WAIT, check=True).stdout
        der = subprocess.run(["openssl", "pkey", "-pubin", "-outform", "DER"], input=public,
                             capture_output=True, timeout=WAIT, check=True).stdout
        pin = base64.b64encode(hashlib.sha256(der).digest()).decode()
        return f"--ignore-certificate-errors-spki-list={pin}"

    def open_browser(self):
        options = webdriver.ChromeOptions()
        options.add_argument(self.make_certificate())
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for flag in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--disable-dev-shm-usage", f"--user-data-dir={self.profile}",
                     "--window-size=1280,1700"]:
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = Service(executable_path=shutil.which("chromedriver") or "/usr/bin/chromedriver")
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.set_page_load_timeout(WAIT)
        self.driver.set_script_timeout(WAIT)

    def text(self, element_id):
        return self.driver.find_element(By.ID, element_id).text

    def axis_cell(self, axis, selector):
        return self.driver.find_element(By.CSS_SELECTOR, f"#axis-{axis} {selector}")

    def run(self):
        sim, sim_port = self.start_sim()
        self.sim_port = sim_port
        serve, url, _ = self.start_serve(sim_port, "127.0.0.1:0")
        version = json.loads(get(url + "api/info"))["version"]
        self.open_browser()
        driver = self.driver

        # The page and the controller's version.
        driver.get(url)
        self.wait_for("the controller version", lambda: self.text("controller-version") not in ("", "–"))
        self.check(version in self.text("server-version"), f"the page shows serve {version}")
        controller_version = self.text("controller-version")
        self.check("connected" == self.text("link-state"), f"connected to controller {controller_version}")
        self.check(self.driver.find_element(By.ID, "banner-link").is_displayed() is False,
                   "no loss banner while connected")
        self.shot("01-page.png")
        self.check_icon(url)
        self.check_units()
        self.check_power_axis()

        # Servo on for axes 1 and 2, then a move of axis 1 through the form.
        for axis in (1, 2):
            self.wait_for(f"axis {axis}", lambda: self.axis_cell(axis, ".servo-toggle"))
            self.axis_cell(axis, ".servo-toggle").click()
            self.wait_for(f"servo on of axis {axis}", lambda: self.axis_cell(axis, ".servo").text == "on")
        self.check(True, "servo on pressed on the page and shown for axes 1 and 2")
        Select(driver.find_element(By.ID, "move-axis")).select_by_value("1")
        position = driver.find_element(By.ID, "move-position")
        position.clear()
        position.send_keys("12.5")
        driver.find_element(By.CSS_SELECTOR, "#move-form button[type=submit]").click()
        self.wait_for("axis 1 at 12.5", lambda: abs(float(
            self.axis_cell(1, ".position").get_attribute("data-value")) - 12.5) < 1e-6)
        self.check(True, "axis 1 position updated to the target 12.5")
        self.shot("02-moved.png")

        # A flat search from the page's form, then its recordings plotted.
        Select(driver.find_element(By.ID, "run-select")).select_by_visible_text("flat search")
        fields = {"xAxisID": 1, "yAxisID": 2, "axisParamAX": 20, "axisParamAY": 20,
                  "axisParamBX": 2, "axisParamBY": 2, "axisParamDX": 10, "axisParamDY": 10}
        for key, value in fields.items():
            field = driver.find_element(By.CSS_SELECTOR, f'#run-fields input[name="{key}"]')
            field.clear()
            field.send_keys(str(value))
        self.watch_run_row("run-align-1")
        driver.find_element(By.ID, "run-start").click()
        self.check_run_layout("run-align-1")
        self.wait_for("the field search plot", lambda: driver.find_elements(
            By.CSS_SELECTOR, "#recording-FieldSearch canvas"), timeout=90)
        self.check_run_errors("run-align-1")
        shown = int(driver.find_element(By.ID, "recording-FieldSearch").get_attribute("data-points"))
        recording = json.loads(get(url + "api/recording?kind=FieldSearch&unit=1&format=json"))
        self.check(shown > 0 and shown == recording["points"] == len(recording["rows"]),
                   f"the field search plot holds the {recording['points']} recorded points")
        page_points = driver.execute_script("return window.orvmotionPage.recordings.FieldSearch.points")
        self.check(page_points == shown, "the page's data counts the same points")
        self.wait_for("a peak scan plot", lambda: driver.find_elements(
            By.CSS_SELECTOR, ".recording .uplot"))
        self.check(True, "a peak scan is plotted with the chart library")
        csv_page = get(url + "api/recording?kind=FieldSearch&unit=1&format=csv&download=1")
        csv_tool = subprocess.run(
            [self.tool, "--net-id", "127.0.0.1.1.1", "--route", f"127.0.0.1:{sim_port}",
             "profile", "fetch", "FieldSearch", "--unit", "1"],
            capture_output=True, text=True, timeout=WAIT, check=True).stdout
        self.check(csv_page == csv_tool, "the CSV download is what `orvmotion profile fetch` writes")
        driver.execute_script("document.getElementById('recordings-card').scrollIntoView()")
        self.shot("03-search.png")
        # The whole page in one picture, for the documentation.
        height = driver.execute_script("return document.documentElement.scrollHeight")
        driver.set_window_size(1280, min(int(height) + 140, 4000))
        driver.execute_script("window.scrollTo(0, 0)")
        time.sleep(0.5)  # the charts follow the new width; nothing is asserted on it
        self.shot("docs-page.png")

        driver.set_window_size(390, 1600)
        time.sleep(0.5)  # the layout settles; nothing is asserted on it
        self.shot("04-phone.png")
        driver.set_window_size(1280, 1700)
        self.check_history(sim_port)
        driver.get(url)
        self.wait_for("the live page again", lambda: self.text("controller-version") not in ("", "–"))

        # Controller loss: the banner; the controller back: the banner goes.
        self.processes.stop(sim)
        self.wait_for("the loss banner", lambda: driver.find_element(By.ID, "banner-link").is_displayed())
        self.check("lost" in self.text("link-pill"), "the controller loss shows the banner")
        self.shot("05-controller-lost.png")
        self.start_sim(sim_port)
        self.wait_for("the reconnection", lambda: not driver.find_element(By.ID, "banner-link").is_displayed())
        self.check(True, "the page follows the controller back")

        # Read-only: no controls on the page, every control refused.
        _, read_only_url, _ = self.start_serve(sim_port, "127.0.0.1:0", "--read-only")
        driver.get(read_only_url)
        self.wait_for("the read-only page", lambda: self.text("controller-version") not in ("", "–"))
        self.check(not driver.find_element(By.ID, "stop-all").is_displayed(), "read-only page has no stop button")
        status, answer = post(read_only_url + "api/control/stop-all", {})
        self.check(status == 403 and answer["error"]["name"] == "ReadOnly", "read-only refuses controls")

        # Beyond 127.0.0.1: the token, the origin check and the value checks.
        _, token_url, token = self.start_serve(sim_port, "127.0.0.2:0")
        self.check(token is not None and len(token) == 32, "a random token is printed")
        status, answer = post(token_url + "api/control/stop", {"axis": 1})
        self.check(status == 401 and answer["error"]["name"] == "TokenRequired",
                   "a control without the token is refused")
        status, answer = post(token_url + "api/control/stop", {"axis": 1}, {"X-Orvmotion-Token": "0" * 32})
        self.check(status == 401, "a wrong token is refused")
        status, answer = post(token_url + "api/control/stop", {"axis": 1},
                              {"X-Orvmotion-Token": token, "Origin": "http://example.test"})
        self.check(status == 403 and answer["error"]["name"] == "CrossOrigin", "a foreign origin is refused")
        status, answer = post(token_url + "api/control/stop", {"axis": 1}, {"X-Orvmotion-Token": token})
        self.check(status == 200, "a control with the token is taken")
        driver.get(token_url)
        self.wait_for("the token field", lambda: driver.find_element(By.ID, "token-box").is_displayed())
        self.check(True, "the page asks for the token beyond 127.0.0.1")
        self.shot("06-token.png")

        # HTTPS: the page's controls come from an https:// origin and are taken.
        _, https_url, _ = self.start_serve(sim_port, "127.0.0.1:0", "--tls-cert", self.certificate,
                                           "--tls-key", self.key)
        self.check(https_url.startswith("https://"), "serve prints its https:// address")
        driver.get(https_url)
        self.wait_for("the page over HTTPS", lambda: self.text("controller-version") not in ("", "–"))
        self.wait_for("axis 3", lambda: self.axis_cell(3, ".servo-toggle"))
        self.axis_cell(3, ".servo-toggle").click()
        self.wait_for("servo on of axis 3 over HTTPS", lambda: self.axis_cell(3, ".servo").text == "on")
        self.check(True, "a control pressed on the HTTPS page reaches the controller")
        self.shot("07-https.png")

    def check_history(self, sim_port):
        """Runs recorded by the tool, then read on the history page: the table, a run's
        profile plotted, and the unit's trend."""
        records = os.path.join(self.profile, "runs.sqlite")
        params = os.path.join(self.profile, "flat.json")
        with open(params, "w") as file:
            json.dump({"xAxisID": 1, "yAxisID": 2, "axisParamEX": 20, "axisParamEY": 20}, file)
        for serial in ("SN-1", "SN-2"):
            subprocess.run(
                [self.tool, "--net-id", "127.0.0.1.1.1", "--route", f"127.0.0.1:{sim_port}",
                 "--records", records, "align", "flat", "--unit", "1", "--params", params,
                 "--wait", "--record", "--serial", serial],
                capture_output=True, text=True, timeout=90, check=True)
        _, url, _ = self.start_serve(sim_port, "127.0.0.1:0", records=records)
        driver = self.driver
        driver.get(url + "runs.html")
        self.wait_for("the runs table", lambda: len(driver.find_elements(
            By.CSS_SELECTOR, "#runs-table tbody tr")) == 2)
        self.check(self.text("page-info") == "1–2 of 2", "the history page lists both recorded runs")
        serial = driver.find_element(By.NAME, "serial")
        serial.send_keys("SN-2")
        driver.find_element(By.CSS_SELECTOR, "#filters button[type=submit]").click()
        self.wait_for("the filtered table", lambda: self.text("page-info") == "1–1 of 1")
        self.check(True, "the serial filter leaves one run")
        driver.find_element(By.CSS_SELECTOR, "#runs-table tbody tr").click()
        self.wait_for("the run's profile plot", lambda: driver.find_elements(
            By.CSS_SELECTOR, "#profile-PeakSearchX .uplot"))
        shown = int(driver.find_element(By.ID, "profile-PeakSearchX").get_attribute("data-points"))
        run = json.loads(get(url + "api/runs/2"))
        kept = [p for p in run["profiles"] if p["kind"] == "PeakSearchX"][0]
        self.check(shown == kept["points"] > 0, f"the run's PeakSearchX plot holds its {shown} points")
        self.wait_for("the trend", lambda: driver.execute_script(
            "return window.orvmotionRuns.trendPoints") == 2)
        self.check(True, "the trend of the unit's power after each run has both runs")
        self.shot("07-history.png")

    def check_icon(self, url):
        icon = self.driver.execute_script(
            "const link = document.querySelector('link[rel=\"icon\"]');"
            "return new URL(link ? link.getAttribute('href') : '/favicon.ico', location.href).href;")
        try:
            with urllib.request.urlopen(icon, timeout=10) as response:
                kind = response.headers.get("Content-Type", "")
        except urllib.error.HTTPError as error:
            kind = f"HTTP {error.code}"
        self.check(icon.startswith(url) and kind.startswith("image/"),
                   f"the page's icon {icon} is served ({kind})")
        refused = [entry["message"] for entry in self.driver.get_log("browser")
                   if entry["level"] == "SEVERE"]
        self.check(not refused, f"the browser reports no failed request or error: {refused}")

    def check_units(self):
        """Positions in their axis's unit: micrometres for 1 to 3, degrees for 4 to 6."""
        header = self.driver.find_element(By.CSS_SELECTOR, "#axes thead").text
        self.check("µm" not in header, f"the axes' header names no one unit: {header!r}")
        self.wait_for("axis 6", lambda: self.axis_cell(6, ".position").text != "")
        units = {axis: self.axis_cell(axis, ".position").text.split()[-1] for axis in range(1, 8)}
        self.check(units == {1: "µm", 2: "µm", 3: "µm", 4: "deg", 5: "deg", 6: "deg", 7: "µm"},
                   f"each axis's position shows its unit: {units}")
        select = Select(self.driver.find_element(By.ID, "move-axis"))
        shown = {}
        for axis in ("4", "1", "6"):
            select.select_by_value(axis)
            shown[axis] = self.text("move-unit")
        self.check(shown == {"4": "deg", "1": "µm", "6": "deg"},
                   f"the move form speaks the chosen axis's unit: {shown}")

    def check_power_axis(self):
        """The power chart counts the seconds before now, whenever the server started."""
        self.wait_for("two power readings", lambda: self.driver.execute_script(
            "return window.orvmotionPage.powerChart.plot.data[0].length") >= 2)
        scale, times = self.driver.execute_script(
            "const plot = window.orvmotionPage.powerChart.plot;"
            "return [[plot.scales.x.min, plot.scales.x.max], plot.data[0]];")
        self.check(scale == [-60, 0] and times[-1] == 0 and all(-60 <= t <= 0 for t in times),
                   f"the power chart's time axis runs from -60 to 0 s: {scale}, last {times[-1]}")

    def watch_run_row(self, row_id):
        """Keeps every text the row's cells show from now on (the row is drawn anew per frame)."""
        self.driver.execute_script(
            "window.runRowTexts = [];"
            "window.runRowWatch = setInterval(() => {"
            "  const row = document.getElementById(arguments[0]);"
            "  if (row) window.runRowTexts.push([...row.cells].map((c) => c.textContent));"
            "}, 20);", row_id)

    def check_run_layout(self, row_id):
        """At 1400 px the runs take the width beside the controller; no column hides."""
        driver = self.driver
        self.wait_for("the run", lambda: driver.execute_script(
            "return document.querySelector(`#${arguments[0]} .state-moving`) !== null", row_id))
        driver.set_window_size(1400, 1700)
        self.wait_for("the wide layout", lambda: driver.execute_script(
            "return window.innerWidth") == 1400)
        box = driver.execute_script(
            "const card = document.getElementById('runs-card').getBoundingClientRect();"
            "const main = document.querySelector('main');"
            "const inner = main.getBoundingClientRect().right -"
            "              parseFloat(getComputedStyle(main).paddingRight);"
            "const scroll = document.querySelector('#runs-card .scroll');"
            "const progress = document.getElementById(arguments[0]).cells[4].getBoundingClientRect();"
            "return {right: card.right, inner, hidden: scroll.scrollWidth - scroll.clientWidth,"
            "        progressRight: progress.right};", row_id)
        self.shot("03-run-wide.png")
        driver.set_window_size(1280, 1700)
        self.check(abs(box["right"] - box["inner"]) < 2,
                   f"the runs card reaches the page's right edge at 1400 px: {box}")
        self.check(box["hidden"] <= 0 and box["progressRight"] <= box["right"],
                   f"the runs table needs no scroll bar at 1400 px: {box}")

    def check_run_errors(self, row_id):
        texts = self.driver.execute_script(
            "clearInterval(window.runRowWatch); return window.runRowTexts;")
        running = [cells for cells in texts if cells[4].startswith("running")]
        self.check(running, f"the run was seen running ({len(texts)} samples)")
        errors = sorted({cells[3] for cells in running})
        self.check(errors == ["–"], f"a running unit shows no error: {errors}")

    def close(self):
        if self.driver:
            self.driver.quit()
        self.processes.stop_all()
        shutil.rmtree(self.profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--artifacts", required=True)
    arguments = parser.parse_args()
    os.makedirs(arguments.artifacts, exist_ok=True)
    test = BrowserTest(arguments.tool, arguments.artifacts)
    failed = 0
    try:
        test.run()
    except Exception as error:  # reported as the one failure, with what was seen
        failed = 1
        print(f"FAILED: {error}", flush=True)
    finally:
        test.close()
    print(f"{test.passed} passed, {failed} failed")
    return failed


if __name__ == "__main__":
    sys.exit(main())
