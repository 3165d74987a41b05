// The open list as texts to compare: each satellite with its transponders, and each channel's tuning.
export function listContents(page) {
  return page.evaluate(async () => {
    const { state } = await import("/app/workspace/state.js");
    const tuning = (tp) => `${tp.getAttribute("freq")}${tp.getAttribute("polar")}${tp.getAttribute("symbolrate")}`;
    return {
      satellites: state.satellites.map((sat) => `${sat.name}@${sat.angle}:${sat.tps.map(tuning).join(",")}`),
      channels: [...state.tv, ...state.radio].map((m) => `${m.name}|${m.angle}|${m.freq}|${m.polar}|${m.sr}|${m.sid}`),
    };
  });
}
