// The show's settings and the installer's: forms from the tables, and the file lists of the music,
// enter sounds and masks.
import { h } from '../dom.js';
import { fieldset, field } from '../fields.js';
import { showTables, fileLists, installerTables } from '../settings_tables.js';

const fileRow = { key: 'file', label: 'File', type: 'file' };

// The server names the files (relative to the manifest when inside its folder) and renumbers the
// items that name a later mask or sound when one goes.
function fileList(list, ctx) {
  const entries = ctx.store.tables[list.key] ?? [];
  const add = async () => {
    const picked = await ctx.choose({ title: list.legend, folders: false, multiple: true });
    if (picked?.length) ctx.store.edit([{ op: 'add-list', list: list.key, paths: picked }]);
  };
  return h('fieldset', { class: 'file-list', dataset: { list: list.key } }, h('legend', {}, list.legend),
    h('ol', {}, entries.map((entry, index) => h('li', { class: 'with-button' },
      field({ ...fileRow, label: `${list.key} ${index + 1}` }, { target: { table: list.key, index }, prefix: `${list.key}[${index}]`, read: () => ctx.store.tables[list.key]?.[index] ?? {} }, ctx),
      h('button', {
        type: 'button', class: 'small remove', 'aria-label': `Remove ${list.key} ${index + 1}: ${entry.file ?? ''}`,
        onclick: () => ctx.store.edit([{ op: 'remove-list', list: list.key, index }]),
      }, 'Remove')))),
    h('button', { type: 'button', class: 'small add', onclick: add }, 'Add…'));
}

export function showView(root, ctx) {
  return {
    update() {
      root.replaceChildren(h('h2', {}, 'The show'), ...showTables.map((t) => fieldset(t, ctx)), ...fileLists.map((l) => fileList(l, ctx)));
    },
  };
}

export function installerView(root, ctx) {
  return {
    update() {
      root.replaceChildren(h('h2', {}, 'The installer'),
        h('p', { class: 'hint' }, 'The installer takes the show\'s title. Build makes it beside the screen saver.'),
        ...installerTables.map((t) => fieldset(t, ctx)));
    },
  };
}
