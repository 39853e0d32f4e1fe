// The browser build played in headless Chromium: the page is served on
// localhost and opened with a phone's touch screen; the first frame must show
// the camp with the hero in the middle, a finger's drag must move the hero,
// and starts the page's sound (its audio context running, its output not
// silent), the developer key Q gives cash, hiding the page saves it into the browser's
// storage, a reload brings the cash back, and so does one while offline. On a
// phone held upright (390 x 844, touch) a tap on the pause button opens the
// menu, which stops the game's time and fits the screen; its sound and
// vibration switches survive a reload; the back gesture opens the menu; and
// Chromium finds the page installable.
//   node tests/web/page_test.mjs BUILD_DIR OUTPUT_DIR
// Chromium comes from CHROMIUM (default /usr/bin/chromium). Exit status 0
// when every check holds; each failed check is printed.
import { writeFile, mkdir, mkdtemp, rm } from "node:fs/promises";
import { readFileSync } from "node:fs";
import { join, dirname, resolve } from "node:path";
import { tmpdir } from "node:os";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { serve } from "../../web/serve.mjs";

const [buildDir, outputDir] = process.argv.slice(2).map((path) => resolve(path));
if (!buildDir || !outputDir) {
  console.error("usage: node page_test.mjs BUILD_DIR OUTPUT_DIR");
  process.exit(2);
}
const sourceDir = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const failures = [];
const check = (holds, what) => {
  console.log(`${holds ? "ok  " : "FAIL"} ${what}`);
  if (!holds) failures.push(what);
  return holds;
};

// --- the page, served on localhost like any static site
const server = await serve(buildDir, "127.0.0.1", 0);
const url = `http://127.0.0.1:${server.address().port}/`;

// --- the browser: no network besides localhost, a fresh profile
const profile = await mkdtemp(join(tmpdir(), "forest-camp-chromium-"));
const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
              // WebGL 2 without a GPU: Chromium's software renderer.
              "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox"); // Chromium refuses root otherwise
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true, args, userDataDir: profile, protocolTimeout: 180000,
});

// The hero's body colour as the camp scene sets it.
const heroColour = (() => {
  const scene = JSON.parse(readFileSync(join(sourceDir, "data/scenes/Camp.json"), "utf8"));
  const hero = scene.objects.find((object) => object.name === "Hero");
  const body = hero?.children?.find((child) => child.name === "Body");
  const mesh = body?.components?.find((component) => component.type === "MeshRenderer");
  return mesh?.fields?.color;
})();

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const probe = (page) => page.evaluate(() => window.gameProbe());
const firstFrame = async (page) => {
  await page.waitForFunction(() => window.gameFirstFrame === true, { timeout: 180000, polling: 200 });
};
// Frames of game time pass only while the page draws; wait for some.
const framesLater = async (page, count) => {
  const start = (await probe(page)).frames;
  await page.waitForFunction((until) => window.gameProbe().frames >= until, { timeout: 60000, polling: 50 },
                             start + count);
};

// Brightness variance and hero-coloured pixels near the centre of a PNG,
// decoded by the browser itself.
const judgeScreenshot = (page, png, colour) => page.evaluate(async (base64, colour) => {
  const image = new Image();
  image.src = `data:image/png;base64,${base64}`;
  await image.decode();
  const canvas = new OffscreenCanvas(image.width, image.height);
  const context = canvas.getContext("2d");
  context.drawImage(image, 0, 0);
  const { data, width, height } = context.getImageData(0, 0, image.width, image.height);
  let sum = 0, sumSquares = 0;
  for (let i = 0; i < data.length; i += 4) {
    const luminance = (0.2126 * data[i] + 0.7152 * data[i + 1] + 0.0722 * data[i + 2]) / 255;
    sum += luminance;
    sumSquares += luminance * luminance;
  }
  const count = data.length / 4;
  const variance = sumSquares / count - (sum / count) ** 2;
  const length = Math.hypot(...colour);
  const target = colour.map((channel) => channel / length);
  const halfWidth = Math.floor(width / 12), halfHeight = Math.floor(height / 8);
  let hero = 0;
  for (let y = height / 2 - halfHeight; y <= height / 2 + halfHeight; ++y)
    for (let x = width / 2 - halfWidth; x <= width / 2 + halfWidth; ++x) {
      const i = (Math.floor(y) * width + Math.floor(x)) * 4;
      const pixel = [data[i] / 255, data[i + 1] / 255, data[i + 2] / 255];
      const norm = Math.max(Math.hypot(...pixel), 1e-4);
      if (pixel.reduce((dot, channel, c) => dot + (channel / norm) * target[c], 0) > 0.97) ++hero;
    }
  return { variance, hero, box: (2 * halfWidth + 1) * (2 * halfHeight + 1) };
}, Buffer.from(png).toString("base64"), colour);

// Where a rectangle of the game's screen (left, bottom, right, top in its
// pixels, origin bottom left) lies on the page, in CSS pixels from the top left.
const onPage = async (page, rect) => {
  const { screen } = await probe(page);
  const view = await page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
  const sx = view.width / screen[0], sy = view.height / screen[1];
  return { left: rect[0] * sx, top: (screen[1] - rect[3]) * sy, right: rect[2] * sx, bottom: (screen[1] - rect[1]) * sy,
           view };
};
const tapOn = async (page, rect) => {
  const box = await onPage(page, rect);
  await page.touchscreen.tap((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  await framesLater(page, 3);
};
const menuOf = async (page) => (await probe(page)).menu;

// The menu's checks on the phone-sized page `page`.
const phoneMenu = async (page) => {
  let menu = await menuOf(page);
  check(menu && menu.open === false && Array.isArray(menu.button), "the phone's page has a closed pause menu and its button");
  const button = await onPage(page, menu.button);
  check(button.right <= button.view.width && button.top >= 0 && button.right - button.left >= 44,
        `the pause button lies in the top corner, a thumb's size (${JSON.stringify(button)})`);
  await tapOn(page, menu.button);
  menu = await menuOf(page);
  check(menu.open === true, "a tap on the pause button opens the menu");
  const time = (await probe(page)).time;
  await framesLater(page, 20);
  check((await probe(page)).time === time, "while the menu is open no game time passes");
  const box = await onPage(page, menu.box);
  const scroll = await page.evaluate(() => ({ width: document.documentElement.scrollWidth,
                                                height: document.documentElement.scrollHeight }));
  check(box.left >= 0 && box.top >= 0 && box.right <= box.view.width && box.bottom <= box.view.height &&
        scroll.width <= box.view.width && scroll.height <= box.view.height,
        `the menu fits the phone's screen without scrolling (${JSON.stringify(box)}, page ${JSON.stringify(scroll)})`);
  await page.screenshot({ path: join(outputDir, "phone-menu.png") });

  await tapOn(page, menu.soundButton);
  check((await menuOf(page)).sound === false, "a tap on Sound switches the sound off");
  await tapOn(page, menu.soundButton);
  check((await menuOf(page)).sound === true, "a second tap switches it on again");
  await tapOn(page, menu.soundButton);
  const canVibrate = menu.canVibrate;
  if (canVibrate) await tapOn(page, menu.vibrationButton);
  menu = await menuOf(page);
  check(menu.sound === false && (!canVibrate || menu.vibration === false),
        `sound${canVibrate ? " and vibration" : ""} switched off (the page ${canVibrate ? "can" : "cannot"} vibrate)`);
  await tapOn(page, menu.resumeButton);
  check((await menuOf(page)).open === false, "Resume closes the menu");

  // Written at once into the browser's storage: a reload keeps the switches.
  await page.waitForFunction(() => !Module.storage.syncing, { timeout: 30000, polling: 50 });
  await page.reload({ waitUntil: "load" });
  await firstFrame(page);
  await framesLater(page, 10);
  menu = await menuOf(page);
  check(menu.sound === false && menu.music === true && (!canVibrate || menu.vibration === false),
        `after a reload the switches are as left (${JSON.stringify({ sound: menu.sound, music: menu.music, vibration: menu.vibration })})`);

  // The back gesture opens the menu and keeps the page.
  const address = page.url();
  await page.evaluate(() => history.back());
  await page.waitForFunction(() => window.gameProbe().menu?.open === true, { timeout: 10000, polling: 50 })
    .catch(() => {});
  check((await menuOf(page)).open === true && page.url() === address, "the back gesture opens the menu instead of leaving the page");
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
};

let page;
try {
  await mkdir(outputDir, { recursive: true });
  page = await browser.newPage();
  page.on("console", (message) => console.log(`  page: ${message.text()}`));
  page.on("pageerror", (error) => console.log(`  page error: ${error.message}`));
  // A phone in landscape: touch screen, doubled pixel density.
  await page.setViewport({ width: 800, height: 450, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.goto(url, { waitUntil: "load" });
  await firstFrame(page);
  check(true, "the page draws its first frame");
  // Headless Chromium lets a page's sound start unasked; a phone's browser holds it until the
  // first touch, as the page's context is held here.
  const soundBefore = await page.evaluate(async () => { await Module.audio?.suspend(); return Module.audio?.state(); });
  check(soundBefore === "suspended", `before any touch the page's sound waits for one (${soundBefore})`);
  await framesLater(page, 30);

  // --- the first picture: the camp, with the hero in the middle
  const shot = await page.screenshot({ type: "png" });
  await writeFile(join(outputDir, "first-frame.png"), shot);
  check(Array.isArray(heroColour), "the camp scene names the hero's colour");
  const picture = await judgeScreenshot(page, shot, heroColour || [0, 0, 1]);
  check(picture.variance > 0.002, `the screenshot is not blank (brightness variance ${picture.variance.toFixed(4)})`);
  check(picture.hero > picture.box / 20, `the hero is in the middle (${picture.hero} of ${picture.box} pixels)`);

  // --- a finger drags up from the middle: the hero walks away from the camera
  // (north); a second finger dragging sideways meanwhile is ignored
  const before = await probe(page);
  check(Array.isArray(before.hero), "the page tells where the hero is");
  const centre = { x: 400, y: 225 };
  const finger = await page.touchscreen.touchStart(centre.x, centre.y);
  for (let step = 1; step <= 10; ++step) {
    await finger.move(centre.x, centre.y - 8 * step);
    await sleep(20);
  }
  const second = await page.touchscreen.touchStart(650, 300);
  for (let step = 1; step <= 10; ++step) {
    await second.move(650 + 12 * step, 300);
    await sleep(20);
  }
  await framesLater(page, 60);
  await second.end();
  await finger.end();
  await framesLater(page, 5);
  const after = await probe(page);
  const east = after.hero[0] - before.hero[0], north = after.hero[2] - before.hero[2];
  check(Math.hypot(east, north) > 1, `a touch drag moves the hero (${Math.hypot(east, north).toFixed(2)} m)`);
  check(north > 4 * Math.abs(east), `dragging up moves the hero north, the second finger changes nothing (east ${east.toFixed(2)} m, north ${north.toFixed(2)} m)`);

  // --- that touch started the page's sound, as browsers allow only after one: its audio
  // context runs and the camp's music comes out of it
  check(await page.evaluate(() => typeof Module.audio === "object"), "the page has its sound");
  const heard = await page.waitForFunction(
    () => Module.audio && Module.audio.state() === "running" && Module.audio.level() > 0.001,
    { timeout: 20000, polling: 100 }).then(() => true, () => false);
  const sound = await page.evaluate(() => Module.audio && { state: Module.audio.state(), level: Module.audio.level() });
  check(heard, `after a touch the page's audio context runs and is not silent (${sound?.state}, level ${sound?.level?.toFixed(4)})`);

  // --- the developer key Q gives cash
  const cashBefore = after.cash;
  await page.keyboard.down("KeyQ");
  await framesLater(page, 3);
  await page.keyboard.up("KeyQ");
  await framesLater(page, 3);
  const cash = (await probe(page)).cash;
  check(cash > cashBefore, `the Q key gives cash (${cashBefore} -> ${cash})`);

  // --- the page is hidden (a phone locked): the game pauses and saves into the browser's storage
  const syncedBefore = await page.evaluate(() => Module.storage.synced);
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    Object.defineProperty(document, "hidden", { value: true, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  check((await probe(page)).paused === true, "a hidden page pauses the game");
  await page.waitForFunction((count) => Module.storage.synced > count && !Module.storage.syncing,
                             { timeout: 30000, polling: 50 }, syncedBefore);
  check(true, "the save reaches the browser's storage");
  const figures = await probe(page);

  // --- a reload (the tab closed and opened again) brings the cash back
  await page.reload({ waitUntil: "load" });
  await firstFrame(page);
  await framesLater(page, 10);
  const reloaded = await probe(page);
  check(reloaded.cash === cash, `the reloaded page has the saved cash (${reloaded.cash}, saved ${cash})`);

  // --- once loaded, the page plays offline from its service worker's cache
  await page.waitForFunction(() => navigator.serviceWorker?.controller != null, { timeout: 30000, polling: 100 });
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: "load" });
  await firstFrame(page);
  await framesLater(page, 10);
  check((await probe(page)).cash === cash, "offline, the page still starts (from its cache) with the saved cash");
  await page.setOfflineMode(false);

  console.log(`frame figures: ${JSON.stringify({ frames: figures.frames, updateMs: figures.updateMs,
                                                 drawMs: figures.drawMs })}`);
  await writeFile(join(outputDir, "figures.json"), JSON.stringify(figures, null, 2));

  // --- the pause menu on a phone held upright
  await page.close();
  page = await browser.newPage();
  page.on("console", (message) => console.log(`  page: ${message.text()}`));
  page.on("pageerror", (error) => console.log(`  page error: ${error.message}`));
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.goto(url, { waitUntil: "load" });
  await firstFrame(page);
  await framesLater(page, 10);
  await phoneMenu(page);

} catch (error) {
  check(false, `the page plays without an error (${error.message})`);
  if (page) await page.screenshot({ path: join(outputDir, "failure.png") }).catch(() => {});
} finally {
  await browser.close().catch(() => {});
  server.close();
  await rm(profile, { recursive: true, force: true });
}
console.log(failures.length ? `${failures.length} check(s) failed` : "every check holds");
process.exit(failures.length ? 1 : 0);
