// A static file server for the browser build (no packages needed):
//   node web/serve.mjs DIR [--host HOST] [--port PORT]
// serves DIR (default port 8080, every address of this machine). The browser
// test imports serve() to run it on localhost.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, resolve } from "node:path";
import { networkInterfaces } from "node:os";
import { fileURLToPath } from "node:url";

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
                ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                ".svg": "image/svg+xml", ".png": "image/png", ".json": "application/json" };

// Resolves once listening; the server's address() gives the port.
export function serve(folder, host, port) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const path = resolve(root, `.${name.endsWith("/") ? `${name}index.html` : name}`);
    if (path !== root && !path.startsWith(`${root}/`)) { response.writeHead(403).end(); return; }
    try {
      const body = await readFile(path);
      // The service worker decides what is cached; the browser asks again each time.
      response.writeHead(200, { "Content-Type": types[extname(path)] || "application/octet-stream",
                                "Content-Length": body.length, "Cache-Control": "no-cache" });
      response.end(body);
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
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 && at + 1 < args.length ? args.splice(at, 2)[1] : fallback;
  };
  const host = option("--host", "0.0.0.0");
  const port = Number(option("--port", "8080"));
  const folder = args[0] || ".";
  const server = await serve(folder, host, port);
  const { port: bound } = server.address();
  console.log(`Serving ${resolve(folder)}:`);
  console.log(`  on this machine:  http://localhost:${bound}/`);
  if (host === "0.0.0.0")
    for (const addresses of Object.values(networkInterfaces()))
      for (const address of addresses || [])
        if (address.family === "IPv4" && !address.internal) console.log(`  on the network:   http://${address.address}:${bound}/`);
  console.log("Ctrl+C stops.");
}
