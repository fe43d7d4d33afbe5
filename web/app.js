// The live page of `orvmotion serve`: one event stream of controller frames, controls as
// POST requests, and the recordings of a run plotted when it ends.
"use strict";

const $ = (id) => document.getElementById(id);
const page = {
  info: null,
  frame: null,
  token: "",
  lastFrameAt: 0,
  running: {},        // "align/1" -> start time (ms) while running
  recordings: {},     // kind -> {unit, points} of the recordings shown (read by the tests)
  powerChart: null,
  source: null,
  retryMs: 1000,
};
window.orvmotionPage = page;

// ---- token: given once as #token=..., kept for this tab only --------------------------------
function takeToken() {
  const match = location.hash.match(/token=([^&]+)/);
  if (match) {
    sessionStorage.setItem("orvmotion-token", decodeURIComponent(match[1]));
    history.replaceState(null, "", location.pathname + location.search);
  }
  page.token = sessionStorage.getItem("orvmotion-token") || "";
  $("token-input").value = page.token;
  $("token-input").addEventListener("change", (event) => {
    page.token = event.target.value.trim();
    sessionStorage.setItem("orvmotion-token", page.token);
  });
}

// ---- messages ---------------------------------------------------------------------------------
function say(text, isError) {
  const box = $("message");
  box.hidden = false;
  box.textContent = text;
  box.classList.toggle("error", !!isError);
}

async function control(action, body) {
  const headers = { "Content-Type": "application/json" };
  if (page.token) headers["X-Orvmotion-Token"] = page.token;
  try {
    const response = await fetch(`api/control/${action}`, {
      method: "POST", headers, body: JSON.stringify(body || {}), cache: "no-store",
    });
    const answer = await response.json().catch(() => ({}));
    if (!response.ok) {
      const error = answer.error || { name: `HTTP ${response.status}`, message: "" };
      say(`${error.name}: ${error.message}`, true);
      return null;
    }
    say(answer.message || answer.result || "done", false);
    return answer;
  } catch (error) {
    say(`The server does not answer: ${error.message}`, true);
    return null;
  }
}

// ---- formatting -------------------------------------------------------------------------------
const fixed = (value, digits = 3) =>
  typeof value === "number" && isFinite(value) ? value.toFixed(digits) : "–";
// A position in its axis's unit ("12.5000 µm", "-1.2500 deg").
const withUnit = (value, unit) => {
  const text = fixed(value, 4);
  return text === "–" || !unit ? text : `${text} ${unit}`;
};
function cell(row, text, className) {
  const td = document.createElement("td");
  td.textContent = text;
  if (className) td.className = className;
  row.appendChild(td);
  return td;
}
function button(text, onClick, className) {
  const b = document.createElement("button");
  b.type = "button";
  b.textContent = text;
  b.className = "small" + (className ? " " + className : "");
  b.addEventListener("click", onClick);
  return b;
}
function limitsOf(axis) {
  const names = [["cwLimit", "cw"], ["ccwLimit", "ccw"], ["cwTorqueLimit", "cw torque"],
                 ["ccwTorqueLimit", "ccw torque"]];
  const on = names.filter(([key]) => axis[key]).map(([, name]) => name);
  return on.length ? on.join(", ") : "–";
}

// ---- rendering of one frame -------------------------------------------------------------------
function renderLink(frame) {
  const link = frame.link, controller = frame.controller;
  $("link-address").textContent = `${link.netId} via ${link.route}`;
  $("controller-version").textContent = controller.version || "not seen yet";
  $("link-state").textContent = link.connected ? "connected" : "not connected";
  $("system-error").textContent =
    link.systemError + (link.lastAdsError ? ` (last ADS result ${link.lastAdsError})` : "");
  const r = controller.reported;
  $("controller-counts").textContent = controller.version
    ? `${r.axes} axes, ${r.alignmentUnits} alignment, ${r.angleAdjustmentUnits} angle-adjustment, ` +
      `${r.profileUnits} profile units, ${r.powerMeterChannels} power channels, ` +
      `DI ${r.digitalInputs}, DO ${r.digitalOutputs}, AI ${r.analogInputs}, AO ${r.analogOutputs}`
    : "–";
  const pill = $("link-pill");
  pill.textContent = link.connected ? `controller ${controller.version}` : "controller lost";
  pill.className = "pill " + (link.connected ? "on" : "off");
  $("banner-link").hidden = link.connected || !controller.version;
  document.querySelector("main").classList.toggle("stale", !link.connected);
  $("banner-emergency").hidden = !frame.emergency;
}

// Rows are built once per axis and then only updated, so buttons stay under the pointer.
function axisRow(number) {
  const row = document.createElement("tr");
  row.id = `axis-${number}`;
  const cells = {};
  for (const name of ["number", "position", "target", "state", "servo", "limits", "origin", "actions"]) {
    cells[name] = cell(row, "", name === "position" || name === "target" ? "num " + name : name);
  }
  cells.number.textContent = String(number);
  cells.actions.classList.add("control");
  const servo = button("Servo on", () => {
    const axis = page.frame.axes[number - 1];
    control("servo", { axis: number, on: !axis.servo });
  });
  servo.classList.add("servo-toggle");
  cells.actions.append(servo, button("Home", () => control("home", { axis: number })),
                       button("Stop", () => control("stop", { axis: number })));
  const reset = button("Reset", () => control("reset", { axis: number }));
  cells.actions.appendChild(reset);
  row.parts = { ...cells, servoButton: servo, reset };
  return row;
}

function renderAxes(frame) {
  const body = document.querySelector("#axes tbody");
  const axes = frame.axes || [];
  if (body.children.length !== axes.length) {
    body.textContent = "";
    const select = $("move-axis");
    select.textContent = "";
    axes.forEach((_, i) => {
      const option = document.createElement("option");
      option.value = option.textContent = String(i + 1);
      select.appendChild(option);
      body.appendChild(axisRow(i + 1));
    });
  }
  axes.forEach((axis, i) => {
    const parts = body.children[i].parts;
    if (axis.error) {
      parts.state.textContent = axis.error;
      return;
    }
    parts.position.textContent = withUnit(axis.position, axis.unit);
    parts.position.dataset.value = axis.position;
    parts.target.textContent = withUnit(page.targets[i + 1], axis.unit);
    parts.state.textContent = axis.status + (axis.errorCode !== "NoError" ? ` (${axis.errorCode})` : "");
    parts.state.className = "state " + (axis.alarm ? "state-alarm" : axis.moving ? "state-moving" : "");
    parts.servo.textContent = axis.servo ? "on" : "off";
    parts.limits.textContent = limitsOf(axis);
    parts.origin.textContent = axis.originReturned ? "returned" : axis.originSignal ? "signal" : "–";
    parts.servoButton.textContent = axis.servo ? "Servo off" : "Servo on";
    parts.servoButton.classList.toggle("on", axis.servo);
    parts.reset.hidden = !(axis.alarm || axis.errorCode !== "NoError");
  });
  showMoveUnit();
}

// The move form speaks the unit of the axis it moves.
function showMoveUnit() {
  const axis = page.frame && page.frame.axes && page.frame.axes[Number($("move-axis").value) - 1];
  $("move-unit").textContent = (axis && axis.unit) || "";
}

function channelPowers(frame) {
  return (frame.power || []).map((channel) => (typeof channel.power === "number" ? channel.power : null));
}

function renderPower(frame) {
  const chips = $("power-values");
  chips.textContent = "";
  (frame.power || []).forEach((channel, i) => {
    const chip = document.createElement("span");
    chip.className = "chip";
    chip.textContent = channel.error ? `ch ${i + 1}: ${channel.error}` : `ch ${i + 1}: ${fixed(channel.power, 2)} dBm`;
    chips.appendChild(chip);
  });
  (frame.analogInputs || []).forEach((value, i) => {
    const chip = document.createElement("span");
    chip.className = "chip";
    chip.textContent = `AI ${i + 1}: ${fixed(value, 3)} V`;
    chips.appendChild(chip);
  });
  page.powerChart.push(frame.time, channelPowers(frame));
}

// Rows of every unit that can run; starts and ends noticed here fetch the recordings.
function renderRuns(frame) {
  const body = document.querySelector("#runs tbody");
  body.textContent = "";
  const families = [["align", "alignment", frame.alignment], ["angle-adjust", "angle adjustment", frame.angleAdjustment],
                    ["profile-scan", "profile", frame.profile]];
  const now = Date.now();
  for (const [run, title, units] of families) {
    (units || []).forEach((unit, i) => {
      const number = i + 1, key = `${run}/${number}`;
      const row = document.createElement("tr");
      row.id = `run-${run}-${number}`;
      cell(row, `${title} ${number}`);
      if (unit.error) {
        cell(row, unit.error).colSpan = 4;
        body.appendChild(row);
        return;
      }
      cell(row, unit.statusName, unit.running ? "state-moving" : "");
      cell(row, unit.phase === undefined ? "–" : `phase ${unit.phaseName || unit.phase}`);
      // While a unit runs its error code is BusyError, which only says that it runs.
      cell(row, unit.running ? "–" : unit.errorCode || (unit.errorAxis ? `axis ${unit.errorAxis}` : "–"));
      let progress = "–";
      if (unit.running) {
        if (!(key in page.running)) page.running[key] = now;
        progress = `running ${((now - page.running[key]) / 1000).toFixed(1)} s`;
        if (typeof unit.power1 === "number") progress += `, power ${unit.power1.toFixed(2)} dBm`;
      } else if (key in page.running) {
        delete page.running[key];
        runEnded(run, number);
      }
      cell(row, progress);
      body.appendChild(row);
    });
  }
}

// Built again only when the port counts change; values are updated in place.
function renderIo(frame) {
  if (!frame.io) return;
  const box = $("io");
  const io = frame.io;
  const shape = [io.digitalInputs, io.digitalOutputs, io.analogOutputs].map((l) => (l || []).length).join("/");
  if (box.dataset.shape !== shape) {
    box.dataset.shape = shape;
    box.textContent = "";
    const group = (title, items, make) => {
      if (!items || !items.length) return;
      const line = document.createElement("div");
      line.className = "row";
      const label = document.createElement("strong");
      label.textContent = title;
      line.appendChild(label);
      items.forEach((_, i) => line.appendChild(make(i + 1)));
      box.appendChild(line);
    };
    const led = (id, port) => {
      const span = document.createElement("span");
      span.innerHTML = `<span class="led" id="${id}"></span> ${port}`;
      return span;
    };
    group("DI", io.digitalInputs, (port) => led(`di-${port}`, port));
    group("DO", io.digitalOutputs, (port) => {
      if (page.readOnly) return led(`do-${port}`, port);
      const b = button(`${port}`, () => {
        const on = page.frame.io && page.frame.io.digitalOutputs[port - 1] === true;
        control("io", { kind: "do", port, value: !on });
      });
      b.id = `do-${port}`;
      return b;
    });
    group("AO", io.analogOutputs, (port) => {
      const span = document.createElement("span");
      const value = document.createElement("span");
      value.id = `ao-${port}`;
      span.append(`${port}: `, value, " V ");
      if (!page.readOnly) {
        span.appendChild(button("set", () => {
          const text = prompt(`Analog output ${port} (V)`, value.textContent);
          if (text === null) return;
          const number = Number(text);
          if (!isFinite(number) || text.trim() === "") return say(`'${text}' is not a number`, true);
          control("io", { kind: "ao", port, value: number });
        }));
      }
      return span;
    });
    if (!box.children.length) box.textContent = "No I/O ports.";
  }
  (io.digitalInputs || []).forEach((on, i) => $(`di-${i + 1}`).classList.toggle("on", on === true));
  (io.digitalOutputs || []).forEach((on, i) => {
    const element = $(`do-${i + 1}`);
    element.classList.toggle("on", on === true);
    if (element.tagName === "BUTTON") element.textContent = `${i + 1}: ${on === true ? "on" : "off"}`;
  });
  (io.analogOutputs || []).forEach((value, i) => { $(`ao-${i + 1}`).textContent = fixed(value, 3); });
}

function render(frame) {
  page.frame = frame;
  page.lastFrameAt = Date.now();
  $("banner-server").hidden = true;
  if (frame.axes) {
    frame.axes.forEach((axis, i) => {
      if (axis && typeof axis.target === "number") page.targets[i + 1] = axis.target;
    });
  }
  renderLink(frame);
  renderAxes(frame);
  renderPower(frame);
  renderRuns(frame);
  renderIo(frame);
  document.body.dataset.sequence = frame.sequence;
}

// ---- the event stream, reconnected by hand when the browser gives up -------------------------
function connect() {
  if (page.source) page.source.close();
  const source = new EventSource("api/events");
  page.source = source;
  source.onopen = () => { page.retryMs = 1000; };
  source.onmessage = (event) => {
    try { render(JSON.parse(event.data)); } catch (error) { console.error(error); }
  };
  source.onerror = () => {
    if (source.readyState === EventSource.CLOSED) {
      $("banner-server").hidden = false;
      setTimeout(start, page.retryMs);
      page.retryMs = Math.min(page.retryMs * 2, 8000);
    }
  };
}

// The stream stays quiet when the server is gone without closing it: notice that too.
setInterval(() => {
  if (page.lastFrameAt && Date.now() - page.lastFrameAt > 3000) {
    $("banner-server").hidden = false;
    if (Date.now() - page.lastFrameAt > 6000) {
      page.lastFrameAt = Date.now() - 3000;
      start();
    }
  }
}, 1000);

setInterval(() => page.powerChart && page.powerChart.redraw(), 250);

// ---- run forms --------------------------------------------------------------------------------
function runKey(form) { return form.mode ? `align:${form.mode}` : form.run; }

function buildRunForms() {
  const select = $("run-select");
  select.textContent = "";
  page.info.runs.forEach((form) => {
    const option = document.createElement("option");
    option.value = runKey(form);
    option.textContent = form.title;
    select.appendChild(option);
  });
  select.onchange = showRunFields;
  showRunFields();
}

function currentRun() {
  return page.info.runs.find((form) => runKey(form) === $("run-select").value);
}

function showRunFields() {
  const form = currentRun();
  const box = $("run-fields");
  box.textContent = "";
  form.fields.forEach((field) => {
    const label = document.createElement("label");
    label.textContent = field.key + (field.unit ? ` (${field.unit})` : "");
    const input = document.createElement("input");
    input.name = field.key;
    input.dataset.type = field.type;
    if (field.type === "bool") {
      input.type = "checkbox";
      input.checked = field.default === true;
    } else {
      input.type = "number";
      input.step = field.type === "integer" ? "1" : "any";
      input.value = field.default;
    }
    input.title = field.rule ? `${field.key}: ${field.rule}` : field.key;
    label.appendChild(input);
    box.appendChild(label);
  });
}

// Only the keys that differ from the defaults are sent; the server checks every value.
function runParameters() {
  const form = currentRun();
  const params = {};
  for (const field of form.fields) {
    const input = $("run-fields").querySelector(`[name="${field.key}"]`);
    if (field.type === "bool") {
      if (input.checked !== field.default) params[field.key] = input.checked;
      continue;
    }
    const text = input.value.trim();
    const number = Number(text);
    if (text === "" || !isFinite(number)) throw new Error(`'${field.key}' must be a finite number`);
    if (field.type === "integer" && !Number.isInteger(number)) throw new Error(`'${field.key}' must be an integer`);
    if (number !== field.default) params[field.key] = number;
  }
  return params;
}

function runUnit() {
  const unit = Number($("run-unit").value);
  if (!Number.isInteger(unit) || unit < 1) throw new Error("the unit must be a whole number from 1");
  return unit;
}

$("run-form").addEventListener("submit", (event) => {
  event.preventDefault();
  const form = currentRun();
  try {
    const body = { unit: runUnit(), params: runParameters() };
    if (form.mode) body.mode = form.mode;
    control(`${form.run}/start`, body);
  } catch (error) {
    say(error.message, true);
  }
});

$("run-stop").addEventListener("click", () => {
  const form = currentRun();
  try { control(`${form.run}/stop`, { unit: runUnit() }); } catch (error) { say(error.message, true); }
});

$("move-axis").addEventListener("change", showMoveUnit);

$("move-form").addEventListener("submit", (event) => {
  event.preventDefault();
  const position = Number($("move-position").value);
  if ($("move-position").value.trim() === "" || !isFinite(position)) return say("the position must be a number", true);
  control("move", { axis: Number($("move-axis").value), position, relative: $("move-relative").checked });
});

$("stop-all").addEventListener("click", () => control("stop-all", {}));

// ---- recordings -------------------------------------------------------------------------------
const PEAK_COLUMN = { PeakSearchX: [2, "X"], PeakSearchY: [3, "Y"], PeakSearchZ: [4, "Z"],
                      PeakSearchXCh2: [2, "X"], PeakSearchYCh2: [3, "Y"],
                      AngleAdjustmentZ: [4, "Z"], AngleAdjustmentTx: [2, "Tx"], AngleAdjustmentTy: [3, "Ty"],
                      Profile: [2, "axis 1"] };

function runEnded(run, unit) {
  const kinds = page.info.recordings.filter((kind) => kind.run === run).map((kind) => kind.name);
  showRecordings(kinds, unit, true);
}

async function showRecordings(kinds, unit, skipEmpty) {
  const box = $("recordings");
  box.textContent = "";
  for (const kind of kinds) {
    let document_;
    try {
      const response = await fetch(`api/recording?kind=${encodeURIComponent(kind)}&unit=${unit}&format=json`,
                                    { cache: "no-store" });
      document_ = await response.json();
      if (!response.ok) {
        say(`${kind}: ${document_.error ? document_.error.name + ": " + document_.error.message : response.status}`, true);
        continue;
      }
    } catch (error) {
      say(`${kind}: ${error.message}`, true);
      continue;
    }
    if (skipEmpty && document_.points === 0) continue;
    page.recordings[kind] = { unit, points: document_.points };
    box.appendChild(recordingBlock(kind, unit, document_));
  }
  if (!box.children.length) box.textContent = "No recorded points.";
}

function recordingBlock(kind, unit, recording) {
  const block = document.createElement("div");
  block.className = "recording";
  block.id = `recording-${kind}`;
  block.dataset.points = recording.points;
  const title = document.createElement("h3");
  title.textContent = `${kind}, unit ${unit}: ${recording.points} points`;
  block.appendChild(title);
  const links = document.createElement("div");
  links.className = "row";
  for (const format of ["csv", "json"]) {
    const a = document.createElement("a");
    a.href = `api/recording?kind=${kind}&unit=${unit}&format=${format}&download=1`;
    a.textContent = `download ${format.toUpperCase()}`;
    links.appendChild(a);
  }
  block.appendChild(links);
  const plot = document.createElement("div");
  block.appendChild(plot);
  if (recording.points > 0) {
    // Drawn once the block is in the page, so the plot knows its width.
    requestAnimationFrame(() => {
      if (kind === "FieldSearch") drawFieldSearch(plot, recording.rows);
      else drawPeakScan(plot, recording.rows, ...(PEAK_COLUMN[kind] || [2, "column 1"]));
    });
  }
  return block;
}

$("recording-form").addEventListener("submit", (event) => {
  event.preventDefault();
  const unit = Number($("recording-unit").value);
  if (!Number.isInteger(unit) || unit < 1) return say("the unit must be a whole number from 1", true);
  showRecordings([$("recording-kind").value], unit, false);
});

// ---- start ------------------------------------------------------------------------------------
async function start() {
  try {
    const response = await fetch("api/info", { cache: "no-store" });
    page.info = await response.json();
  } catch (error) {
    $("banner-server").hidden = false;
    setTimeout(start, page.retryMs);
    page.retryMs = Math.min(page.retryMs * 2, 8000);
    return;
  }
  page.readOnly = page.info.readOnly;
  document.body.classList.toggle("read-only", page.readOnly);
  $("stop-all").hidden = page.readOnly;
  $("token-box").hidden = !page.info.tokenRequired || page.readOnly;
  $("server-version").textContent = `serve ${page.info.version}`;
  buildRunForms();
  const kinds = $("recording-kind");
  kinds.textContent = "";
  page.info.recordings.forEach((kind) => {
    const option = document.createElement("option");
    option.value = option.textContent = kind.name;
    kinds.appendChild(option);
  });
  try {
    const history = await (await fetch("api/history", { cache: "no-store" })).json();
    page.powerChart.load(history);
  } catch (error) {
    console.error(error);
  }
  connect();
}

page.targets = {};
page.powerChart = new PowerChart($("power-chart"));
takeToken();
start();
