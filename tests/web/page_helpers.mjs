// What the browser test does to the page again and again: open it as a
// phone's tab, wait for its frames, read its state, hide it, give cash.
export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

export const probe = (page) => page.evaluate(() => window.gameProbe());
// One of the level's well-known objects by the name the game's own tests use
// (its path, whether it shows, position, screen rectangle, colour).
export const levelObject = (page, name) => page.evaluate((name) => window.gameObject(name), name);

export const firstFrame = (page) =>
  page.waitForFunction(() => window.gameFirstFrame === true, { timeout: 180000, polling: 50 });

// Frames of game time pass only while the page draws; wait for some.
export const framesLater = async (page, count) => {
  const start = (await probe(page)).frames;
  await page.waitForFunction((until) => window.gameProbe().frames >= until, { timeout: 60000, polling: 50 },
                             start + count);
};

// A new tab of the browser with a phone's screen in landscape (touch, doubled
// pixel density), showing the page. `locks: false` takes Web Locks away from
// it, as pages that are not secure (http from a phone) have none. The tab's
// console goes to the test's output.
export const openPage = async (browser, url, { locks = true, waitForGame = true } = {}) => {
  const page = await browser.newPage();
  page.on("console", (message) => console.log(`  page: ${message.text()}`));
  page.on("pageerror", (error) => console.log(`  page error: ${error.message}`));
  await page.setViewport({ width: 800, height: 450, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  if (!locks) await page.evaluateOnNewDocument(() => { delete Navigator.prototype.locks; });
  await page.goto(url, { waitUntil: "load" });
  if (waitForGame) {
    await firstFrame(page);
    await framesLater(page, 10);
  }
  return page;
};

// The page reloaded and playing again.
export const reopen = async (page) => {
  await page.reload({ waitUntil: "load" });
  await firstFrame(page);
  await framesLater(page, 10);
};

// Hides or shows the page as a phone's lock or a tab switch does: the game
// pauses or resumes, and saves either way.
export const setHidden = (page, hidden) => page.evaluate((hidden) => {
  Object.defineProperty(document, "visibilityState", { value: hidden ? "hidden" : "visible", configurable: true });
  Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
  document.dispatchEvent(new Event("visibilitychange"));
}, hidden);

// Presses the developer key Q (cash) and returns the cash after it.
export const giveCash = async (page) => {
  await page.keyboard.down("KeyQ");
  await framesLater(page, 3);
  await page.keyboard.up("KeyQ");
  await framesLater(page, 3);
  return (await probe(page)).cash;
};

// Waits until a copy of the folder to IndexedDB asked for after `synced`
// (Module.storage.synced + failed at the time) has finished.
export const storeSettled = (page, settledBefore) =>
  page.waitForFunction((count) => Module.storage.synced + Module.storage.failed > count && !Module.storage.syncing &&
                                  !Module.storage.pending, { timeout: 30000, polling: 50 }, settledBefore);
export const settledCount = (page) => page.evaluate(() => Module.storage.synced + Module.storage.failed);
