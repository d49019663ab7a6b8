"""Headless Chromium for the phone page's tests: Debian's browser and driver, the flags that keep
it off every network but the page's own (loopback), a fresh profile each time, and the page
sized as a phone or a tablet."""

import os
import shutil

CHROMIUM = next((p for p in ("/usr/lib/chromium/chromium", shutil.which("chromium") or "")
                 if p and os.access(p, os.X_OK)), None)
CHROMEDRIVER = shutil.which("chromedriver") or (
    "/usr/bin/chromedriver" if os.access("/usr/bin/chromedriver", os.X_OK) else None)

FLAGS = ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--no-proxy-server", "--disable-extensions", "--no-default-browser-check")


def have_chromium():
    return CHROMIUM is not None and CHROMEDRIVER is not None


def start_chromium(profile, wait_seconds, width=1024, height=768):
    """A headless Chromium with its own fresh PROFILE folder, logging the page's console."""
    from selenium import webdriver
    from selenium.webdriver.chrome.options import Options
    from selenium.webdriver.chrome.service import Service

    options = Options()
    options.binary_location = CHROMIUM
    for arg in FLAGS + ("--user-data-dir=" + profile, "--window-size=%d,%d" % (width, height)):
        options.add_argument(arg)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to run as root with its sandbox
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.set_page_load_timeout(wait_seconds)
    driver.set_script_timeout(wait_seconds)
    return driver


class PageElements:
    """The page's elements by their ids, for a class whose driver is self.driver."""

    def el(self, element_id):
        from selenium.webdriver.common.by import By
        return self.driver.find_element(By.ID, element_id)

    def text(self, element_id):
        return self.driver.execute_script("return document.getElementById(arguments[0]).textContent", element_id)

    def visible(self, element_id):
        return self.el(element_id).is_displayed()


def resize(driver, width, height, mobile):
    """Shows the page as a screen of WIDTH x HEIGHT CSS pixels (a phone when MOBILE)."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile,
        "screenOrientation": {"type": "portraitPrimary" if height > width else "landscapePrimary",
                              "angle": 0 if height > width else 90}})


# What a page shows that does not fit: sideways scrolling, text cut off, and the answer
# buttons' sizes (a thumb needs 44 px of height).
FIT_REPORT = """
    const de = document.documentElement;
    const cut = [...document.querySelectorAll('button, p, span, li, h1, h2')]
        .filter((e) => e.offsetParent !== null && (e.scrollWidth > e.clientWidth + 1))
        .map((e) => e.id || e.className);
    const answers = [1, 2, 3, 4].map((i) => document.getElementById('answer-' + i).getBoundingClientRect())
        .filter((r) => r.width > 0).map((r) => [Math.round(r.width), Math.round(r.height)]);
    return {wide: de.scrollWidth - window.innerWidth, cut, answers};"""
