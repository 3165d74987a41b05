// The page speaks English or Arabic: every text it shows goes through L.

let language = "en";

export const currentLanguage = () => language;

// The text of the page's current language.
export function L(english, arabic) {
  return language === "ar" ? arabic : english;
}

// A message given as a text, or as a function that gives it in the current language (so that it can be
// said again when the language changes).
export const said = (message) => (typeof message === "function" ? message() : message);

// Anything but "ar" is English.
export function setLanguage(lang) {
  language = lang === "ar" ? "ar" : "en";
  return language;
}

// The English noun for a count: `one` for 1, `many` for any other number.
export function plural(n, one, many) {
  return n === 1 ? one : many;
}
