"""Opens a plan's chart of spurplan (its SVG file or its HTML page) in headless Chromium through
chromedriver, with chart_probe's browser and pixel tools, does what each command on the command
line asks, and prints what it saw, one fact a line, fields separated by tabs:

  strips          for every zone's strip on every plane, its drawn left and right edge and where
                  the page's data puts the zone's edges, in CSS pixels, and the pixels the strip
                  colours:                       strip BAND ZONE LEFT RIGHT FROM TO PIXELS
                  and each edge label's text:    edge ZONE TEXT
  spurs           for every spur's group on a plane, the pixels that change when it is hidden,
                  and its name there, if drawn inside the frame:
                                                 spur BAND KEY PIXELS NAME
  hover:B:IF:C    points at the IF and channel centre C of band B's plane (B counted from 0):
                                                 tooltip TEXT (one a line; or: tooltip none)
  slicehover:B:C:D  points at the channel centre C and distance D of band B's slice: the same
  click:B:IF:C    clicks there:                  heading TEXT (the slice panels')
                                                 sliced BAND KEY PIXELS (each spur drawn there)
                                                 line BAND X (the slice's line on each plane)
                                                 listed TEXT (the page's list, line by line)
  toggle:B:KEY    clicks the spur's legend entry, then again:
                                                 toggled KEY DISPLAY PIXELS (after each click)
  drawtime        how long the page takes to load and draw, in ms: drawtime MS

Run with Debian's /usr/bin/python3, which has python3-selenium. Usage:
  plan_probe.py FILE COMMAND...
"""

import json
import os
import shutil
import sys
import tempfile
import time

from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chart_probe  # noqa: E402  (the browser and the pixel tools)


def say(*fields):
    print(*fields, sep="\t", flush=True)


def page_data(driver):
    return json.loads(driver.execute_script(
        "return document.getElementById('plan-data').textContent"))


def picture_data(driver):
    """The page's data, or for an SVG file the panels read from its frames."""
    if driver.execute_script("return !!document.getElementById('plan-data')"):
        return page_data(driver)
    return None


def screen_point(driver, x, y):
    """The page's CSS pixel of the SVG's point x, y."""
    return driver.execute_script("""
        const svg = document.querySelector('svg');
        const p = svg.createSVGPoint(); p.x = arguments[0]; p.y = arguments[1];
        const q = p.matrixTransform(svg.getScreenCTM());
        return [q.x, q.y];
    """, x, y)


def panel_point(driver, band, panel, x_value, y_value):
    plot = page_data(driver)["bands"][band][panel]
    x = plot["left"] + (x_value - plot["x"][0]) / (plot["x"][1] - plot["x"][0]) * plot["width"]
    y = plot["top"] + (1 - (y_value - plot["y"][0]) / (plot["y"][1] - plot["y"][0])) * plot["height"]
    return screen_point(driver, x, y)


def plane_point(driver, band, intermediate, centre):
    return panel_point(driver, band, "plane", intermediate, centre)


def strips(driver):
    found = driver.execute_script("""
        const bands = [...document.querySelectorAll('.panel[data-panel="plane"]')];
        return bands.flatMap((panel) => [...panel.querySelectorAll('rect.zone')].map((rect) => {
          const r = rect.getBoundingClientRect();
          return [panel.dataset.band, rect.dataset.zone, r.left, r.right, rect];
        }));
    """)
    data = picture_data(driver)
    bands = [element.get_attribute("data-band") for element in driver.find_elements(
        By.CSS_SELECTOR, '.panel[data-panel="plane"]')]
    for band, zone, left, right, rect in found:
        expected = ("", "")
        if data:
            b = bands.index(band)
            plot = data["bands"][b]["plane"]
            z = data["zones"][int(zone)]
            to_x = lambda v: plot["left"] + (v - plot["x"][0]) / (plot["x"][1] - plot["x"][0]) * plot["width"]
            expected = (round(screen_point(driver, to_x(z["from"]), 0)[0], 1),
                        round(screen_point(driver, to_x(z["to"]), 0)[0], 1))
        pixels = chart_probe.changed_pixels(
            driver, chart_probe.box_of(driver, rect),
            lambda: driver.execute_script("arguments[0].style.display = 'none'", rect),
            lambda: driver.execute_script("arguments[0].style.display = ''", rect))
        say("strip", band, zone, round(left, 1), round(right, 1), *expected, pixels)
    for text in driver.find_elements(By.CSS_SELECTOR, ".zone-labels text"):
        say("edge", text.get_attribute("data-zone"), text.text)


def spurs(driver):
    groups = driver.find_elements(By.CSS_SELECTOR, '.panel[data-panel="plane"] g[data-family]')
    for group in groups:
        band = group.get_attribute("data-band")
        key = group.get_attribute("data-family")
        pixels = chart_probe.changed_pixels(
            driver, chart_probe.box_of(driver, group),
            lambda: driver.execute_script("arguments[0].style.display = 'none'", group),
            lambda: driver.execute_script("arguments[0].style.display = ''", group))
        name = driver.execute_script("""
            const [group] = arguments;
            const panel = group.closest('.panel');
            const frame = panel.querySelector('rect.frame').getBoundingClientRect();
            const label = [...panel.querySelectorAll('text[data-label]')].find((t) =>
                t.dataset.label === group.dataset.family && t.dataset.band === group.dataset.band);
            if (!label) return '';
            const r = label.getBoundingClientRect();
            const inside = r.left >= frame.left && r.right <= frame.right && r.top >= frame.top &&
                r.bottom <= frame.bottom && r.width > 0;
            return inside ? label.textContent : '';
        """, group)
        say("spur", band, key, pixels, name)


def tooltip_lines(driver):
    driver.execute_async_script(chart_probe.NEXT_FRAME)
    return driver.execute_script("""
        const tip = document.getElementById('tooltip');
        return tip.hidden ? [] : [...tip.children].map((line) => line.textContent);
    """)


def hover(driver, band, x_value, y_value, panel="plane"):
    x, y = panel_point(driver, int(band), panel, float(x_value), float(y_value))
    chart_probe.point_at(driver, x, y)
    lines = tooltip_lines(driver)
    if not lines:
        say("tooltip", "none")
    for line in lines:
        say("tooltip", line)


def click(driver, band, intermediate, centre):
    x, y = plane_point(driver, int(band), float(intermediate), float(centre))
    for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
        event = {"type": kind, "x": round(x), "y": round(y)}
        if kind != "mouseMoved":
            event.update(button="left", clickCount=1)
        driver.execute_cdp_cmd("Input.dispatchMouseEvent", event)
    driver.execute_async_script(chart_probe.NEXT_FRAME)
    for heading in driver.find_elements(By.CSS_SELECTOR, ".slice-heading"):
        say("heading", heading.text)
    for group in driver.find_elements(By.CSS_SELECTOR, '.panel[data-panel="slice"] g[data-family]'):
        pixels = chart_probe.changed_pixels(
            driver, chart_probe.box_of(driver, group),
            lambda: driver.execute_script("arguments[0].style.display = 'none'", group),
            lambda: driver.execute_script("arguments[0].style.display = ''", group))
        say("sliced", group.get_attribute("data-band"), group.get_attribute("data-family"), pixels)
    for line in driver.find_elements(By.CSS_SELECTOR, ".slice-line"):
        band_name = driver.execute_script("return arguments[0].closest('.panel').dataset.band", line)
        say("line", band_name, round(line.rect["x"] + line.rect["width"] / 2, 1))
    for line in driver.find_element(By.ID, "slice-list").text.splitlines():
        say("listed", line)


def toggle(driver, band, key):
    """Band B's entry: the legend and the planes list the bands in the page data's order."""
    name = page_data(driver)["bands"][int(band)]["name"]

    def of_band(elements, attribute):
        return [e for e in elements if e.get_attribute(attribute) == key and
                e.get_attribute("data-band") == name][0]

    entry = of_band(driver.find_elements(By.CSS_SELECTOR, ".legend-entry"), "data-legend")
    group = of_band(driver.find_elements(By.CSS_SELECTOR, '.panel[data-panel="plane"] g[data-family]'),
                    "data-family")
    box = chart_probe.box_of(driver, group)
    for _ in range(2):
        pixels = chart_probe.changed_pixels(driver, box, entry.click, lambda: None)
        display = driver.execute_script("return getComputedStyle(arguments[0]).display", group)
        say("toggled", key, display, pixels)


def draw_time(driver, url):
    start = time.monotonic()
    driver.get(url)
    driver.execute_async_script(chart_probe.NEXT_FRAME)
    say("drawtime", round((time.monotonic() - start) * 1000))


def main():
    path = os.path.abspath(sys.argv[1])
    width, height = chart_probe.picture_size(path)
    html = path.endswith(".html")
    profile = tempfile.mkdtemp(prefix="spurplan-probe-")
    try:
        driver = chart_probe.start_browser(width + (40 if html else 0), height + (400 if html else 0),
                                           profile)
    except BaseException:
        shutil.rmtree(profile, ignore_errors=True)
        raise
    try:
        url = "file://" + path
        driver.get(url)
        for command in sys.argv[2:]:
            name, *values = command.split(":")
            if name == "strips":
                strips(driver)
            elif name == "spurs":
                spurs(driver)
            elif name == "hover":
                hover(driver, *values)
            elif name == "slicehover":
                hover(driver, *values, panel="slice")
            elif name == "click":
                click(driver, *values)
            elif name == "toggle":
                toggle(driver, *values)
            elif name == "drawtime":
                draw_time(driver, url)
            else:
                raise SystemExit("unknown command " + command)
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
