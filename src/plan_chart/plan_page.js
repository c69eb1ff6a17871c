"use strict";
// The plan page's behaviour over the SVG that spurplan wrote into it: pointing at a plane names
// the spurs there, their levels and the zone; a click on a plane moves the slice to that IF and
// lists the spurs that count there; a legend entry hides or shows its spur. Everything comes
// from the regions and frequency lines in the page's data: the page computes no spur itself.
(function () {
  const data = JSON.parse(document.getElementById("plan-data").textContent);
  const svg = document.querySelector("#figure svg");
  const tooltip = document.getElementById("tooltip");
  const list = document.getElementById("slice-list");
  const svgNs = "http://www.w3.org/2000/svg";
  const nearPixels = 4; // how near a slice's spur line the pointer names it
  const several = data.bands.length > 1;
  const hidden = new Set();
  const planes = [...svg.querySelectorAll('.panel[data-panel="plane"]')];
  const slices = [...svg.querySelectorAll('.panel[data-panel="slice"]')];

  // --- Where values land -----------------------------------------------------------------------
  function pixel(plot, x, y) {
    return [
      plot.left + ((x - plot.x[0]) / (plot.x[1] - plot.x[0])) * plot.width,
      plot.top + (1 - (y - plot.y[0]) / (plot.y[1] - plot.y[0])) * plot.height,
    ];
  }

  function valueAt(plot, px, py) {
    return [
      plot.x[0] + ((px - plot.left) / plot.width) * (plot.x[1] - plot.x[0]),
      plot.y[0] + (1 - (py - plot.top) / plot.height) * (plot.y[1] - plot.y[0]),
    ];
  }

  function inside(plot, px, py) {
    return px >= plot.left && px <= plot.left + plot.width && py >= plot.top &&
      py <= plot.top + plot.height;
  }

  function svgPoint(clientX, clientY) {
    const point = svg.createSVGPoint();
    point.x = clientX;
    point.y = clientY;
    return point.matrixTransform(svg.getScreenCTM().inverse());
  }

  // The digits that tell one pixel of the axis from the next.
  function decimalsOf(range, pixels) {
    return Math.max(0, Math.min(9, Math.ceil(-Math.log10((range[1] - range[0]) / pixels))));
  }

  function shown(value, decimals) {
    const text = value.toFixed(decimals);
    return /^-?[0.]*$/.test(text) ? "0" : text;
  }

  // --- The regions -----------------------------------------------------------------------------
  // The centres at which the vertical line at `intermediate` meets a convex region where its
  // spur counts, or null. A region is the closure of where the spur counts, which is open but at
  // the ends of the IF range: a line that only touches it elsewhere (a zone's edge) misses it.
  function centresAt(region, intermediate) {
    const ifs = region.map((p) => p[0]);
    const [leftmost, rightmost] = [Math.min(...ifs), Math.max(...ifs)];
    const rangeEnd = intermediate === data.intermediate[0] || intermediate === data.intermediate[1];
    if (intermediate < leftmost || intermediate > rightmost) return null;
    if (!rangeEnd && (intermediate === leftmost || intermediate === rightmost)) return null;
    let low = Infinity;
    let high = -Infinity;
    region.forEach((p, i) => {
      const q = region[(i + 1) % region.length];
      const left = Math.min(p[0], q[0]);
      const right = Math.max(p[0], q[0]);
      if (intermediate < left || intermediate > right) return;
      const ends = left === right ? [p[1], q[1]]
        : [p[1] + ((intermediate - p[0]) / (q[0] - p[0])) * (q[1] - p[1])];
      for (const c of ends) {
        low = Math.min(low, c);
        high = Math.max(high, c);
      }
    });
    return low <= high ? [low, high] : null;
  }

  function countingAt(spur, intermediate) {
    return spur.regions.map((region) => centresAt(region, intermediate)).filter((met) => met);
  }

  function distanceOf(spur, centre, intermediate) {
    const [c, i, k] = spur.frequency;
    return c * centre + i * intermediate + k - centre;
  }

  function hiddenKey(band, spur) {
    return band.name + "\u0000" + spur.key;
  }

  function visibleSpurs(band) {
    return band.spurs.filter((spur) => !hidden.has(hiddenKey(band, spur)));
  }

  function zoneAt(intermediate) {
    return data.zones.find((zone) => zone.from <= intermediate && intermediate <= zone.to) || null;
  }

  function zoneText(intermediate) {
    const zone = zoneAt(intermediate);
    return zone ? "in the zone " + zone.fromText + " \u2013 " + zone.toText + " MHz" : "in no zone";
  }

  function spurText(spur) {
    return spur.label + ", level " + spur.level + " dBc";
  }

  // --- Hover -----------------------------------------------------------------------------------
  function underPointer(point) {
    for (let b = 0; b < data.bands.length; b++) {
      const band = data.bands[b];
      if (inside(band.plane, point.x, point.y)) {
        const [intermediate, centre] = valueAt(band.plane, point.x, point.y);
        const spurs = visibleSpurs(band).filter((spur) =>
          countingAt(spur, intermediate).some(([low, high]) => low <= centre && centre <= high));
        const d = decimalsOf(band.plane.x, band.plane.width);
        return {
          band, spurs, intermediate,
          place: "IF " + shown(intermediate, d) + " MHz, channel centre " +
            shown(centre, decimalsOf(band.plane.y, band.plane.height)) + " MHz, " +
            zoneText(intermediate),
        };
      }
      if (band.slice && sliceAt !== null && inside(band.slice, point.x, point.y)) {
        const [centre, distance] = valueAt(band.slice, point.x, point.y);
        const near = (nearPixels / band.slice.height) * (band.slice.y[1] - band.slice.y[0]);
        const spurs = visibleSpurs(band).filter((spur) =>
          countingAt(spur, sliceAt).some(([low, high]) => low <= centre && centre <= high) &&
          Math.abs(distanceOf(spur, centre, sliceAt) - distance) <= spur.halfWidth + near);
        return {
          band, spurs, intermediate: sliceAt,
          place: "IF " + shownSlice() + " MHz, channel centre " +
            shown(centre, decimalsOf(band.slice.x, band.slice.width)) + " MHz, " +
            zoneText(sliceAt),
        };
      }
    }
    return null;
  }

  function showTooltip(event) {
    const found = underPointer(svgPoint(event.clientX, event.clientY));
    if (!found) return hideTooltip();
    tooltip.replaceChildren();
    const place = document.createElement("div");
    place.className = "place";
    place.textContent = found.place;
    tooltip.append(place);
    for (const spur of found.spurs) {
      const entry = document.createElement("div");
      entry.className = "spur";
      entry.dataset.family = spur.key;
      entry.textContent = spurText(spur);
      tooltip.append(entry);
    }
    if (!found.spurs.length) {
      const none = document.createElement("div");
      none.className = "spur";
      none.textContent = "no spur counts here";
      tooltip.append(none);
    }
    tooltip.hidden = false;
    const room = document.documentElement.clientWidth - tooltip.offsetWidth - 8;
    tooltip.style.left = Math.max(0, Math.min(event.pageX + 14, room + window.scrollX)) + "px";
    tooltip.style.top = event.pageY + 14 + "px";
  }

  function hideTooltip() {
    tooltip.hidden = true;
  }

  // --- The slice -------------------------------------------------------------------------------
  let sliceAt = data.slice;
  let sliceDecimals = null;

  function shownSlice() {
    return sliceDecimals === null ? String(sliceAt) : shown(sliceAt, sliceDecimals);
  }

  function element(name, attributes, text) {
    const made = document.createElementNS(svgNs, name);
    for (const [key, value] of Object.entries(attributes)) made.setAttribute(key, value);
    if (text !== undefined) made.textContent = text;
    return made;
  }

  function pathOf(points) {
    return points.map(([x, y], i) => (i ? "L" : "M") + x.toFixed(1) + " " + y.toFixed(1)).join("") + "Z";
  }

  function spurGroup(band, spur) {
    const group = element("g", {
      "data-family": spur.key, "data-band": band.name, fill: spur.colour,
      "fill-opacity": data.fillOpacity, stroke: spur.colour, "stroke-width": 1.5,
      "stroke-linejoin": "round",
    });
    if (spur.dash) group.setAttribute("stroke-dasharray", spur.dash);
    if (hidden.has(hiddenKey(band, spur))) group.style.display = "none";
    return group;
  }

  // Each counting spur's extent on the slice, the weakest first, and its name over the middle of
  // its longest stretch, kept inside the frame.
  function drawSlice(b) {
    const band = data.bands[b];
    const panel = slices[b];
    const plot = band.slice;
    const spursGroup = panel.querySelector(".slice-spurs");
    const labels = panel.querySelector(".labels");
    spursGroup.replaceChildren();
    labels.replaceChildren();
    for (const spur of [...band.spurs].reverse()) {
      const counting = countingAt(spur, sliceAt);
      if (!counting.length) continue;
      const at = (c, side) => pixel(plot, c, distanceOf(spur, c, sliceAt) + side * spur.halfWidth);
      const group = spurGroup(band, spur);
      group.append(element("path", {
        d: counting.map(([low, high]) =>
          pathOf([at(low, -1), at(high, -1), at(high, 1), at(low, 1)])).join(""),
      }));
      spursGroup.append(group);
      const [low, high] = counting.reduce((p, q) => (q[1] - q[0] > p[1] - p[0] ? q : p));
      const [x, y] = at((low + high) / 2, 1);
      const label = element("text", {
        "data-label": spur.key, "data-band": band.name, fill: spur.colour,
        x: Math.min(Math.max(x, plot.left + 30), plot.left + plot.width - 30),
        y: Math.min(Math.max(y - 4, plot.top + 12), plot.top + plot.height - 4),
      }, spur.label);
      if (hidden.has(hiddenKey(band, spur))) label.style.display = "none";
      labels.append(label);
    }
    panel.querySelector(".slice-heading").textContent = "Slice at IF " + shownSlice() + " MHz";
    const note = panel.querySelector(".slice-note");
    if (note) note.remove();
  }

  function drawSliceLine(b) {
    const plot = data.bands[b].plane;
    const clip = planes[b].querySelector("g[clip-path]");
    let line = clip.querySelector(".slice-line");
    if (!line) {
      line = element("line", {
        class: "slice-line", stroke: "#333333", "stroke-width": 1.5, "stroke-dasharray": "6 3",
      });
      clip.append(line);
    }
    const [x] = pixel(plot, sliceAt, plot.y[0]);
    line.setAttribute("x1", x);
    line.setAttribute("x2", x);
    line.setAttribute("y1", plot.top);
    line.setAttribute("y2", plot.top + plot.height);
  }

  // The spurs that count at the slice's IF, band by band, worst first.
  function listSlice() {
    list.replaceChildren();
    const heading = document.createElement("h2");
    heading.textContent = "At IF " + shownSlice() + " MHz: " + zoneText(sliceAt);
    list.append(heading);
    for (const band of data.bands) {
      const counting = visibleSpurs(band).filter((spur) => countingAt(spur, sliceAt).length);
      const items = document.createElement("ul");
      items.dataset.band = band.name;
      const d = decimalsOf(band.plane.y, band.plane.height);
      for (const spur of counting) {
        const item = document.createElement("li");
        item.dataset.family = spur.key;
        const centres = countingAt(spur, sliceAt).map(([low, high]) =>
          shown(low, d) + " \u2013 " + shown(high, d)).join(", ");
        item.textContent = spurText(spur) + "; counts at channel centres " + centres + " MHz";
        items.append(item);
      }
      const verdict = document.createElement("p");
      verdict.className = "verdict";
      verdict.textContent = (several ? band.name + ": " : "") +
        (counting.length ? counting.length + (counting.length === 1 ? " spur counts" : " spurs count")
          : "clean");
      list.append(verdict, items);
    }
  }

  function moveSlice(intermediate, decimals) {
    sliceAt = intermediate;
    sliceDecimals = decimals;
    data.bands.forEach((band, b) => {
      drawSliceLine(b);
      drawSlice(b);
    });
    listSlice();
  }

  function click(event) {
    const point = svgPoint(event.clientX, event.clientY);
    const band = data.bands.find((candidate) => inside(candidate.plane, point.x, point.y));
    if (!band) return;
    const [intermediate] = valueAt(band.plane, point.x, point.y);
    const decimals = decimalsOf(band.plane.x, band.plane.width);
    moveSlice(Number(intermediate.toFixed(decimals)), decimals);
    showTooltip(event);
  }

  // --- The legend ------------------------------------------------------------------------------
  function toggle(entry) {
    const key = entry.dataset.legend;
    const bandName = entry.dataset.band;
    const band = data.bands.find((candidate) => candidate.name === bandName);
    const spur = band.spurs.find((candidate) => candidate.key === key);
    const hide = !hidden.has(hiddenKey(band, spur));
    if (hide) hidden.add(hiddenKey(band, spur));
    else hidden.delete(hiddenKey(band, spur));
    entry.classList.toggle("off", hide);
    for (const drawn of svg.querySelectorAll("[data-family], [data-label]")) {
      const drawnKey = drawn.dataset.family || drawn.dataset.label;
      if (drawnKey === key && drawn.dataset.band === bandName) drawn.style.display = hide ? "none" : "";
    }
    if (sliceAt !== null) listSlice();
  }

  for (const entry of svg.querySelectorAll(".legend-entry")) {
    entry.addEventListener("click", () => toggle(entry));
  }
  svg.addEventListener("mousemove", showTooltip);
  svg.addEventListener("mouseleave", hideTooltip);
  svg.addEventListener("click", click);
  if (sliceAt !== null) moveSlice(sliceAt, null);
})();
