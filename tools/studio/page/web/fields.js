// Forms from the rows of settings_tables.js. A form is bound to one manifest table: `read()` gives
// that table's keys, `target` names it in an edit, `prefix` is how errors name its keys.
import { h, uniqueId } from './dom.js';

export function getPath(node, path) {
  for (const part of path) {
    if (node === null || typeof node !== 'object' || !(part in node)) return undefined;
    node = node[part];
  }
  return node;
}

export function editFor(binding, key, value) {
  return value === undefined ? { op: 'unset', ...binding.target, key } : { op: 'set', ...binding.target, key, value };
}

// One control for one row.
export function field(row, binding, ctx) {
  const id = uniqueId('f');
  const errorId = `${id}-error`;
  const stored = getPath(binding.read(), row.key.split('.'));
  const current = stored === undefined ? row.def : stored;
  // A table that cannot stand without this key ([logo] without its file) goes with it.
  const commit = (value) => ctx.store.edit([value === undefined && row.dropsTable
    ? { op: 'remove-table', table: binding.target.table } : editFor(binding, row.key, value)]);
  const common = { id, 'aria-describedby': errorId, required: row.required };
  const dataKey = `${binding.prefix}.${row.key}`;
  const error = h('p', { class: 'error', id: errorId, hidden: true });
  let control;

  switch (row.type) {
    case 'bool':
      control = h('input', { ...common, type: 'checkbox', checked: Boolean(current), onchange: (e) => commit(e.target.checked) });
      return h('div', { class: 'field check', dataset: { key: dataKey } }, control, h('label', { for: id }, row.label), error);
    case 'int':
      control = h('input', {
        ...common, type: 'number', min: row.min, max: row.max, step: 1, value: current ?? '',
        onchange: (e) => commit(e.target.value === '' ? undefined : Number(e.target.value)),
      });
      break;
    case 'choice':
      control = h('select', { ...common, onchange: (e) => commit(e.target.value === '' ? undefined : row.number ? Number(e.target.value) : e.target.value) },
        row.options.map((o) => h('option', { value: o, selected: String(o) === String(current ?? '') }, o === '' ? '(the show\'s)' : o)));
      break;
    case 'effect': {
      // One effect, or the item follows the show's set; a list of several is kept as it stands.
      const list = Array.isArray(current) ? current : current === undefined ? [] : [current];
      const number = list.length === 1 ? effectNumber(list[0], ctx.effects) : 0;
      const options = [h('option', { value: '' }, '(the show\'s)')];
      if (list.length > 1) options.push(h('option', { value: 'keep', selected: true }, `${list.length} effects`));
      for (const e of ctx.effects) options.push(h('option', { value: e.number, selected: e.number === number }, `${e.number} ${e.name}`));
      control = h('select', {
        ...common,
        onchange: (e) => { if (e.target.value !== 'keep') commit(e.target.value === '' ? undefined : [Number(e.target.value)]); },
      }, options);
      break;
    }
    case 'textarea':
      control = h('textarea', { ...common, rows: 3, maxlength: row.max, value: current ?? '', onchange: (e) => commit(e.target.value === '' ? undefined : e.target.value) });
      break;
    case 'multi': {
      const chosen = new Set(Array.isArray(current) ? current : []);
      const boxes = row.options.map((o) => h('label', {},
        h('input', {
          type: 'checkbox', value: o, checked: chosen.has(o),
          onchange: (e) => {
            if (e.target.checked) chosen.add(o); else chosen.delete(o);
            commit(chosen.size ? row.options.filter((x) => chosen.has(x)) : undefined);
          },
        }), ` ${o} `));
      return h('fieldset', { class: 'field', dataset: { key: dataKey }, 'aria-describedby': errorId },
        h('legend', {}, row.label), boxes, error);
    }
    case 'colour': {
      const text = h('input', { ...common, type: 'text', value: current ?? '', pattern: '^(#[0-9A-Fa-f]{6}|none|system:[0-9]+|[0-9]+)$',
        onchange: (e) => commit(e.target.value === '' ? undefined : e.target.value) });
      const swatch = h('input', {
        type: 'color', 'aria-label': `${row.label}: pick`, value: /^#[0-9A-Fa-f]{6}$/.test(current ?? '') ? current : '#000000',
        onchange: (e) => { text.value = e.target.value.toUpperCase(); commit(text.value); },
      });
      control = h('span', { class: 'colour' }, swatch, text);
      break;
    }
    case 'file': {
      const text = h('input', { ...common, type: 'text', value: current ?? '', onchange: (e) => commit(e.target.value === '' ? undefined : e.target.value) });
      const choose = h('button', {
        type: 'button', class: 'small', 'aria-label': `Choose: ${row.label}`,
        onclick: async () => {
          const picked = await ctx.choose({ title: row.label, folders: false, multiple: false });
          if (picked?.length) commit(ctx.relative(picked[0]));
        },
      }, 'Choose…');
      control = h('span', { class: 'with-button' }, text, choose);
      break;
    }
    default:
      control = h('input', { ...common, type: 'text', maxlength: row.max, value: current ?? '', placeholder: row.def ?? '',
        onchange: (e) => commit(e.target.value === '' ? undefined : e.target.value) });
  }
  return h('div', { class: 'field', dataset: { key: dataKey } }, h('label', { for: id }, row.label), control, error);
}

export function effectNumber(value, effects) {
  if (typeof value === 'number') return value;
  const lower = String(value).toLowerCase();
  const found = effects.find((e) => e.name.toLowerCase() === lower);
  return found ? found.number : 0;
}

// A single table of the manifest ([saver], [defaults], ...), made by the server when missing.
export const tableBinding = (ctx, name) => ({ target: { table: name }, prefix: name, read: () => ctx.store.tables[name] ?? {} });

export function fieldset(table, ctx) {
  const binding = tableBinding(ctx, table.table);
  return h('fieldset', {}, h('legend', {}, table.legend),
    h('div', { class: 'fields' }, table.fields.map((row) => field(row, binding, ctx))));
}

// Shows a problem beside the field of its key; returns false when no field on the page holds it.
export function showProblem(root, problem) {
  for (const f of root.querySelectorAll('.field.invalid')) {
    f.classList.remove('invalid');
    const p = f.querySelector('.error');
    if (p) { p.hidden = true; p.textContent = ''; }
    f.querySelector('input, select, textarea')?.removeAttribute('aria-invalid');
  }
  if (!problem?.key) return !problem;
  const f = root.querySelector(`.field[data-key="${CSS.escape(problem.key)}"]`);
  if (!f) return false;
  f.classList.add('invalid');
  const p = f.querySelector('.error');
  p.hidden = false;
  p.textContent = problem.error;
  f.querySelector('input, select, textarea')?.setAttribute('aria-invalid', 'true');
  return true;
}
