// The browser build played in headless Chromium: the page is served on
// localhost and opened with a phone's touch screen; the first frame must show
// the camp with the hero in the middle, a finger's drag must move the hero,
// and starts the page's sound (its audio context running, its output not
// silent), the developer key Q gives cash, hiding the page saves it into the browser's
// storage, a reload brings the cash back, and so does one while offline.
// Then the saves' ways out of the page (saves_checks.mjs). Then, on a phone
// held upright (390 x 844, touch), a tap on the pause button opens the menu,
// which stops the game's time and fits the screen; its sound and vibration
// switches survive a reload; the back gesture opens the menu; and Chromium
// finds the page installable.
//   node tests/web/page_test.mjs SITE_DIR OUTPUT_DIR
// Chromium comes from CHROMIUM (default /usr/bin/chromium). Exit status 0
// when every check holds; each failed check is printed.
import { writeFile, mkdir, mkdtemp, rm } from "node:fs/promises";
import { join, resolve } from "node:path";
import { tmpdir } from "node:os";
import puppeteer from "puppeteer-core";
import { serve } from "../../web/serve.mjs";
import { firstFrame, framesLater, giveCash, levelObject, openPage, probe, reopen, setHidden, settledCount, sleep,
         storeSettled } from "./page_helpers.mjs";
import { checkKeepingSaves } from "./saves_checks.mjs";
import { checkPhoneMenu } from "./menu_checks.mjs";

const [siteDir, outputDir] = process.argv.slice(2).map((path) => resolve(path));
if (!siteDir || !outputDir) {
  console.error("usage: node page_test.mjs SITE_DIR OUTPUT_DIR");
  process.exit(2);
}
const failures = [];
// Each check tells when it was made, seconds into the test: where its time goes.
const started = Date.now();
const check = (holds, what) => {
  console.log(`${holds ? "ok  " : "FAIL"} ${((Date.now() - started) / 1000).toFixed(1).padStart(5)} s  ${what}`);
  if (!holds) failures.push(what);
  return holds;
};

// --- the page, served on localhost like any static site
const server = await serve(siteDir, "127.0.0.1", 0);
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

let page;
try {
  await mkdir(outputDir, { recursive: true });
  page = await openPage(browser, url, { waitForGame: false });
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
  // The hero's body colour as the level paints it, asked by its well-known name.
  const heroColour = (await levelObject(page, "HeroBody"))?.colour?.slice(0, 3);
  check(Array.isArray(heroColour), "the page tells the hero's colour");
  const unknown = await levelObject(page, "Dragon");
  check(typeof unknown?.error === "string" && unknown.error.includes("Dragon"),
        `an unknown name is an error that names it (${JSON.stringify(unknown)})`);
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
  const cash = await giveCash(page);
  check(cash > cashBefore, `the Q key gives cash (${cashBefore} -> ${cash})`);

  // --- the page is hidden (a phone locked): the game pauses and saves into the browser's storage
  const settledBefore = await settledCount(page);
  const hiddenAt = Date.now();
  await setHidden(page, true);
  check((await probe(page)).paused === true, "a hidden page pauses the game");
  await storeSettled(page, settledBefore);
  check(await page.evaluate(() => Module.storage.failed === 0),
        `the save reaches the browser's IndexedDB (after ${Date.now() - hiddenAt} ms)`);
  const figures = await probe(page);

  // --- a reload brings the cash back
  await reopen(page);
  const reloaded = await probe(page);
  check(reloaded.cash === cash, `the reloaded page has the saved cash (${reloaded.cash}, saved ${cash})`);

  // --- once loaded, the page plays offline from its service worker's cache
  await page.waitForFunction(() => navigator.serviceWorker?.controller != null, { timeout: 30000, polling: 100 });
  await page.setOfflineMode(true);
  await reopen(page);
  check((await probe(page)).cash === cash, "offline, the page still starts (from its cache) with the saved cash");
  await page.setOfflineMode(false);

  // --- saves that outlive a reload or a closed tab at once, one tab playing at a time, saves that cannot be kept
  page = await checkKeepingSaves({ browser, url, page, check, outputDir });

  console.log(`frame figures: ${JSON.stringify({ frames: figures.frames, updateMs: figures.updateMs,
                                                 drawMs: figures.drawMs })}`);
  await writeFile(join(outputDir, "figures.json"), JSON.stringify(figures, null, 2));

  // --- the pause menu on a phone held upright, the back gesture, installability
  await page.close();
  page = await checkPhoneMenu({ browser, url, check, outputDir });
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
