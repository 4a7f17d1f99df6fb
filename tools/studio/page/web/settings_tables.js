// The manifest keys the page edits, one row each: the forms, their defaults and the place a build
// error is shown all come from these rows. Keys and defaults are those scrpack reads.
const positions = ['top-left', 'top-right', 'top-centre', 'bottom-left', 'bottom-right', 'bottom-centre', 'centre'];
export const sizeModes = ['fit', 'stretch', 'own-size', 'own-size-random', 'fit-if-bigger', 'fit-if-bigger-random'];
const drifts = ['off', 'gentle', 'strong'];

export const showTables = [
  {
    legend: 'Show', table: 'saver', fields: [
      { key: 'title', label: 'Title', type: 'text', required: true, max: 255 },
      { key: 'fit', label: 'Reduce larger pictures to (WIDTHxHEIGHT or none)', type: 'text', def: 'none', pattern: '^(none|[0-9]+x[0-9]+)$' },
      { key: 'fit_quality', label: 'JPEG quality of reduced pictures', type: 'int', min: 1, max: 100, def: 90 },
      { key: 'about', label: 'About text', type: 'textarea', def: '' },
      { key: 'code_page', label: 'Code page of the texts', type: 'choice', def: 1252, options: [1250, 1251, 1252, 1253, 1254, 1257], number: true },
    ],
  },
  {
    legend: 'Timing and order', table: 'defaults', fields: [
      { key: 'seconds', label: 'Seconds per item', type: 'int', min: 1, max: 60, def: 10 },
      { key: 'order', label: 'Order', type: 'choice', def: 'sequential', options: ['sequential', 'random', 'shuffle'] },
      { key: 'size_mode', label: 'Size on the screen', type: 'choice', def: 'fit', options: sizeModes },
      { key: 'effect_speed', label: 'Effect speed (1 smoothest, 10 fastest)', type: 'int', min: 1, max: 10, def: 4 },
      { key: 'loop', label: 'Start again after the last item', type: 'bool', def: true },
      { key: 'desktop_start', label: 'Start from the desktop picture', type: 'bool', def: false },
      { key: 'drift', label: 'Slow pan and zoom', type: 'choice', def: 'off', options: drifts },
      { key: 'fill', label: 'Fill the bars with the blurred picture', type: 'choice', def: 'none', options: ['none', 'blur'] },
      { key: 'portrait_pairs', label: 'Two portrait pictures side by side', type: 'bool', def: false },
      { key: 'portrait_pairs_same_day', label: 'Pairs only from the same day', type: 'bool', def: false },
      { key: 'disable_two_monitors', label: 'Use one monitor only', type: 'bool', def: false },
    ],
  },
  {
    legend: 'Ends the show (defaults)', table: 'defaults', fields: [
      { key: 'exit_mouse_move', label: 'Mouse movement', type: 'bool', def: true },
      { key: 'exit_mouse_button', label: 'Mouse button', type: 'bool', def: true },
      { key: 'exit_keyboard', label: 'Any key', type: 'bool', def: true },
      { key: 'exit_esc', label: 'Escape', type: 'bool', def: true },
    ],
  },
  {
    legend: 'Background', table: 'background', fields: [
      { key: 'color1', label: 'First colour', type: 'colour', def: '#000000' },
      { key: 'color2', label: 'Second colour', type: 'colour', def: '#000000' },
      { key: 'gradient', label: 'Gradient style', type: 'int', min: 1, max: 8, def: 1 },
      { key: 'random_colors', label: 'Random colours', type: 'bool', def: false },
      { key: 'random_gradient', label: 'Random gradient', type: 'bool', def: false },
      { key: 'desktop', label: 'The desktop as background', type: 'bool', def: false },
      { key: 'renew', label: 'New background for every item', type: 'bool', def: false },
      { key: 'picture', label: 'Background picture', type: 'file' },
      { key: 'mode', label: 'Picture placement', type: 'choice', def: 'centre', options: ['tile', 'fit', 'centre'] },
    ],
  },
  {
    legend: 'Logo', table: 'logo', fields: [
      { key: 'file', label: 'Logo picture', type: 'file', dropsTable: true },
      { key: 'position', label: 'Position', type: 'choice', def: 'bottom-right', options: positions },
      { key: 'margin_x', label: 'Horizontal margin', type: 'int', min: 0, max: 10000, def: 10 },
      { key: 'margin_y', label: 'Vertical margin', type: 'int', min: 0, max: 10000, def: 10 },
      { key: 'transparent_color', label: 'Transparent colour', type: 'colour', def: 'none', allowNone: true },
    ],
  },
  {
    legend: 'Sound', table: 'defaults', fields: [
      { key: 'mute', label: 'Silent', type: 'bool', def: false },
      { key: 'shuffle_melody', label: 'Shuffle the melodies', type: 'bool', def: false },
      { key: 'play_one_random', label: 'Play one random melody', type: 'bool', def: false },
    ],
  },
  {
    legend: 'What the user may change', table: 'saver', fields: [
      { key: 'allow_own_playlist', label: 'Own playlist', type: 'bool', def: true },
      { key: 'f2_wallpaper', label: 'F2 sets the picture as wallpaper', type: 'bool', def: false },
      { key: 'allow_standalone', label: 'Runs as a stand-alone show (.exe)', type: 'bool', def: false },
      { key: 'intro_item', label: 'The first item opens every show', type: 'bool', def: false },
      { key: 'mute_video', label: 'Videos without sound', type: 'bool', def: false },
      { key: 'hide_tabs', label: 'Hide these tabs of the settings box', type: 'multi', def: [], options: ['general', 'position', 'effects', 'sound', 'behavior'] },
    ],
  },
  {
    legend: 'Links and banners', table: 'saver', fields: [
      { key: 'website', label: 'Website', type: 'text', def: '' },
      { key: 'exit_link', label: 'Opened when the show ends', type: 'text', def: '' },
      { key: 'banner_link', label: 'Link of the settings banner', type: 'text', def: '' },
      { key: 'exit_banner_link', label: 'Link of the exit banner', type: 'text', def: '' },
      { key: 'config_banner', label: 'Settings box banner', type: 'file' },
      { key: 'exit_banner', label: 'Banner when the show ends', type: 'file' },
      { key: 'preview', label: 'Preview picture (BMP)', type: 'file' },
    ],
  },
];

// The file lists the show keeps in arrays of tables: each entry is { file = "..." }.
export const fileLists = [
  { key: 'melody', legend: 'Music (played in this order)' },
  { key: 'sound', legend: 'Enter sounds (items name them by number)' },
  { key: 'mask', legend: 'Masks (items name them by number)' },
];

export const installerTables = [
  {
    legend: 'Installer', table: 'setup', fields: [
      { key: 'file_name', label: 'Installed file name', type: 'text', def: '' },
      { key: 'base_directory', label: 'Folder', type: 'text', def: '<Program Files>' },
      { key: 'sub_directory', label: 'Subfolder', type: 'text', def: '' },
      { key: 'link', label: 'Web address shown in the wizard', type: 'text', def: '', max: 102 },
      { key: 'readme', label: 'Readme text file', type: 'file' },
      { key: 'licence', label: 'Licence text file', type: 'file' },
      { key: 'language', label: 'Language table', type: 'file' },
    ],
  },
  {
    legend: 'Shortcuts', table: 'setup', fields: [
      { key: 'programs_group', label: 'Start-menu group', type: 'bool', def: true },
      { key: 'desktop_shortcut', label: 'Desktop shortcut', type: 'bool', def: true },
      { key: 'uninstall_entry', label: 'Uninstall entry', type: 'bool', def: true },
      { key: 'needs_flash', label: 'Needs the Flash control', type: 'bool', def: false },
    ],
  },
];

// An item's own settings; an empty value leaves the show's.
export const itemFields = [
  { key: 'duration', label: 'Seconds (0: the show\'s)', type: 'int', min: 0, max: 60, def: 0 },
  { key: 'size_mode', label: 'Size on the screen', type: 'choice', def: 'default', options: ['default', ...sizeModes] },
  { key: 'effects', label: 'Effect', type: 'effect' },
  { key: 'caption.text', label: 'Caption', type: 'text', def: '', max: 251 },
  { key: 'mirror', label: 'Mirror', type: 'bool', def: false },
  { key: 'upside_down', label: 'Upside down', type: 'bool', def: false },
  { key: 'greyscale', label: 'Grey', type: 'bool', def: false },
  { key: 'drift', label: 'Pan and zoom', type: 'choice', def: '', options: ['', ...drifts] },
  { key: 'fill', label: 'Fill the bars', type: 'choice', def: '', options: ['', 'none', 'blur'] },
];
