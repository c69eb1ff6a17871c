"use strict";
// The interactive page's behaviour over the SVG that spurchart wrote into it: hovering names the
// hits under the pointer, a legend entry hides or shows its family, dragging or the wheel zooms a
// chart and the button (or a double click) resets. The hits it names come from the page's data.
(function () {
  const data = JSON.parse(document.getElementById("chart-data").textContent);
  const svg = document.querySelector("#figure svg");
  const tooltip = document.getElementById("tooltip");
  const svgNs = "http://www.w3.org/2000/svg";
  const hoverRadius = 6; // pixels on the screen
  const bucketSize = 8; // pixels of the unzoomed chart
  // The axes as the SVG writer draws them, in pixels from the frame: the ticks' length, the
  // baseline of the x axis's tick labels, and the y axis's labels' gap and drop below their tick.
  const tickLength = 5;
  const xTickRow = 18;
  const yTickGap = 8;
  const yTickDrop = 4;

  // Each chart: its frame and full ranges as written, the range now shown, and its hits at their
  // unzoomed pixels, in buckets.
  const charts = {};
  for (const [name, plot] of Object.entries(data.charts)) {
    if (plot) charts[name] = { name, plot, view: fullView(plot), buckets: new Map() };
  }
  const hidden = new Set();

  function fullView(plot) {
    return { x0: plot.x[0], x1: plot.x[1], y0: plot.y[0], y1: plot.y[1] };
  }

  // --- Where values land -----------------------------------------------------------------------
  // Pixels as written (unzoomed) and on the screen now are both in the SVG's own units.
  function basePixel(plot, x, y) {
    return [
      plot.left + ((x - plot.x[0]) / (plot.x[1] - plot.x[0])) * plot.width,
      plot.top + (1 - (y - plot.y[0]) / (plot.y[1] - plot.y[0])) * plot.height,
    ];
  }

  function valueAt(chart, px, py) {
    const { plot, view } = chart;
    return [
      view.x0 + ((px - plot.left) / plot.width) * (view.x1 - view.x0),
      view.y0 + (1 - (py - plot.top) / plot.height) * (view.y1 - view.y0),
    ];
  }

  // The affine map from unzoomed pixels to the pixels of the current view.
  function zoomMap(chart) {
    const { plot, view } = chart;
    const a = (plot.x[1] - plot.x[0]) / (view.x1 - view.x0);
    const d = (plot.y[1] - plot.y[0]) / (view.y1 - view.y0);
    const e = plot.left + ((plot.x[0] - view.x0) * plot.width) / (view.x1 - view.x0) - plot.left * a;
    const f =
      plot.top + plot.height - ((plot.y[0] - view.y0) * plot.height) / (view.y1 - view.y0) -
      plot.height * d - plot.top * d;
    return { a, d, e, f };
  }

  // --- The hits --------------------------------------------------------------------------------
  // Each family's points come chart by chart, the first of its hits in each small cell there.
  function indexHits() {
    data.families.forEach((family, familyIndex) => {
      for (const chart of Object.values(charts)) {
        for (const point of family.points[chart.name]) {
          addToBucket(chart, placeOf(chart, point), familyIndex, point);
        }
      }
    });
  }

  // Where a point lies on its chart, unzoomed: on the spur chart at its LO or IF and its RF; on
  // the distance chart at the wanted's RF and the distance, 0 for the wanted's own hits.
  function placeOf(chart, point) {
    const [lo, intermediate, rf] = point.map(Number);
    if (chart.name === "spur") {
      return basePixel(chart.plot, chart.plot.xName === "LO" ? lo : intermediate, rf);
    }
    const delta = point[3] === "" ? 0 : Number(point[3]);
    return basePixel(chart.plot, rf - delta, delta);
  }

  function addToBucket(chart, [x, y], family, point) {
    const key = Math.floor(x / bucketSize) + "," + Math.floor(y / bucketSize);
    if (!chart.buckets.has(key)) chart.buckets.set(key, []);
    chart.buckets.get(key).push({ x, y, family, point });
  }

  // The hit of each visible family nearest the pointer within the radius, nearest first.
  function hitsNear(chart, sx, sy) {
    const m = zoomMap(chart);
    const bx = (sx - m.e) / m.a;
    const by = (sy - m.f) / m.d;
    const rx = hoverRadius / m.a;
    const ry = hoverRadius / m.d;
    const best = new Map();
    for (let i = Math.floor((bx - rx) / bucketSize); i <= Math.floor((bx + rx) / bucketSize); i++) {
      for (let j = Math.floor((by - ry) / bucketSize); j <= Math.floor((by + ry) / bucketSize); j++) {
        for (const hit of chart.buckets.get(i + "," + j) || []) {
          if (hidden.has(data.families[hit.family].key)) continue;
          const distance = Math.hypot((hit.x - bx) * m.a, (hit.y - by) * m.d);
          const known = best.get(hit.family);
          if (distance <= hoverRadius && (!known || distance < known.distance)) {
            best.set(hit.family, { ...hit, distance });
          }
        }
      }
    }
    return [...best.values()].sort((p, q) => p.distance - q.distance);
  }

  // The families whose drawing lies under the pointer, without a hit near it: their nearest hit.
  function regionsUnder(chart, clientX, clientY, found) {
    const keys = new Set();
    for (const element of document.elementsFromPoint(clientX, clientY)) {
      const group = element.closest("[data-family]");
      if (group && group.closest(".chart").dataset.chart === chart.name) {
        keys.add(group.dataset.family);
      }
    }
    const m = zoomMap(chart);
    const point = svgPoint(clientX, clientY);
    const extra = [];
    data.families.forEach((family, familyIndex) => {
      if (!keys.has(family.key) || found.some((hit) => hit.family === familyIndex)) return;
      let nearest = null;
      for (const bucket of chart.buckets.values()) {
        for (const hit of bucket) {
          if (hit.family !== familyIndex) continue;
          const distance = Math.hypot(hit.x * m.a + m.e - point.x, hit.y * m.d + m.f - point.y);
          if (!nearest || distance < nearest.distance) nearest = { ...hit, distance };
        }
      }
      if (nearest) extra.push(nearest);
    });
    return extra;
  }

  function describe(hit) {
    const family = data.families[hit.family];
    const [lo, intermediate, rf, delta] = hit.point;
    let first = family.label + (family.wanted ? ", the wanted" : "") + ": N " + family.n +
      ", M " + family.m + ", order " + family.order;
    if (data.hasLevels) first += ", level " + (family.level === null ? "unknown" : family.level + " dBc");
    let second = "LO " + lo + ", IF " + intermediate + ", RF " + rf + " MHz";
    if (delta !== "") second += ", " + delta + " MHz from the wanted";
    return [first, second];
  }

  function showTooltip(event) {
    const point = svgPoint(event.clientX, event.clientY);
    const chart = chartAt(point.x, point.y);
    if (!chart) return hideTooltip();
    const near = hitsNear(chart, point.x, point.y);
    const hits = near.concat(regionsUnder(chart, event.clientX, event.clientY, near)).slice(0, 6);
    if (!hits.length) return hideTooltip();
    tooltip.replaceChildren();
    for (const hit of hits) {
      const entry = document.createElement("div");
      entry.className = "hit";
      entry.dataset.family = data.families[hit.family].key;
      const [first, second] = describe(hit);
      const title = document.createElement("div");
      title.textContent = first;
      const values = document.createElement("div");
      values.textContent = second;
      entry.append(title, values);
      tooltip.append(entry);
    }
    tooltip.hidden = false;
    const room = document.documentElement.clientWidth - tooltip.offsetWidth - 8;
    tooltip.style.left = Math.max(0, Math.min(event.pageX + 14, room + window.scrollX)) + "px";
    tooltip.style.top = event.pageY + 14 + "px";
  }

  function hideTooltip() {
    tooltip.hidden = true;
  }

  // --- Zoom ------------------------------------------------------------------------------------
  function svgPoint(clientX, clientY) {
    const point = svg.createSVGPoint();
    point.x = clientX;
    point.y = clientY;
    return point.matrixTransform(svg.getScreenCTM().inverse());
  }

  function chartAt(x, y) {
    for (const chart of Object.values(charts)) {
      const s = chart.plot;
      if (x >= s.left && x <= s.left + s.width && y >= s.top && y <= s.top + s.height) return chart;
    }
    return null;
  }

  function show(chart) {
    const m = zoomMap(chart);
    const transform = `matrix(${m.a} 0 0 ${m.d} ${m.e} ${m.f})`;
    for (const group of svg.querySelectorAll(`.zoom[data-chart="${chart.name}"]`)) {
      group.setAttribute("transform", transform);
    }
    for (const label of svg.querySelectorAll(`.labels[data-chart="${chart.name}"] text`)) {
      if (!label.dataset.x) {
        label.dataset.x = label.getAttribute("x");
        label.dataset.y = label.getAttribute("y");
      }
      label.setAttribute("x", Number(label.dataset.x) * m.a + m.e);
      label.setAttribute("y", Number(label.dataset.y) * m.d + m.f);
    }
    drawAxes(chart);
  }

  function roundStep(span, count) {
    const raw = span / count;
    const power = Math.pow(10, Math.floor(Math.log10(raw)));
    for (const factor of [1, 2, 5]) if (factor * power >= raw * (1 - 1e-9)) return factor * power;
    return 10 * power;
  }

  function ticksOf(low, high, count) {
    const step = roundStep(high - low, count);
    const decimals = Math.max(0, -Math.floor(Math.log10(step) + 1e-9));
    const ticks = [];
    for (let k = Math.ceil(low / step - 1e-9); k * step <= high + step * 1e-9; k++) {
      const text = (k * step).toFixed(decimals);
      ticks.push({ value: k * step, text: /^-?[0.]*$/.test(text) ? "0" : text });
    }
    return ticks;
  }

  function element(name, attributes, text) {
    const made = document.createElementNS(svgNs, name);
    for (const [key, value] of Object.entries(attributes)) made.setAttribute(key, value);
    if (text !== undefined) made.textContent = text;
    return made;
  }

  function drawAxes(chart) {
    const axes = svg.querySelector(`.axes[data-chart="${chart.name}"]`);
    const { plot, view } = chart;
    const right = plot.left + plot.width;
    const bottom = plot.top + plot.height;
    axes.replaceChildren();
    for (const tick of ticksOf(view.x0, view.x1, plot.xTicks)) {
      const x = plot.left + ((tick.value - view.x0) / (view.x1 - view.x0)) * plot.width;
      axes.append(
        element("line", { x1: x, y1: plot.top, x2: x, y2: bottom, stroke: "#e6e6e6" }),
        element("line", { x1: x, y1: bottom, x2: x, y2: bottom + tickLength, stroke: "#000000" }),
        element("text", { x, y: bottom + xTickRow, "text-anchor": "middle" }, tick.text));
    }
    for (const tick of ticksOf(view.y0, view.y1, plot.yTicks)) {
      const y = plot.top + (1 - (tick.value - view.y0) / (view.y1 - view.y0)) * plot.height;
      axes.append(
        element("line", { x1: plot.left, y1: y, x2: right, y2: y, stroke: "#e6e6e6" }),
        element("line", {
          x1: plot.left - tickLength, y1: y, x2: plot.left, y2: y, stroke: "#000000",
        }),
        element("text", { x: plot.left - yTickGap, y: y + yTickDrop, "text-anchor": "end" },
          tick.text));
    }
  }

  function zoomTo(chart, x0, x1, y0, y1) {
    if (!(x1 > x0) || !(y1 > y0)) return;
    chart.view = { x0, x1, y0, y1 };
    show(chart);
  }

  function reset() {
    for (const chart of Object.values(charts)) {
      chart.view = fullView(chart.plot);
      show(chart);
    }
  }

  let drag = null;

  function startDrag(event) {
    if (event.button !== 0) return;
    const point = svgPoint(event.clientX, event.clientY);
    const chart = chartAt(point.x, point.y);
    if (!chart) return;
    event.preventDefault();
    const band = element("rect", { class: "rubber-band", x: point.x, y: point.y, width: 0, height: 0 });
    svg.append(band);
    drag = { chart, x: point.x, y: point.y, band };
  }

  function moveDrag(event) {
    if (!drag) return;
    const point = clampTo(drag.chart.plot, svgPoint(event.clientX, event.clientY));
    drag.band.setAttribute("x", Math.min(point.x, drag.x));
    drag.band.setAttribute("y", Math.min(point.y, drag.y));
    drag.band.setAttribute("width", Math.abs(point.x - drag.x));
    drag.band.setAttribute("height", Math.abs(point.y - drag.y));
  }

  function endDrag(event) {
    if (!drag) return;
    const { chart, x, y, band } = drag;
    drag = null;
    band.remove();
    const point = clampTo(chart.plot, svgPoint(event.clientX, event.clientY));
    if (Math.abs(point.x - x) < 4 || Math.abs(point.y - y) < 4) return;
    const [ax, ay] = valueAt(chart, Math.min(x, point.x), Math.max(y, point.y));
    const [bx, by] = valueAt(chart, Math.max(x, point.x), Math.min(y, point.y));
    zoomTo(chart, ax, bx, ay, by);
  }

  function clampTo(plot, point) {
    return {
      x: Math.min(Math.max(point.x, plot.left), plot.left + plot.width),
      y: Math.min(Math.max(point.y, plot.top), plot.top + plot.height),
    };
  }

  function wheel(event) {
    const point = svgPoint(event.clientX, event.clientY);
    const chart = chartAt(point.x, point.y);
    if (!chart) return;
    event.preventDefault();
    const factor = Math.exp(Math.max(-3, Math.min(3, event.deltaY * 0.002)));
    const [x, y] = valueAt(chart, point.x, point.y);
    const v = chart.view;
    zoomTo(chart, x - (x - v.x0) * factor, x + (v.x1 - x) * factor,
      y - (y - v.y0) * factor, y + (v.y1 - y) * factor);
  }

  // --- The legend ------------------------------------------------------------------------------
  function toggle(entry) {
    const key = entry.dataset.legend;
    const hide = !hidden.has(key);
    if (hide) hidden.add(key);
    else hidden.delete(key);
    entry.classList.toggle("off", hide);
    for (const drawn of svg.querySelectorAll(`[data-family="${key}"], [data-label="${key}"]`)) {
      drawn.style.display = hide ? "none" : "";
    }
  }

  indexHits();
  for (const entry of svg.querySelectorAll(".legend-entry")) {
    entry.addEventListener("click", () => toggle(entry));
  }
  svg.addEventListener("mousemove", showTooltip);
  svg.addEventListener("mouseleave", hideTooltip);
  svg.addEventListener("mousedown", startDrag);
  window.addEventListener("mousemove", moveDrag);
  window.addEventListener("mouseup", endDrag);
  svg.addEventListener("wheel", wheel, { passive: false });
  svg.addEventListener("dblclick", reset);
  document.getElementById("reset").addEventListener("click", reset);
})();
