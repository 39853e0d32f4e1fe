// The page's server (web/serve.mjs) as scripts/web --serve starts it: it
// listens on this machine only unless asked for the network, serves the site
// folder's files and nothing of the build around it, and sends the big files
// gzip-compressed to a browser that accepts it.
//   node tests/web/serve_test.mjs SITE_DIR
// SITE_DIR is the browser build's site folder (build/web/site); its parent
// is the build folder, whose files must stay unreachable. Exit status 0 when
// every check holds; each failed check is printed.
import { spawn } from "node:child_process";
import { request } from "node:http";
import { mkdtemp, readFile, rm, symlink, writeFile, mkdir } from "node:fs/promises";
import { networkInterfaces, tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { gunzipSync } from "node:zlib";
import { serve } from "../../web/serve.mjs";

const siteDir = process.argv[2] && resolve(process.argv[2]);
if (!siteDir) {
  console.error("usage: node serve_test.mjs SITE_DIR");
  process.exit(2);
}
const serverScript = resolve(dirname(fileURLToPath(import.meta.url)), "../../web/serve.mjs");
const failures = [];
const check = (holds, what) => {
  console.log(`${holds ? "ok  " : "FAIL"} ${what}`);
  if (!holds) failures.push(what);
  return holds;
};

// A raw GET (no decoding): status, headers and the bytes as sent. The path
// goes out as written, "..", "%2e" and all.
const get = (host, port, path, headers = {}) => new Promise((done, fail) => {
  const asked = request({ host, port, path, headers, timeout: 5000 }, (response) => {
    const chunks = [];
    response.on("data", (chunk) => chunks.push(chunk));
    response.on("end", () => done({ status: response.statusCode, headers: response.headers,
                                    body: Buffer.concat(chunks) }));
  });
  asked.on("timeout", () => asked.destroy(new Error("timed out")));
  asked.on("error", fail);
  asked.end();
});
const reaches = (host, port) => get(host, port, "/").then((answer) => answer.status === 200, () => false);

// Starts the server as the command line does; resolves with its port and output.
const startCommand = (args) => new Promise((done, fail) => {
  const child = spawn(process.execPath, [serverScript, siteDir, "--port", "0", ...args],
                      { stdio: ["ignore", "pipe", "inherit"] });
  let output = "";
  child.stdout.on("data", (chunk) => {
    output += chunk;
    const port = output.match(/localhost:(\d+)\//);
    if (port && output.includes("Ctrl+C")) done({ child, port: Number(port[1]), output });
  });
  child.on("exit", (status) => fail(new Error(`the server ended (${status}): ${output}`)));
});
const stopCommand = (child) => { child.removeAllListeners("exit"); child.kill(); };

const outsideAddress = Object.values(networkInterfaces()).flat()
  .find((address) => address?.family === "IPv4" && !address.internal)?.address;

const scratch = await mkdtemp(join(tmpdir(), "forest-camp-serve-"));
try {
  // --- who can reach it: this machine by default, the network on request
  for (const { args, network } of [{ args: [], network: false }, { args: ["--network"], network: true }]) {
    const { child, port, output } = await startCommand(args);
    try {
      const flags = args.join(" ") || "no flag";
      check(await reaches("127.0.0.1", port), `${flags}: this machine reaches the page`);
      check(output.includes(network ? "0.0.0.0" : `127.0.0.1:${port}`),
            `${flags}: the server says it listens on ${network ? "every address" : "127.0.0.1"}`);
      if (outsideAddress)
        check(await reaches(outsideAddress, port) === network,
              `${flags}: the page is ${network ? "" : "not "}reachable at this machine's network address ${outsideAddress}`);
      else
        console.log(`skip ${flags}: this machine has no network address to try`);
    } finally {
      stopCommand(child);
    }
  }

  // --- only the site's files: the build's files beside it are not found,
  // however the name is spelt, and neither is a file a link in the site
  // points to outside it
  const site = join(scratch, "site");
  await mkdir(site);
  await writeFile(join(site, "index.html"), "<!DOCTYPE html><title>page</title>");
  await writeFile(join(scratch, "secret.txt"), "not for the network");
  await symlink(join(scratch, "secret.txt"), join(site, "secret.txt"));
  const linked = await serve(site, "127.0.0.1", 0);
  check((await get("127.0.0.1", linked.address().port, "/secret.txt")).status === 404,
        "a link in the site pointing out of it is not followed (404)");
  linked.close();

  const server = await serve(siteDir, "127.0.0.1", 0);
  const port = server.address().port;
  try {
    for (const path of ["/CMakeCache.txt", "/compile_commands.json", "/../CMakeCache.txt", "/%2e%2e/CMakeCache.txt",
                        "/..%2fcompile_commands.json", "/include/glm/glm.hpp", "/%2e%2e/include/glm/glm.hpp",
                        "/game.js%00.html", "/missing.html"])
      check((await get("127.0.0.1", port, path)).status === 404, `${path} is not found (404)`);

    // --- compressed for a browser that accepts gzip, as it is for one that does not
    let raw = 0, sent = 0;
    for (const name of ["index.html", "loader.js", "game.js", "game.wasm", "game.data"]) {
      const original = await readFile(join(siteDir, name));
      const plain = await get("127.0.0.1", port, `/${name}`);
      const gzipped = await get("127.0.0.1", port, `/${name}`, { "Accept-Encoding": "gzip, deflate, br" });
      const encoded = gzipped.headers["content-encoding"] === "gzip";
      check(plain.status === 200 && !plain.headers["content-encoding"] && plain.body.equals(original),
            `${name} arrives whole without compression when gzip is not accepted`);
      check(gzipped.status === 200 && encoded && gunzipSync(gzipped.body).equals(original) &&
            Number(gzipped.headers["content-length"]) === gzipped.body.length,
            `${name} arrives gzip-encoded and decodes to the file (${original.length} -> ${gzipped.body.length} bytes)`);
      check(Number(gzipped.headers["x-decoded-length"]) === original.length, `${name} tells its decoded length`);
      raw += original.length;
      sent += gzipped.body.length;
    }
    const refused = await get("127.0.0.1", port, "/game.wasm", { "Accept-Encoding": "gzip;q=0, identity" });
    check(!refused.headers["content-encoding"], "gzip;q=0 gets the file uncompressed");
    console.log(`page sent: ${(raw / 1e6).toFixed(2)} MB raw, ${(sent / 1e6).toFixed(2)} MB gzip-encoded`);
  } finally {
    server.close();
  }
} catch (error) {
  check(false, `the server answers without an error (${error.message})`);
} finally {
  await rm(scratch, { recursive: true, force: true });
}
console.log(failures.length ? `${failures.length} check(s) failed` : "every check holds");
process.exit(failures.length ? 1 : 0);
