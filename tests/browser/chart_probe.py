"""Opens a chart of spurchart (its SVG file or its HTML page) in headless Chromium through
chromedriver, does what each command on the command line asks, and prints what it saw, one fact
a line, for the end-to-end tests to check:

  visibility      for every family's group on every chart, the pixels of the picture that
                  change when the group is hidden:       visible CHART KEY PIXELS
                  and for every label:                   label CHART KEY INSIDE ON-REGION OVERLAPS
  hover:C:X:Y     points at the value X, Y of chart C and prints the tooltip's lines:
                                                         hovered C X Y
                                                         tooltip TEXT (or: tooltip none)
  toggle:KEY      clicks the family's legend entry, then again:
                                                         toggled KEY DISPLAY PIXELS (after each click)
  zoom            turns the wheel over the spur chart, then drags across it, then resets:
                                                         ticks STAGE TEXT...
  drawtime        how long the page takes to load and draw, in ms: drawtime MS

Run with Debian's /usr/bin/python3, which has python3-selenium. Usage:
  chart_probe.py FILE COMMAND...
"""

import base64
import json
import os
import shutil
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

# Counts the pixels that differ between two PNG screenshots of the same size.
COUNT_CHANGES = """
const [first, second, done] = arguments;
const load = (data) => new Promise((resolve) => {
  const image = new Image();
  image.onload = () => resolve(image);
  image.src = 'data:image/png;base64,' + data;
});
Promise.all([load(first), load(second)]).then(([a, b]) => {
  const pixels = (image) => {
    const canvas = document.createElementNS('http://www.w3.org/1999/xhtml', 'canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return context.getImageData(0, 0, image.width, image.height).data;
  };
  const p = pixels(a), q = pixels(b);
  let changed = 0;
  for (let i = 0; i < p.length; i += 4) {
    if (p[i] !== q[i] || p[i + 1] !== q[i + 1] || p[i + 2] !== q[i + 2]) changed++;
  }
  done(changed);
});
"""

# Waits for two frames, so that a change of the page is drawn before a screenshot.
NEXT_FRAME = """
const done = arguments[0];
requestAnimationFrame(() => requestAnimationFrame(() => done(true)));
"""


def start_browser(width, height, profile):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--hide-scrollbars", "--force-color-profile=srgb",
                     "--user-data-dir=" + profile):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to run as root otherwise
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(120)
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1,
                            "mobile": False})
    return driver


def picture_size(path):
    """The width and height of the SVG element, read from the file's own text."""
    with open(path, encoding="utf-8") as file:
        text = file.read(1 << 20)
    start = text.index("<svg ")
    tag = text[start:text.index(">", start)]

    def attribute(name):
        at = tag.index(name + '="') + len(name) + 2
        return int(tag[at:tag.index('"', at)])

    return attribute("width"), attribute("height")


def screenshot(driver, box):
    driver.execute_async_script(NEXT_FRAME)
    clip = {"x": box["x"], "y": box["y"], "width": box["width"], "height": box["height"],
            "scale": 1}
    return driver.execute_cdp_cmd("Page.captureScreenshot",
                                  {"format": "png", "clip": clip})["data"]


def box_of(driver, element):
    """The element's box on the page with a margin, in CSS pixels."""
    return driver.execute_script("""
        const r = arguments[0].getBoundingClientRect();
        const x = Math.max(0, Math.floor(r.left) - 3), y = Math.max(0, Math.floor(r.top) - 3);
        return {x, y, width: Math.ceil(r.right) + 3 - x, height: Math.ceil(r.bottom) + 3 - y};
    """, element)


def changed_pixels(driver, box, change, undo):
    """The pixels of `box` that differ once `change` has run; `undo` restores."""
    if box["width"] <= 0 or box["height"] <= 0:
        return 0
    before = screenshot(driver, box)
    change()
    after = screenshot(driver, box)
    undo()
    return driver.execute_async_script(COUNT_CHANGES, before, after)


def visibility(driver):
    groups = driver.find_elements(By.CSS_SELECTOR, "[data-family]")
    for group in groups:
        if group.tag_name != "g":
            continue
        chart = driver.execute_script("return arguments[0].closest('.chart').dataset.chart",
                                      group)
        key = group.get_attribute("data-family")
        pixels = changed_pixels(
            driver, box_of(driver, group),
            lambda: driver.execute_script("arguments[0].style.display = 'none'", group),
            lambda: driver.execute_script("arguments[0].style.display = ''", group))
        print("visible", chart, key, pixels, flush=True)
    labels = driver.execute_script("""
        const labels = [...document.querySelectorAll('text[data-label]')];
        const boxes = labels.map((t) => t.getBBox());
        return labels.map((t, i) => {
          const chart = t.closest('.chart').dataset.chart;
          const frame = document.querySelector(`[data-chart="${chart}"].chart > rect`).getBBox();
          const b = boxes[i];
          const inside = b.x >= frame.x && b.y >= frame.y && b.x + b.width <= frame.x + frame.width
              && b.y + b.height <= frame.y + frame.height;
          let overlaps = 0;
          labels.forEach((u, j) => {
            const c = boxes[j];
            if (j !== i && u.closest('.chart') === t.closest('.chart') && b.x < c.x + c.width &&
                c.x < b.x + b.width && b.y < c.y + c.height && c.y < b.y + b.height) overlaps++;
          });
          // On or beside its region: its middle inside the family's region, or its box within
          // 16 pixels of the family's outline, bar or dot on that chart.
          const group = t.closest('.chart').querySelector(`g[data-family="${t.dataset.label}"]`);
          const middle = t.ownerSVGElement.createSVGPoint();
          middle.x = b.x + b.width / 2;
          middle.y = b.y + b.height / 2;
          let nearest = Infinity;
          for (const shape of group.querySelectorAll('path')) {
            if (shape.isPointInFill(middle)) nearest = 0;
            const length = shape.getTotalLength();
            for (let at = 0; at <= length; at += 1) {
              const p = shape.getPointAtLength(at);
              const dx = Math.max(b.x - p.x, 0, p.x - b.x - b.width);
              const dy = Math.max(b.y - p.y, 0, p.y - b.y - b.height);
              nearest = Math.min(nearest, Math.hypot(dx, dy));
            }
          }
          const onRegion = nearest <= 16;
          return [chart, t.dataset.label, inside, onRegion, overlaps];
        });
    """)
    for chart, key, inside, on_region, overlaps in labels:
        print("label", chart, key, "inside" if inside else "outside",
              "on-region" if on_region else "off-region", overlaps, flush=True)


PAGE_DATA = {}


def chart_data(driver):
    """The page's data, read once: it does not change, and a big page's takes a while."""
    if "data" not in PAGE_DATA:
        PAGE_DATA["data"] = json.loads(driver.execute_script(
            "return document.getElementById('chart-data').textContent"))
    return PAGE_DATA["data"]


def title(driver, html):
    """The parse errors the browser met, the title it shows, and on a page whether its data
    reads as JSON; the title as the hex of its UTF-8, since it may hold any character."""
    errors, shown = driver.execute_script("""
        const heading = [...document.querySelectorAll('text')]
            .find((t) => t.textContent.startsWith('Spur chart:'));
        return [document.getElementsByTagName('parsererror').length,
                heading ? heading.textContent : ''];
    """)
    print("title", errors, shown.encode("utf-8").hex(), flush=True)
    if html:
        print("pagetitle", driver.title.encode("utf-8").hex(), flush=True)
        print("data", len(chart_data(driver)["families"]), flush=True)


def page_point(driver, chart, x, y):
    """Where the value x, y of the chart lies in the page's CSS pixels."""
    plot = chart_data(driver)["charts"][chart]
    px = plot["left"] + (x - plot["x"][0]) / (plot["x"][1] - plot["x"][0]) * plot["width"]
    py = plot["top"] + (1 - (y - plot["y"][0]) / (plot["y"][1] - plot["y"][0])) * plot["height"]
    return driver.execute_script("""
        const svg = document.querySelector('#figure svg');
        const p = svg.createSVGPoint(); p.x = arguments[0]; p.y = arguments[1];
        const q = p.matrixTransform(svg.getScreenCTM());
        return [q.x, q.y];
    """, px, py)


def move_to(driver, x, y):
    body = driver.find_element(By.TAG_NAME, "body")
    rect = driver.execute_script(
        "const r = arguments[0].getBoundingClientRect(); return [r.left, r.top, r.width, r.height]",
        body)
    ActionChains(driver).move_to_element_with_offset(
        body, int(round(x - rect[0] - rect[2] / 2)), int(round(y - rect[1] - rect[3] / 2))).perform()


def point_at(driver, x, y):
    """Moves the mouse to the page's pixel nearest x, y: an input event as a mouse gives it, whose
    whole-pixel position is within half a pixel of the point (where chromedriver's actions are
    within one)."""
    driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                           {"type": "mouseMoved", "x": round(x), "y": round(y)})


def hover(driver, chart, x, y):
    print("hovered", chart, x, y, flush=True)
    px, py = page_point(driver, chart, float(x), float(y))
    point_at(driver, px, py)
    driver.execute_async_script(NEXT_FRAME)
    lines = driver.execute_script("""
        const tip = document.getElementById('tooltip');
        if (tip.hidden) return [];
        return [...tip.querySelectorAll('.hit')].map((hit) => hit.innerText.replace(/\\n/g, ' | '));
    """)
    if not lines:
        print("tooltip none", flush=True)
    for line in lines:
        print("tooltip", line, flush=True)


def toggle(driver, key):
    entry = driver.find_element(By.CSS_SELECTOR, f'.legend-entry[data-legend="{key}"]')
    group = driver.find_element(By.CSS_SELECTOR, f'.chart[data-chart="spur"] g[data-family="{key}"]')
    box = box_of(driver, group)
    for _ in range(2):
        pixels = changed_pixels(driver, box, entry.click, lambda: None)
        display = driver.execute_script("return getComputedStyle(arguments[0]).display", group)
        print("toggled", key, display, pixels, flush=True)


def ticks(driver, stage):
    texts = driver.execute_script("""
        return [...document.querySelectorAll('.axes[data-chart="spur"] text')].map((t) => t.textContent);
    """)
    print("ticks", stage, " ".join(texts), flush=True)


def zoom(driver):
    plot = chart_data(driver)["charts"]["spur"]
    middle = ((plot["x"][0] + plot["x"][1]) / 2, (plot["y"][0] + plot["y"][1]) / 2)
    ticks(driver, "start")
    px, py = page_point(driver, "spur", *middle)
    move_to(driver, px, py)
    driver.execute_script("""
        const target = document.elementFromPoint(arguments[0], arguments[1]);
        for (let i = 0; i < 5; i++) {
          target.dispatchEvent(new WheelEvent('wheel', {deltaY: -100, clientX: arguments[0],
              clientY: arguments[1], bubbles: true, cancelable: true}));
        }
    """, px, py)
    ticks(driver, "wheel")
    driver.find_element(By.ID, "reset").click()
    ticks(driver, "reset")
    # A drag over the left quarter of the chart's width and its lower half.
    x0, y0 = page_point(driver, "spur", plot["x"][0] + (plot["x"][1] - plot["x"][0]) * 0.1,
                        plot["y"][0] + (plot["y"][1] - plot["y"][0]) * 0.1)
    x1, y1 = page_point(driver, "spur", plot["x"][0] + (plot["x"][1] - plot["x"][0]) * 0.35,
                        plot["y"][0] + (plot["y"][1] - plot["y"][0]) * 0.5)
    move_to(driver, x0, y0)
    ActionChains(driver).click_and_hold().perform()
    move_to(driver, x1, y1)
    ActionChains(driver).release().perform()
    ticks(driver, "drag")
    driver.find_element(By.ID, "reset").click()
    ticks(driver, "reset")


def draw_time(driver, url):
    start = time.monotonic()
    driver.get(url)
    driver.execute_async_script(NEXT_FRAME)
    print("drawtime", round((time.monotonic() - start) * 1000), flush=True)


def main():
    path = os.path.abspath(sys.argv[1])
    width, height = picture_size(path)
    html = path.endswith(".html")
    profile = tempfile.mkdtemp(prefix="spurchart-probe-")
    try:
        driver = start_browser(width + (40 if html else 0), height + (90 if html else 0), profile)
    except BaseException:
        shutil.rmtree(profile, ignore_errors=True)
        raise
    try:
        url = "file://" + path
        driver.get(url)
        for command in sys.argv[2:]:
            name, *values = command.split(":")
            if name == "visibility":
                visibility(driver)
            elif name == "hover":
                hover(driver, *values)
            elif name == "toggle":
                toggle(driver, values[0])
            elif name == "zoom":
                zoom(driver)
            elif name == "title":
                title(driver, html)
            elif name == "drawtime":
                draw_time(driver, url)
            else:
                raise SystemExit("unknown command " + command)
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
