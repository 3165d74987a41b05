// What the commands may do to the page: the views provide these when the page starts, so no command
// knows a page element. Until then they do nothing (commands also run in tests without a page).
const port = {
  // A message for the lines below is a text, or a function that gives it in the page's current language,
  // said again when the language changes.
  // Long work about to start: the status line says what, and when `long` the page shows it before the work;
  // `step` ({at, of}) places it among the known steps of a longer task.
  progress: async (message, long, step) => {},
  // A message that goes away by itself, shown for `ms` milliseconds.
  notify(message, ms) {},
  // The status line; tone "ok", "busy", "idle" (cancelled) or "error".
  status(message, tone) {},
  // The line that says how far the lists were checked.
  validation(message) {},
  // A yes/no question; resolves true for yes.
  confirm: async (title, text, options) => false,
  // A question with two ways on and a cancel ({okLabel, altLabel, cancelLabel}); resolves "ok", "alt" or "cancel".
  choose: async (title, text, options) => "cancel",
  // The start-position prompt ({title, text, value, count, min, max, total}); resolves the position or null.
  askPosition: async (options) => null,
  // A name typed by the user ({title, value}); resolves the text or null when cancelled.
  askText: async (options) => null,
  // What a save will change against the file on disk ({name, result} of a comparison); resolves true to save.
  reviewSave: async (review) => true,
  // Shows a view by name.
  navigate(view) {},
  // Where the next drawing of a list starts after a move: "channel" (in receiver order) or "fav", and the
  // 1-based position of the first moved row; said before the edit, so that the list is drawn once.
  showPosition(list, position) {},
  // An update check started (true) or ended (false).
  updateChecking(running) {},
  // Offers a newer version (the host's check answer).
  offerUpdate(answer) {},
};

export const page = port;

export function providePort(implementation) {
  Object.assign(port, implementation);
}
