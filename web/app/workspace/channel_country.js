// The country a channel belongs to: an explicit attribute, else its name and provider, else its audio language.
// Plain (non-Unicode) expressions: their \b counts only ASCII letters, digits and the low line as word characters.
import { flagInfo } from "./flags.js";

const COUNTRY_RULES = [
  ["EG", /(?:\begypt\b|\bmasr\b|\bmisr\b|\bnile\b|\bdmc\b|\bcbc\b|\bmehwar\b|\bsada el balad\b|مصر|المصرية)/i],
  ["TR", /(?:\bturk(?:ish|iye|sat)?\b|\bsinema\b|\bdizi\b|\btrt\b|\bshow turk\b|تركيا|تركي)/i],
  ["PL", /(?:\bpolsat\b|\btvp\b|\bcanal\+ pol|\bpoland\b|\bpolska\b|بولندا|بولندي)/i],
  ["RS", /(?:\barena sport serb|\bserbia\b|\bsrbija\b|\brts\b|\bprva\b|صربيا)/i],
  ["BA", /(?:\bbosnia\b|\bbih\b|\bfederalna\b|\bobn\b|بوسن)/i],
  ["HR", /(?:\bcroatia\b|\bhrvatsk|\bhrt\b|كروات)/i],
  ["RO", /(?:\bromania\b|\bromân|\bdigi sport\b|\bpro tv\b|رومانيا)/i],
  ["BG", /(?:\bbulgaria\b|\bbnt\b|\bnova bg\b|بلغار)/i],
  ["AL", /(?:\balbania\b|\bdigitalb\b|\bklan\b|\btop channel\b|ألبان)/i],
  ["GR", /(?:\bgreece\b|\bgreek\b|\bert\b|\bcosmote\b|اليونان)/i],
  ["IT", /(?:\bitaly\b|\bitalia\b|\brai\b|\bmediaset\b|\bsky it\b|إيطال)/i],
  ["ES", /(?:\bspain\b|\bespaña\b|\bmovistar\b|\blaliga\b|إسبان)/i],
  ["FR", /(?:\bfrance\b|\bfrançais\b|\bcanal\+ fr\b|\btf1\b|فرنسا|فرنسي)/i],
  ["DE", /(?:\bgermany\b|\bdeutsch\b|\bard\b|\bzdf\b|ألمان)/i],
  ["GB", /(?:\buk\b|\bbritish\b|\bbbc\b|\bitv\b|\bsky uk\b|بريطان)/i],
  ["US", /(?:\busa\b|\bunited states\b|\bhbo\b|\bcnn\b|\bfox\b|أمريك)/i],
  ["PT", /(?:\bportugal\b|\bportuguês\b|\brtp\b|برتغال)/i],
  ["NL", /(?:\bnetherlands\b|\bdutch\b|\bnpo\b|هولند)/i],
  ["HU", /(?:\bhungary\b|\bmagyar\b|\bmtv hu\b|مجر)/i],
  ["CZ", /(?:\bczech\b|\bčt\b|تشيك)/i],
  ["SK", /(?:\bslovak\b|\brtvs\b|سلوفاك)/i],
  ["UA", /(?:\bukraine\b|\bukraina\b|أوكران)/i],
  ["RU", /(?:\brussia\b|\brussian\b|\brossiya\b|روسيا|روسي)/i],
  ["AE", /(?:\buae\b|\bdubai\b|\babu dhabi\b|\bsharjah\b|الإمارات|دبي|أبوظبي)/i],
  ["SA", /(?:\bsaudi\b|\bksa\b|\bmbc\b|السعودية|سعودي)/i],
  ["QA", /(?:\bqatar\b|\bal jazeera\b|قطر|الجزيرة)/i],
  ["KW", /(?:\bkuwait\b|الكويت)/i],
  ["MA", /(?:\bmorocco\b|\bmaroc\b|المغرب)/i],
  ["DZ", /(?:\balgeria\b|\balgerie\b|الجزائر)/i],
  ["TN", /(?:\btunisia\b|تونس)/i],
  ["LB", /(?:\blebanon\b|\blbc\b|\bmtv lebanon\b|لبنان)/i],
  ["JO", /(?:\bjordan\b|الأردن)/i],
  ["IQ", /(?:\biraq\b|العراق)/i],
  ["SY", /(?:\bsyria\b|سوريا)/i],
  ["PS", /(?:\bpalestine\b|فلسطين)/i],
  ["PK", /(?:\bpakistan\b|\bptv\b|باكستان)/i],
  ["IN", /(?:\bindia\b|\bzee\b|\bsony sab\b|الهند)/i],
  ["IR", /(?:\biran\b|\birib\b|إيران)/i],
  ["AZ", /(?:\bazerbaijan\b|\baz tv\b|أذربيجان)/i],
  ["GE", /(?:\bgeorgia\b|\bgeorgian\b|جورجيا)/i],
];

// Most names match no rule: one pass over all of them decides that before the rules are tried in order.
const ANY_RULE = new RegExp(COUNTRY_RULES.map(([, pattern]) => pattern.source).join("|"), "i");

const AUDIO_COUNTRIES = {
  tur: "TR", pol: "PL", srp: "RS", bos: "BA", hrv: "HR", ron: "RO", rum: "RO", bul: "BG", alb: "AL",
  ell: "GR", gre: "GR", ita: "IT", spa: "ES", fra: "FR", fre: "FR", deu: "DE", ger: "DE", por: "PT",
  nld: "NL", dut: "NL", hun: "HU", ces: "CZ", cze: "CZ", slk: "SK", ukr: "UA", rus: "RU", fas: "IR",
  per: "IR", aze: "AZ", kat: "GE", geo: "GE",
};

function countryCode(node) {
  const explicit = (node.getAttribute("country_code") || node.getAttribute("country") || node.getAttribute("orv_country") || "").toUpperCase();
  if (explicit) return explicit.slice(0, 2);
  const text = `${node.getAttribute("name") ?? ""} ${node.getAttribute("provider") ?? ""}`;
  if (ANY_RULE.test(text)) return COUNTRY_RULES.find(([, pattern]) => pattern.test(text))[0];
  const audio = (node.getAttribute("audio_lang") ?? "").toLowerCase().split(/[;, ]/)[0];
  return Object.hasOwn(AUDIO_COUNTRIES, audio) ? AUDIO_COUNTRIES[audio] : "";
}

// A model is made again whenever its element changes, so its country can be kept with it.
const countries = new WeakMap();

// The country info {code, flag, name} of a channel model.
export function channelCountry(model) {
  let info = countries.get(model);
  if (!info) countries.set(model, (info = flagInfo(countryCode(model.node))));
  return info;
}
