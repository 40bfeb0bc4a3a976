// bwip-js's request handler on Node's http server, one worker a core
// (Node's cluster), as its own cluster example runs it: /?bcid=... is a
// PNG through bwipjs.request; /svg?bcid=... the same options through
// bwipjs.toSVG, which the request handler does not offer.
//   node bwipjs.js PORT WORKERS
"use strict";
const cluster = require("cluster");
const http = require("http");
const url = require("url");
const path = require("path");
const bwipjs = require(path.join(__dirname, "../../js/node_modules/bwip-js"));

const port = Number(process.argv[2] || 3030);
const workers = Number(process.argv[3] || 1);

if (cluster.isPrimary && workers > 1) {
    for (let i = 0; i < workers; i++) cluster.fork();
} else {
    http.createServer((req, res) => {
        if (req.url.startsWith("/?bcid=")) return bwipjs.request(req, res);
        if (req.url.startsWith("/svg?bcid=")) {
            try {
                const opts = url.parse(req.url, true).query;
                for (const id in opts) if (opts[id] === "") opts[id] = true;
                const svg = bwipjs.toSVG(opts);
                res.writeHead(200, { "Content-Type": "image/svg+xml" });
                return res.end(svg, "utf8");
            } catch (e) {
                res.writeHead(400, { "Content-Type": "text/plain" });
                return res.end("" + e, "utf8");
            }
        }
        res.writeHead(404, { "Content-Type": "text/plain" });
        res.end("BWIPJS: Unknown request format.", "utf8");
    }).listen(port, "127.0.0.1");
}
