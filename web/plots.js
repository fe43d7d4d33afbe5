// Charts of the page: the live power chart and the plots of a finished run's recordings.
"use strict";

const PALETTE = ["#1f5fbf", "#c62828", "#1a7f37", "#8e44ad", "#b35c00", "#00838f", "#5d4037", "#37474f"];

// The width the chart may take: its card's, whatever the chart itself is now.
function chartWidth(element) {
  const card = element.closest(".card") || element.parentElement;
  const style = getComputedStyle(card);
  const inner = card.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  return Math.max(240, Math.floor(inner || 600));
}

// The last 60 s of every power channel; `push` adds one frame's readings.
class PowerChart {
  constructor(element) {
    this.element = element;
    this.plot = null;
    this.times = [];
    this.series = [];
    this.windowSeconds = 60;
    new ResizeObserver(() => this.resize()).observe(element.closest(".card") || element);
  }

  reset(channels) {
    this.times = [];
    this.series = Array.from({ length: channels }, () => []);
    if (this.plot) this.plot.destroy();
    this.element.textContent = "";
    if (channels === 0) {
      this.plot = null;
      this.element.textContent = "No power-meter channel.";
      return;
    }
    const series = [{ label: "time (s, 0 = now)" }];
    for (let c = 0; c < channels; c++) {
      series.push({ label: `channel ${c + 1} (dBm)`, stroke: PALETTE[c % PALETTE.length], width: 2,
                    spanGaps: false });
    }
    this.plot = new uPlot({
      width: chartWidth(this.element), height: 240, series,
      scales: { x: { time: false, range: [-this.windowSeconds, 0] } },
      axes: [{ label: "s (0 = now)" }, { label: "dBm" }],
      legend: { live: false },
    }, this.data(), this.element);
  }

  // The readings against the seconds before the newest one, so the axis reads -60 to 0
  // whenever the server started.
  data() {
    const newest = this.times.length ? this.times[this.times.length - 1] : 0;
    return [this.times.map((time) => time - newest), ...this.series];
  }

  // history: {t: [...], power: [[...], ...]} from the server.
  load(history) {
    this.reset(history.power.length);
    this.times.push(...history.t);
    history.power.forEach((values, c) => this.series[c].push(...values));
    this.redraw();
  }

  push(time, powers) {
    if (!this.plot || powers.length !== this.series.length) this.reset(powers.length);
    if (!this.plot) return;
    this.times.push(time);
    powers.forEach((value, c) => this.series[c].push(value));
    while (this.times.length && this.times[0] < time - this.windowSeconds) {
      this.times.shift();
      this.series.forEach((values) => values.shift());
    }
  }

  redraw() {
    if (this.plot) this.plot.setData(this.data());
  }

  resize() {
    if (this.plot) this.plot.setSize({ width: chartWidth(this.element), height: 240 });
  }
}

// A peak scan: power (column 4) against the scanned position.
function drawPeakScan(element, rows, positionColumn, label) {
  const pairs = rows.map((row) => [row[positionColumn], row[5]]).sort((a, b) => a[0] - b[0]);
  const plot = new uPlot({
    width: Math.min(chartWidth(element), 640), height: 260,
    scales: { x: { time: false } },
    series: [{ label: `${label} (µm)` },
             { label: "power (dBm)", stroke: PALETTE[0], width: 2,
               points: { show: true, size: 5, fill: PALETTE[0] } }],
    axes: [{ label: `${label} µm` }, { label: "dBm" }],
    legend: { show: false },
  }, [pairs.map((p) => p[0]), pairs.map((p) => p[1])], element);
  return plot;
}

// The field search: every point at its X/Y position, coloured by its power.
function drawFieldSearch(element, rows) {
  const canvas = document.createElement("canvas");
  const size = 520, margin = 48;
  const ratio = window.devicePixelRatio || 1;
  canvas.width = size * ratio;
  canvas.height = size * ratio;
  canvas.style.aspectRatio = "1";
  element.appendChild(canvas);
  const g = canvas.getContext("2d");
  g.scale(ratio, ratio);
  const xs = rows.map((r) => r[2]), ys = rows.map((r) => r[3]), ps = rows.map((r) => r[5]);
  const range = (values) => {
    let lo = Math.min(...values), hi = Math.max(...values);
    if (!(hi > lo)) { lo -= 1; hi += 1; }
    return [lo, hi];
  };
  const [x0, x1] = range(xs), [y0, y1] = range(ys), [p0, p1] = range(ps);
  const inner = size - 2 * margin;
  const px = (x) => margin + (x - x0) / (x1 - x0) * inner;
  const py = (y) => size - margin - (y - y0) / (y1 - y0) * inner;
  const colour = (p) => {
    const t = (p - p0) / (p1 - p0);
    return `hsl(${Math.round(240 - 240 * t)}, 85%, ${Math.round(35 + 20 * t)}%)`;
  };
  g.fillStyle = "#fff";
  g.fillRect(0, 0, size, size);
  g.strokeStyle = "#99a3ad";
  g.strokeRect(margin, margin, inner, inner);
  g.fillStyle = "#1d2733";
  g.font = "12px system-ui, sans-serif";
  g.textAlign = "center";
  for (let i = 0; i <= 4; i++) {
    const x = x0 + (x1 - x0) * i / 4, y = y0 + (y1 - y0) * i / 4;
    g.fillText(x.toPrecision(4), px(x), size - margin + 16);
    g.save();
    g.translate(margin - 8, py(y));
    g.rotate(-Math.PI / 2);
    g.fillText(y.toPrecision(4), 0, 0);
    g.restore();
  }
  g.fillText("X µm", size / 2, size - 10);
  g.save();
  g.translate(14, size / 2);
  g.rotate(-Math.PI / 2);
  g.fillText("Y µm", 0, 0);
  g.restore();
  g.fillText(`power ${p0.toFixed(2)} … ${p1.toFixed(2)} dBm`, size / 2, 18);
  const radius = Math.max(2.5, Math.min(8, inner / Math.sqrt(rows.length + 1) / 2));
  rows.forEach((row, i) => {
    g.fillStyle = colour(ps[i]);
    g.beginPath();
    g.arc(px(xs[i]), py(ys[i]), radius, 0, 2 * Math.PI);
    g.fill();
  });
  return canvas;
}
