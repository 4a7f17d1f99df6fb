// The show's settings and the installer's: forms from the tables, and the file lists of the music,
// enter sounds and masks.
import { h } from '../dom.js';
import { fieldset, field } from '../fields.js';
import { showTables, fileLists, installerTables } from '../settings_tables.js';

const fileRow = { key: 'file', label: 'File', type: 'file' };

function fileList(list, ctx) {
  const entries = ctx.store.tables[list.key] ?? [];
  const add = async () => {
    const picked = await ctx.choose({ title: list.legend, folders: false, multiple: true });
    if (!picked?.length) return;
    ctx.store.edit(picked.map((path, i) => ({ op: 'set', table: list.key, index: entries.length + i, key: 'file', value: ctx.relative(path) })));
  };
  return h('fieldset', { class: 'file-list' }, h('legend', {}, list.legend),
    h('ol', {}, entries.map((entry, index) => h('li', {},
      field({ ...fileRow, label: `${list.key} ${index + 1}` }, { target: { table: list.key, index }, prefix: `${list.key}[${index}]`, read: () => ctx.store.tables[list.key]?.[index] ?? {} }, ctx)))),
    h('button', { type: 'button', class: 'small', onclick: add }, 'Add…'));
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
