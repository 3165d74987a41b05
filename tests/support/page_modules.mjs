// The page's modules under one global of the page, for tests and benchmarks that call them directly, and
// lists loaded the way opening a file loads them: through the workspace's own commands.

const WORKSPACE = [
  "state", "helpers", "events", "selection", "xml", "xml_safe", "formats", "channel_models", "model_updates", "models", "documents",
  "history", "recorded_changes", "xml_check", "raw_store",
  "list_nodes", "transponder_index", "transponder_links", "favorite_masks", "favorite_groups", "favorite_reading",
  "favorite_matching", "favorite_markers", "favorite_normalize", "receiver_pair", "record_lines", "position_numbers", "repair_scope", "arrange_children", "longest_rising", "validation", "repair", "diagnostics",
  "markers", "channel_order", "channel_edits", "natural_order", "favorite_edits", "favorite_order",
  "satellite_edits", "satellite_order", "flags", "channel_country", "tp_feeds", "list_snapshot", "list_compare", "order_like", "saved_copy",
  "picon_names", "picon_matching", "picon_library", "picon_order", "picon_export_names", "picon_geometry",
].map((name) => `/app/workspace/${name}.js`);
const CODECS = ["bytes", "chl", "nsvc", "zip_error", "zip_reader", "zip_writer"].map((name) => `/app/codecs/${name}.js`);
const COMMANDS = ["language", "format_table", "open", "open_xml", "save", "chl_files", "nsvc_files", "preconditions", "new_favorites", "messages", "channel_commands", "favorite_commands", "satellite_commands", "feed_loading", "update_check", "reference_list", "compare", "save_review", "undo_redo", "diagnostics", "new_session", "picon_choices", "picons", "picon_export", "picon_messages", "save_picker"].map((name) => `/app/commands/${name}.js`);
const VIEWS = [
  "navigation", "feedback", "dialogs", "panes", "selects", "fields", "workspace_view", "diagnostics_view",
  "display", "ui_settings", "density", "zoom", "splitters", "flag_pictures", "keyboard_items", "keyboard", "channel_columns", "channel_editor", "channels_view", "favorite_lists", "favorites_view",
  "node_drag", "satellites_view", "transponders_view", "translations", "language_view", "sources_view", "update_dialog", "difference_rows", "compare_view", "save_review_dialog",
  "picon_rows", "picon_editor", "picons_view",
].map(
  (name) => `/app/views/${name}.js`,
);

export const PAGE_MODULES = [...WORKSPACE, ...CODECS, ...COMMANDS, ...VIEWS];

// After the page's start-up, every module's exports become members of `window[name]` (W by default),
// with `loadLists({channel, fav, format, meta})` beside them.
export async function installModules(page, { modules = PAGE_MODULES, name = "W" } = {}) {
  await page.evaluate(
    async ({ modules, name }) => {
      await (await import("/app.js")).ready;
      const kit = Object.assign(window[name] ?? {}, ...(await Promise.all(modules.map((path) => import(path)))));
      const [documents, xml, models] = await Promise.all(["/app/workspace/documents.js", "/app/workspace/xml.js", "/app/workspace/models.js"].map((p) => import(p)));
      // Texts in, adopted as an opened file is: project set, models rebuilt, flags and history cleared;
      // `channel` null leaves no main list.
      kit.loadLists = ({ channel, fav = null, format = "velmora-xml", meta = null, channelName = "channel_list.xml" }) => {
        // A fresh session, as after "New Session": nothing of earlier lists stays.
        models.resetWorkspace({ silent: true });
        const channelDoc = channel === null ? null : xml.parseXml(channel, channelName);
        const favDoc = fav ? xml.parseXml(fav, "fav_list.xml") : null;
        if (format !== "velmora-xml") return void documents.adoptOpenedList({ format, channelDoc, favDoc, meta, name: channelName });
        if (channelDoc) documents.adoptOpenedList({ channelDoc, name: channelName });
        if (favDoc) documents.adoptOpenedList({ favDoc, name: "fav_list.xml", mode: "receiver-bitmask" });
      };
      window[name] = kit;
    },
    { modules, name },
  );
}
