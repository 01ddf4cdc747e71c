// Serves the built page on loopback only, each file compressed the way tools/web measured it
// (brotli, else gzip, when the browser takes it). Usage: node web/serve.mjs DIR [PORT]
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const root = resolve(process.argv[2] ?? 'build/web');
const port = Number(process.argv[3] ?? 8080);
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

async function exists(path) {
  try {
    return (await stat(path)).isFile();
  } catch {
    return false;
  }
}

// A compressed copy older than its file is left over from an earlier build.
async function fresh(copy, path) {
  try {
    return (await stat(copy)).mtimeMs >= (await stat(path)).mtimeMs;
  } catch {
    return false;
  }
}

const server = createServer(async (request, response) => {
  try {
    const url = new URL(request.url, 'http://localhost');
    const wanted = decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname);
    const path = normalize(join(root, wanted));
    // Only files inside the page's folder, and only the page's own kinds of file.
    if (!path.startsWith(root + sep) || !types[extname(path)] || !(await exists(path))) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const accepted = String(request.headers['accept-encoding'] ?? '');
    const headers = { 'Content-Type': types[extname(path)], 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' };
    let body;
    if (/\bbr\b/.test(accepted) && (await fresh(path + '.br', path))) {
      body = await readFile(path + '.br');
      headers['Content-Encoding'] = 'br';
    } else if (/\bgzip\b/.test(accepted) && (await fresh(path + '.gz', path))) {
      body = await readFile(path + '.gz');
      headers['Content-Encoding'] = 'gzip';
    } else {
      body = await readFile(path);
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  } catch (error) {
    response.writeHead(500, { 'Content-Type': 'text/plain' }).end('server error');
  }
});

server.listen(port, '127.0.0.1', () => {
  const address = server.address();
  console.log(`Serving ${root} at http://127.0.0.1:${address.port}/`);
});
