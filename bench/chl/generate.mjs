// A generated CHL/BIN list: 16 bytes of binary header, then JSON records separated by a zero byte and a line feed.
const HEADER = Buffer.from([0x4f, 0x52, 0x56, 0x01, 0, 0, 0, 2, 0x10, 0x20, 0x7f, 0x03, 0, 0, 0, 0]);

export function generateChlList(channels, { satellites = 40, transponders = 3000, groups = 32 } = {}) {
  const radio = Math.floor(channels / 10);
  const records = [{ Type: "index", Ver: 2, Sat: satellites, TP: transponders, FAV: groups, ChTV: channels - radio, CHRadio: radio }];
  for (let s = 0; s < satellites; s++) {
    records.push({ Type: "sat", Index: s, Name: `Satellite ${s}`, Angle: (s * 73) % 3600, Band: s % 5 ? "KU" : "C" });
  }
  for (let t = 0; t < transponders; t++) {
    records.push({
      Type: "tp", Index: t, SatIndex: t % satellites, Freq: 10700 + (t % 1500), SR: 22000 + (t % 7) * 1000,
      Pol: t % 2 ? "V" : "H", FEC: "3/4", msIsid: 0, msTp: 0, plsNumber: 0,
    });
  }
  const chs = [];
  const tv = [];
  const rad = [];
  for (let i = 0; i < channels; i++) {
    const isRadio = i >= channels - radio;
    const tpIndex = i % transponders;
    const sid = 1000 + i;
    chs.push({
      Type: "ch", Index: i, Name: `${isRadio ? "Radio" : "Channel"} ${i}${i % 9 ? "" : " HD"}`, TPIndex: tpIndex, SID: sid,
      Lock: 0, Hide: 0, Skip: 0, CA: i % 4 ? 0 : 1, PmtPID: 100 + (i % 900), PcrPID: 200, VideoPID: isRadio ? 0 : 200, TTXPID: 0,
      t2miPayloadPid: 0, t2miPlpId: 0, VideoType: isRadio ? "" : i % 7 ? "H264" : "HEVC", Provider: `Provider ${i % 50}`,
      Audio: [{ PID: 300, Type: "MPEG", Lang: "eng" }, { PID: 301, Type: "AC3", Lang: "ara" }], Sub: [], TVType: isRadio ? "Radio" : "TV",
    });
    if (i % 10 === 0) (isRadio ? rad : tv).push(`${tpIndex}-${sid}`);
  }
  for (let g = 0; g < groups; g++) {
    records.push({
      Type: "fav", Index: g, Name: `Group ${g + 1}`,
      TVChs: tv.filter((_, i) => i % groups === g), RadioChs: rad.filter((_, i) => i % groups === g),
    });
  }
  records.push(...chs);
  return Buffer.concat([HEADER, Buffer.from(records.map((r) => JSON.stringify(r)).join("\u0000\n"))]);
}
