// The pause menu on a phone held upright (390 x 844, touch, triple density):
// a tap on the pause button in the top corner opens it, game time stands
// still while it is open, it fits the screen without scrolling; the sound
// switch goes off and on, the sound and vibration switches survive a reload;
// the back gesture (history.back()) opens the menu and keeps the page; and
// Chromium finds the page installable (no installability errors).
import { join } from "node:path";
import { firstFrame, framesLater, levelObject, probe, reopen } from "./page_helpers.mjs";

// Where a rectangle of the game's screen (left, bottom, right, top in its
// pixels, origin bottom left) lies on the page, in CSS pixels from the top left.
const onPage = async (page, rect) => {
  const { screen } = await probe(page);
  const view = await page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
  const sx = view.width / screen[0], sy = view.height / screen[1];
  return { left: rect[0] * sx, top: (screen[1] - rect[3]) * sy, right: rect[2] * sx, bottom: (screen[1] - rect[1]) * sy,
           view };
};
// A tap on the middle of a well-known button of the level.
const tapOn = async (page, name) => {
  const box = await onPage(page, (await levelObject(page, name)).rect);
  await page.touchscreen.tap((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  await framesLater(page, 3);
};
const menuOf = async (page) => (await probe(page)).menu;

// Opens the phone's tab and runs the checks; returns the tab, still open.
export async function checkPhoneMenu({ browser, url, check, outputDir }) {
  const page = await browser.newPage();
  page.on("console", (message) => console.log(`  page: ${message.text()}`));
  page.on("pageerror", (error) => console.log(`  page error: ${error.message}`));
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.goto(url, { waitUntil: "load" });
  await firstFrame(page);
  await framesLater(page, 10);

  let menu = await menuOf(page);
  const pauseButton = (await levelObject(page, "PauseButton"))?.rect;
  check(menu && menu.open === false && Array.isArray(pauseButton), "the phone's page has a closed pause menu and its button");
  const button = await onPage(page, pauseButton);
  check(button.right <= button.view.width && button.top >= 0 && button.top < 60 && button.right - button.left >= 44,
        `the pause button lies in the top corner, a thumb's size (${JSON.stringify(button)})`);
  await tapOn(page, "PauseButton");
  menu = await menuOf(page);
  check(menu.open === true, "a tap on the pause button opens the menu");
  const time = (await probe(page)).time;
  await framesLater(page, 20);
  check((await probe(page)).time === time, "while the menu is open no game time passes");
  const box = await onPage(page, (await levelObject(page, "PauseBox")).rect);
  const scroll = await page.evaluate(() => ({ width: document.documentElement.scrollWidth,
                                                height: document.documentElement.scrollHeight }));
  check(box.left >= 0 && box.top >= 0 && box.right <= box.view.width && box.bottom <= box.view.height &&
        scroll.width <= box.view.width && scroll.height <= box.view.height,
        `the menu fits the phone's screen without scrolling (${JSON.stringify(box)}, page ${JSON.stringify(scroll)})`);
  await page.screenshot({ path: join(outputDir, "phone-menu.png") });

  await tapOn(page, "PauseSound");
  check((await menuOf(page)).sound === false, "a tap on Sound switches the sound off");
  await tapOn(page, "PauseSound");
  check((await menuOf(page)).sound === true, "a second tap switches it on again");
  await tapOn(page, "PauseSound");
  const canVibrate = menu.canVibrate;
  if (canVibrate) await tapOn(page, "PauseVibration");
  menu = await menuOf(page);
  check(menu.sound === false && (!canVibrate || menu.vibration === false),
        `sound${canVibrate ? " and vibration" : ""} switched off (the page ${canVibrate ? "can" : "cannot"} vibrate)`);
  await tapOn(page, "PauseResume");
  check((await menuOf(page)).open === false, "Resume closes the menu");

  // Each switch is written at once; once the copy into the browser's storage is done, a reload keeps them.
  await page.waitForFunction(() => !Module.storage.syncing && !Module.storage.pending, { timeout: 30000, polling: 50 });
  await reopen(page);
  menu = await menuOf(page);
  check(menu.sound === false && menu.music === true && (!canVibrate || menu.vibration === false),
        `after a reload the switches are as left (${JSON.stringify({ sound: menu.sound, music: menu.music,
                                                                     vibration: menu.vibration })})`);

  // The back gesture opens the menu and keeps the page.
  const address = page.url();
  await page.evaluate(() => history.back());
  await page.waitForFunction(() => window.gameProbe().menu?.open === true, { timeout: 10000, polling: 50 })
    .catch(() => {});
  check((await menuOf(page)).open === true && page.url() === address,
        "the back gesture opens the menu instead of leaving the page");
  const wakeLock = await page.evaluate(() => ("wakeLock" in navigator ? window.gameWakeLock === true : null));
  console.log(`  wake lock while playing: ${wakeLock === null ? "not offered by this browser" : wakeLock}`);

  // Installable: the manifest, its icons and the service worker pass Chromium's check.
  await page.waitForFunction(() => navigator.serviceWorker?.controller != null, { timeout: 30000, polling: 100 });
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  check(installabilityErrors.length === 0, `Chromium finds the page installable (${JSON.stringify(installabilityErrors)})`);
  const manifest = await page.evaluate(async () => (await fetch("manifest.webmanifest")).json());
  check(manifest.display === "standalone" && manifest.icons.some((icon) => icon.purpose === "maskable"),
        "the manifest asks for a standalone window and has a maskable icon");
  return page;
}
