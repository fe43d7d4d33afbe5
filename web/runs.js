// The history page: the run log in a table (filters, paging), a run's profiles plotted as the
// live page plots recordings, and the power after each run of a unit over time.
"use strict";

const PAGE = 25;
const state = { offset: 0, total: 0, query: {} };
const page = { runs: [], shownRun: null, trendPoints: 0 };
window.orvmotionRuns = page;

function show(text) {
  const box = document.getElementById("message");
  box.textContent = text;
  box.hidden = !text;
}

async function fetchJson(path) {
  const response = await fetch(path, { cache: "no-store" });
  const document = await response.json();
  if (!response.ok) throw new Error(document.error ? document.error.message : response.statusText);
  return document;
}

function queryString(extra) {
  const params = new URLSearchParams();
  for (const [name, value] of Object.entries({ ...state.query, ...extra })) {
    if (value !== "" && value !== undefined && value !== null) params.set(name, value);
  }
  return params.toString();
}

function cell(row, text) {
  const td = document.createElement("td");
  td.textContent = text;
  row.appendChild(td);
  return td;
}

function power(value) {
  return typeof value === "number" ? value.toFixed(2) : "–";
}

async function loadRuns() {
  try {
    const list = await fetchJson(`api/runs?${queryString({ limit: PAGE, offset: state.offset })}`);
    show("");
    state.total = list.total;
    page.runs = list.runs;
    document.getElementById("records").textContent = list.records;
    const body = document.querySelector("#runs-table tbody");
    body.textContent = "";
    for (const run of list.runs) {
      const row = document.createElement("tr");
      row.id = `run-${run.id}`;
      row.className = "clickable";
      cell(row, run.id);
      cell(row, run.started.replace("T", " ").replace("Z", ""));
      cell(row, run.station);
      cell(row, run.kind);
      cell(row, run.unit);
      cell(row, run.finished ? run.statusName : "unfinished");
      cell(row, power(run.powerBeforeDbm));
      cell(row, power(run.powerAfterDbm));
      cell(row, run.serial || "");
      row.addEventListener("click", () => showRun(run.id));
      body.appendChild(row);
    }
    const last = Math.min(state.offset + list.runs.length, state.total);
    document.getElementById("page-info").textContent =
      state.total ? `${state.offset + 1}–${last} of ${state.total}` : "no runs";
    document.getElementById("newer").disabled = state.offset === 0;
    document.getElementById("older").disabled = last >= state.total;
  } catch (error) {
    show(`the run log cannot be read: ${error.message}`);
  }
}

function fact(list, name, value) {
  const dt = document.createElement("dt");
  dt.textContent = name;
  const dd = document.createElement("dd");
  dd.textContent = value;
  list.append(dt, dd);
}

// The scanned position across, the signal (dBm, else the first voltage) up.
function axesOf(profile) {
  const names = profile.columnNames;
  const x = profile.kind.startsWith("PeakSearchY") ? 1 : profile.kind === "PeakSearchZ" ? 2 : 0;
  let y = names.findIndex((name) => name.endsWith("_dBm"));
  if (y < 0) y = names.findIndex((name) => name.endsWith("_V"));
  return [names[x], names[y < 0 ? 1 : y]];
}

// As the live page plots a recording: the field search as a map, a peak scan as power
// against its axis, any other kind as its signal against its first column.
function plotProfile(box, profile) {
  const names = profile.columnNames;
  const rows = profile.columns[names[0]].map((_, i) => [0, i + 1, ...names.map((n) => profile.columns[n][i])]);
  if (profile.kind === "FieldSearch") {
    drawFieldSearch(box, rows);
    return;
  }
  const [x, y] = axesOf(profile);
  if (profile.kind.startsWith("PeakSearch")) {
    drawPeakScan(box, rows, 2 + names.indexOf(x), x.replace("_um", ""));
    return;
  }
  new uPlot({
    width: Math.min(chartWidth(box), 640), height: 260,
    series: [{ label: x }, { label: y, stroke: PALETTE[0], width: 2 }],
    scales: { x: { time: false } },
    axes: [{ label: x }, { label: y }],
    legend: { show: false },
  }, [profile.columns[x], profile.columns[y]], box);
}

async function showRun(id) {
  try {
    const run = await fetchJson(`api/runs/${id}`);
    page.shownRun = run;
    document.getElementById("run-card").hidden = false;
    document.getElementById("run-title").textContent = `Run ${run.id}: ${run.kind} on unit ${run.unit}`;
    const facts = document.getElementById("run-facts");
    facts.textContent = "";
    fact(facts, "station", `${run.station} (controller ${run.netId}, ${run.controllerVersion})`);
    fact(facts, "started", run.started);
    fact(facts, "ended", run.finished ? `${run.ended} (${run.seconds.toFixed(1)} s)` : "unfinished");
    fact(facts, "status", run.finished ? `${run.statusName} (${run.status}), phase ${run.phaseName}` : "–");
    fact(facts, "power", `${power(run.powerBeforeDbm)} → ${power(run.powerAfterDbm)} dBm`);
    fact(facts, "positions", run.positions.map((p) => `axis ${p.axis} ${p.position.toFixed(4)} ${p.unit}`).join(", ") || "–");
    fact(facts, "tags", Object.entries(run.tags).map(([k, v]) => `${k}=${v}`).join(", ") || "–");
    fact(facts, "parameters", run.parameters.map((p) => `${p.name}=${p.value}${p.unit ? " " + p.unit : ""}`).join(", "));
    const holder = document.getElementById("run-profiles");
    holder.textContent = "";
    for (const profile of run.profiles) {
      const box = document.createElement("div");
      box.className = "profile";
      box.id = `profile-${profile.kind}`;
      box.dataset.points = profile.points;
      const title = document.createElement("h3");
      title.textContent = `${profile.kind} (${profile.points} points)`;
      box.appendChild(title);
      holder.appendChild(box);
      plotProfile(box, profile);
    }
    await showTrend(run.unit, run.kind);
  } catch (error) {
    show(`run ${id}: ${error.message}`);
  }
}

async function showTrend(unit, kind) {
  const trend = await fetchJson(`api/trend?${new URLSearchParams({ unit, kind })}`);
  page.trendPoints = trend.points.length;
  const card = document.getElementById("trend-card");
  card.hidden = false;
  document.getElementById("trend-title").textContent =
    `Power after each ${kind} run of unit ${unit} (${trend.points.length} runs): drift shows here`;
  const chart = document.getElementById("trend-chart");
  chart.textContent = "";
  const times = trend.points.map((point) => Date.parse(point.started) / 1000);
  new uPlot({
    width: chartWidth(chart), height: 220,
    series: [{ label: "started" }, { label: "power after (dBm)", stroke: PALETTE[1], width: 2,
                                     points: { show: true, size: 6 } }],
    axes: [{}, { label: "dBm" }],
  }, [times, trend.points.map((point) => point.powerDbm)], chart);
}

document.getElementById("filters").addEventListener("submit", (event) => {
  event.preventDefault();
  state.query = Object.fromEntries(new FormData(event.target).entries());
  state.offset = 0;
  loadRuns();
});
document.getElementById("newer").addEventListener("click", () => {
  state.offset = Math.max(0, state.offset - PAGE);
  loadRuns();
});
document.getElementById("older").addEventListener("click", () => {
  state.offset += PAGE;
  loadRuns();
});
loadRuns();
