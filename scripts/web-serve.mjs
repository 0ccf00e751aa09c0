// A static file server for the built page, on 127.0.0.1 only. Prints its URL on a line of its
// own as soon as it listens. Usage: node scripts/web-serve.mjs FOLDER [PORT] (0: any free port)
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
};

export function serve(folder, port = 0) {
    const root = normalize(folder + sep);
    const server = createServer(async (request, response) => {
        let path;
        try {
            path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        } catch {
            response.writeHead(400).end();
            return;
        }
        const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
        if (!file.startsWith(root) || !(extname(file) in types)) {
            response.writeHead(404).end();
            return;
        }
        try {
            const body = await readFile(file);
            response.writeHead(200, { 'Content-Type': types[extname(file)], 'Cache-Control': 'no-cache' });
            response.end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => resolve(server));
    });
}

if (import.meta.url === `file://${process.argv[1]}`) {
    const port = Number(process.argv[3] ?? 8080);
    try {
        const server = await serve(process.argv[2], port);
        process.stdout.write(`http://127.0.0.1:${server.address().port}/\n`);
    } catch (error) {
        const reason =
            error.code === 'EADDRINUSE' ? `port ${port} is taken; choose another (0 picks a free one)`
            : error.code === 'EACCES' ? `port ${port} needs privileges; choose one above 1023`
            : error.message;
        process.stderr.write(`scripts/web: cannot serve on 127.0.0.1:${port}: ${reason}\n`);
        process.exit(1);
    }
}
