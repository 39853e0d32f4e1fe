// A static file server for the browser build (no packages needed):
//   node web/serve.mjs SITE_DIR [--network] [--port PORT]
// serves the files of SITE_DIR (build/web/site: the page's files and nothing
// else) on this machine only (127.0.0.1), or with --network on every address
// (for a phone on the same network); default port 8080, 0 picks a free one.
// A file with a gzip copy beside it ("<name>.gz") is sent compressed to a
// browser that accepts gzip. The browser test imports serve() to run it.
import { createServer } from "node:http";
import { readFile, realpath, stat } from "node:fs/promises";
import { extname, resolve, sep } from "node:path";
import { networkInterfaces } from "node:os";
import { fileURLToPath } from "node:url";

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
                ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                ".svg": "image/svg+xml", ".png": "image/png", ".json": "application/json" };

// The regular file at `path` when it lies in the site folder `root`, or null:
// a link that points out of the folder is not followed.
const fileInside = async (root, path) => {
  try {
    const real = await realpath(path);
    return real.startsWith(`${root}${sep}`) && (await stat(real)).isFile() ? real : null;
  } catch {
    return null;
  }
};

// The site's file a request names, or null. Names that leave the folder
// ("..", a link out of it) are not found.
const siteFile = (root, name) => {
  const path = resolve(root, `.${name.endsWith("/") ? `${name}index.html` : name}`);
  return path.startsWith(`${root}${sep}`) ? fileInside(root, path) : null;
};

const acceptsGzip = (request) =>
  (request.headers["accept-encoding"] || "").split(",").some((coding) => {
    const [name, ...parameters] = coding.trim().split(";");
    const q = parameters.map((parameter) => parameter.trim()).find((parameter) => parameter.startsWith("q="));
    return name.trim().toLowerCase() === "gzip" && !(q && Number(q.slice(2)) === 0);
  });

// Resolves once listening; the server's address() gives the port.
export async function serve(folder, host, port) {
  const root = await realpath(resolve(folder));
  const server = createServer(async (request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const path = name.includes("\0") ? null : await siteFile(root, name);
    if (!path || (request.method !== "GET" && request.method !== "HEAD")) {
      response.writeHead(path ? 405 : 404).end();
      return;
    }
    const compressed = acceptsGzip(request) ? await fileInside(root, `${path}.gz`) : null;
    try {
      const body = await readFile(compressed || path);
      const headers = { "Content-Type": types[extname(path)] || "application/octet-stream",
                        "Content-Length": body.length, "Vary": "Accept-Encoding",
                        // The service worker decides what is cached; the browser asks again each time.
                        "Cache-Control": "no-cache" };
      if (compressed) {
        headers["Content-Encoding"] = "gzip";
        // The loader's progress bar counts the bytes as they are decoded.
        headers["X-Decoded-Length"] = (await stat(path)).size;
      }
      response.writeHead(200, headers);
      response.end(request.method === "HEAD" ? undefined : body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => done(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const usage = "usage: node web/serve.mjs SITE_DIR [--network] [--port PORT]";
  let network = false, port = 8080, folder = null;
  for (let at = 0; at < args.length; ++at) {
    if (args[at] === "--network") network = true;
    else if (args[at] === "--port" && /^\d+$/.test(args[at + 1] || "") && Number(args[at + 1]) < 65536) port = Number(args[++at]);
    else if (!args[at].startsWith("--") && folder === null) folder = args[at];
    else { console.error(`serve.mjs: bad argument ${args[at]} (${usage})`); process.exit(2); }
  }
  if (folder === null) { console.error(usage); process.exit(2); }
  const server = await serve(folder, network ? "0.0.0.0" : "127.0.0.1", port).catch((error) => {
    console.error(`serve.mjs: cannot serve ${folder} on port ${port}: ${error.message}`);
    process.exit(1);
  });
  const { address, port: bound } = server.address();
  console.log(`Serving ${resolve(folder)} on ${address}:${bound}:`);
  console.log(`  on this machine:  http://localhost:${bound}/`);
  if (network) {
    for (const addresses of Object.values(networkInterfaces()))
      for (const address of addresses || [])
        if (address.family === "IPv4" && !address.internal) console.log(`  on the network:   http://${address.address}:${bound}/`);
  } else {
    console.log("  (this machine only; --network opens it to the local network, for a phone)");
  }
  console.log("Ctrl+C stops.");
}
