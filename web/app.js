// The editor application; its modules live under app/.
import { init } from "./app/views/shell.js";

// Resolves when start-up is done.
export const ready = init();
