import { setUpTabs } from './tabs.js';

setUpTabs(() => {});
