#!/usr/bin/env python3
"""quillmark serve from the outside, over 127.0.0.1 only: real clients (curl,
wrk, haproxy, Python's http.client and raw sockets) against a service the
test starts on a free port, every picture read back by zbarimg (SVG after
rsvg-convert, EPS and PDF after Ghostscript, WMF after libwmf's wmf2gd) and
by ZXing where its reader is built.
    serve_test.py GROUP QUILLMARK [ZXING_READ]
Exit 0 passed, 1 failed, 77 skipped (a tool missing)."""

import http.client
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

GROUP, QM = sys.argv[1], sys.argv[2]
ZXING = sys.argv[3] if len(sys.argv) > 3 else ""
EAN = "5901234123457"
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


def need(*tools):
    for tool in tools:
        if shutil.which(tool) is None:
            print("SKIP: %s is not installed" % tool)
            sys.exit(77)


class Service:
    """quillmark serve on a free port of 127.0.0.1, its log in a file."""

    def __init__(self, *args, work, env=None):
        self.log_path = os.path.join(work, "serve-%d.log" % id(self))
        self.log = open(self.log_path, "w+b")
        self.process = subprocess.Popen(
            [QM, "serve", "--listen", "127.0.0.1:0", *args],
            stdout=subprocess.DEVNULL, stderr=self.log, env=env)
        deadline = time.monotonic() + 10
        self.port = None
        while time.monotonic() < deadline and self.port is None:
            found = re.search(rb"listening on 127\.0\.0\.1:(\d+)", open(self.log_path, "rb").read())
            if found:
                self.port = int(found.group(1))
            elif self.process.poll() is not None:
                break
            else:
                time.sleep(0.02)
        if self.port is None:
            raise RuntimeError("the service did not start: " + self.text_log())

    def text_log(self):
        return open(self.log_path, "rb").read().decode("utf-8", "replace")

    def connection(self, timeout=10):
        return http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)

    def get(self, target, headers=None, method="GET", body=None):
        c = self.connection()
        c.request(method, target, body=body, headers=headers or {})
        r = c.getresponse()
        data = r.read()
        c.close()
        return r, data

    def rss_kib(self):
        for line in open("/proc/%d/status" % self.process.pid):
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
        return 0

    def counted(self, key, at_least, seconds=10):
        """The metrics once the service has counted at least at_least of
        key: it counts an answer once it has sent it, a moment after its
        client may have read it."""
        deadline = time.monotonic() + seconds
        self.polls = 0
        while True:
            m = self.metrics()
            self.polls += 1
            if m.get(key, 0) >= at_least or time.monotonic() > deadline:
                return m
            time.sleep(0.01)

    def metrics(self):
        r, data = self.get("/metrics")
        if r.status != 200:
            raise RuntimeError("/metrics answered %d: %r" % (r.status, data[:200]))
        return parse_metrics(data.decode())

    def stop(self, timeout=20):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


def parse_metrics(text):
    """The Prometheus text format, read by its own rules: a HELP and a TYPE
    before each family's samples, every sample NAME{LABELS} VALUE."""
    samples, types = {}, {}
    sample = re.compile(r'^([a-zA-Z_:][a-zA-Z0-9_:]*)(\{(?:[a-zA-Z_][a-zA-Z0-9_]*="[^"]*",?)*\})? (\S+)$')
    for line in text.splitlines():
        if line.startswith("# TYPE "):
            _, _, name, kind = line.split(" ", 3)
            types[name] = kind
            continue
        if line.startswith("#") or not line:
            continue
        m = sample.match(line)
        if m is None:
            fail("metrics: not a sample line: %r" % line)
            continue
        name, labels, value = m.group(1), m.group(2) or "", m.group(3)
        family = re.sub(r"_(bucket|sum|count)$", "", name)
        if family not in types and name not in types:
            fail("metrics: %s has no TYPE line before it" % name)
        samples[name + labels] = float(value)
    return samples


def raster(path, small=False):
    """The picture as a PNG for the decoders; small, at half the
    resolution, for ZXing's reader, which asserts on a symbol it finds on
    many lines of a tall picture."""
    out = path + (".small.png" if small else ".png")
    dpi, side = ("300", "600") if small else ("600", "2400")
    if path.endswith(".svg"):
        cmd = ["rsvg-convert", "--dpi-x", "300", "--dpi-y", "300", path, "-o", out]
    elif path.endswith(".eps"):
        cmd = ["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-r" + dpi,
               "-dEPSCrop", "-sOutputFile=" + out, path]
    elif path.endswith(".pdf"):
        cmd = ["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-r" + dpi,
               "-sOutputFile=" + out, path]
    elif path.endswith(".wmf"):
        cmd = ["wmf2gd", "--maxwidth=" + side, "--maxheight=" + side, "--maxpect", "-t", "png", "-o",
               out, path]
    elif path.endswith(".bmp"):
        cmd = ["convert", path, out]
    else:
        shutil.copy(path, out)
        return out
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    return out


def zbar(png):
    run = subprocess.run(["zbarimg", "-q", png], capture_output=True, timeout=60)
    return sorted(run.stdout.decode("latin-1").splitlines())


def zxing(png, fmt):
    if not ZXING:
        return None
    run = subprocess.run([ZXING, fmt, png], capture_output=True, timeout=60)
    return sorted(run.stdout.decode("latin-1").splitlines())


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


def quote(text):
    from urllib.parse import quote as q
    return q(text, safe="")


# --- every format, read back --------------------------------------------------

def group_formats(work):
    need("zbarimg", "rsvg-convert", "gs", "wmf2gd", "convert")
    media = {"png": "image/png", "svg": "image/svg+xml", "eps": "application/postscript",
             "pdf": "application/pdf", "bmp": "image/bmp", "wmf": "image/wmf"}
    with Service("-j2", work=work) as s:
        # (how asked, format, text, symbology, what zbar reads, ZXing's format)
        rows = [("GET", f, EAN, "", ["EAN-13:" + EAN], "EAN-13") for f in media]
        rows += [("POST", f, "QUILL-42", "code128", ["CODE-128:QUILL-42"], "Code128")
                 for f in ("png", "svg", "pdf")]
        # A form-encoded blank ("+") and a byte beyond ASCII's letters ("%2F").
        rows += [("GET", "png", "QUILL 4/2", "code128", ["CODE-128:QUILL 4/2"], "Code128")]
        for how, fmt, text, symbology, expected, zx in rows:
            fields = {"text": text, "format": fmt}
            if symbology:
                fields["symbology"] = symbology
            if how == "GET":
                from urllib.parse import urlencode
                r, data = s.get("/render?" + urlencode(fields))
            else:
                r, data = s.get("/render", {"Content-Type": "application/json"}, "POST",
                                json.dumps(fields))
            name = "%s %s %s" % (how, fmt, text)
            if r.status != 200:
                fail("%s: status %d %r" % (name, r.status, data[:200]))
                continue
            if r.getheader("Content-Type") != media[fmt]:
                fail("%s: Content-Type %s" % (name, r.getheader("Content-Type")))
            if r.getheader("Content-Length") != str(len(data)):
                fail("%s: Content-Length %s for %d bytes" % (name, r.getheader("Content-Length"), len(data)))
            tag = r.getheader("ETag") or ""
            if not re.fullmatch(r'"[0-9a-f]{32}"', tag):
                fail("%s: ETag %r is not a strong tag" % (name, tag))
            cache = r.getheader("Cache-Control") or ""
            if "public" not in cache or int(re.search(r"max-age=(\d+)", cache + " max-age=0").group(1)) < 86400:
                fail("%s: Cache-Control %r" % (name, cache))
            path = os.path.join(work, "%s-%s.%s" % (how, re.sub(r"\W", "_", text), fmt))
            open(path, "wb").write(data)
            png = raster(path)
            got = zbar(png)
            if got != expected:
                fail("%s: zbar reads %s, not %s" % (name, got, expected))
            read = zxing(raster(path, small=True), zx)
            if read is not None and read != ["%s:%s" % (zx, text)]:
                fail("%s: ZXing reads %s" % (name, read))

        # The service's picture is the program's for the same words.
        for fmt, args in (("png", []), ("svg", ["--xdim", "0.5mm"]), ("eps", ["--rotate", "90"])):
            subprocess.run([QM, "--format", fmt, "-o", os.path.join(work, "program." + fmt), *args, EAN],
                           check=True, timeout=60)
            query = "&".join("%s=%s" % (a[2:], quote(b)) for a, b in zip(args[::2], args[1::2]))
            r, data = s.get("/render?text=%s&format=%s&%s" % (EAN, fmt, query))
            if data != open(os.path.join(work, "program." + fmt), "rb").read():
                fail("%s %s: the service's picture is not the program's" % (fmt, args))

        # The options' words reach the library: what the picture shows.
        def size(query):
            r, data = s.get("/render?text=%s&%s" % (EAN, query))
            return png_size(data) if r.status == 200 else r.status
        base = size("")
        for query, check, why in (
                ("rotate=90", lambda w, h: (w, h) == (base[1], base[0]), "turned a quarter"),
                ("dpi=600", lambda w, h: abs(w - 2 * base[0]) <= 2, "twice the pixels"),
                ("size=600x200px", lambda w, h: (w, h) == (600, 200), "the size asked"),
                ("quiet-zone=0", lambda w, h: w < base[0], "no quiet zones"),
                ("text-position=none", lambda w, h: w == base[0], "as wide, no text")):
            got = size(query)
            if not isinstance(got, tuple) or not check(*got):
                fail("%s (%s): %s, base %s" % (query, why, got, base))

        # JSON numbers are the option's words as written.
        for fields, query in (({"rotate": 90}, "rotate=90"), ({"xdim": 0.5}, "xdim=0.5"),
                              ({"dpi": 600, "mono": False}, "dpi=600")):
            r, posted = s.get("/render", {}, "POST", json.dumps(dict(fields, text=EAN)))
            g, got = s.get("/render?text=%s&%s" % (EAN, query))
            if r.status != 200 or posted != got or png_size(posted) == base:
                fail("JSON %s: %d, the GET's picture %s" % (fields, r.status, posted == got))
        # A GET and a POST of the same words: the same tag; the tag asked
        # again: 304 without a body; HEAD: the GET's fields without a body.
        r1, d1 = s.get("/render?text=%s&format=svg&xdim=0.4mm&mono=true" % EAN)
        r2, d2 = s.get("/render", {}, "POST",
                       json.dumps({"text": EAN, "format": "svg", "xdim": "0.4mm", "mono": True}))
        tag = r1.getheader("ETag")
        if tag != r2.getheader("ETag") or d1 != d2:
            fail("GET and POST of the same words: tags %s %s" % (tag, r2.getheader("ETag")))
        for header, status in ((tag, 304), ('"0000"', 200), ("W/" + tag, 304), ('"x", ' + tag, 304), ("*", 304)):
            r, data = s.get("/render?text=%s&format=svg&xdim=0.4mm&mono=true" % EAN,
                            {"If-None-Match": header})
            if r.status != status or (status == 304 and (data or r.getheader("ETag") != tag)):
                fail("If-None-Match %s: %d with %d bytes" % (header, r.status, len(data)))
        r, data = s.get("/render?text=%s&format=svg&xdim=0.4mm" % EAN, {"If-None-Match": tag})
        if r.status != 200:
            fail("another picture's tag gave %d" % r.status)
        r, data = s.get("/render?text=%s" % EAN, method="HEAD")
        g, body = s.get("/render?text=%s" % EAN)
        if r.status != 200 or data or r.getheader("Content-Length") != str(len(body)):
            fail("HEAD: %d, %d bytes, Content-Length %s" % (r.status, len(data), r.getheader("Content-Length")))
        # The program's warning of a module far from the one asked comes along.
        warned = subprocess.run([QM, "--xdim", "0.3mm", "--dpi", "72", "-o", os.path.join(work, "w.png"), EAN],
                                capture_output=True, text=True, timeout=30).stderr.strip()
        r, _ = s.get("/render?text=%s&xdim=0.3mm&dpi=72" % EAN)
        if not warned or "quillmark: " + (r.getheader("Quillmark-Note") or "") != warned:
            fail("the module's warning: %r, the program's %r" % (r.getheader("Quillmark-Note"), warned))
        r, _ = s.get("/render?text=%s" % EAN)
        if r.getheader("Quillmark-Note") is not None:
            fail("a note on a picture without one")
        # curl, another client, reads the same picture.
        out = os.path.join(work, "curl.png")
        run = subprocess.run(["curl", "-sS", "-f", "-o", out, "-w", "%{http_code} %{content_type}",
                              "http://127.0.0.1:%d/render?text=%s" % (s.port, EAN)],
                             capture_output=True, timeout=30)
        if run.stdout != b"200 image/png" or zbar(out) != ["EAN-13:" + EAN]:
            fail("curl: %r %r" % (run.stdout, run.stderr))
        if s.stop() != 0:
            fail("SIGTERM: the service did not exit 0")


# --- every error status -------------------------------------------------------

def program_message(*args):
    run = subprocess.run([QM, "-o", "/dev/null", "--format", "png", *args], capture_output=True, timeout=30)
    return run.stderr.decode().splitlines()[0].removeprefix("quillmark: ")


def raw(port, data, timeout=5, shut=True):
    """The bytes a raw socket gets back for these bytes sent."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as c:
        try:
            c.sendall(data)
            if shut:
                c.shutdown(socket.SHUT_WR)
        except OSError:
            pass
        out = b""
        try:
            while True:
                chunk = c.recv(65536)
                if not chunk:
                    break
                out += chunk
        except OSError:
            pass
        return out


def status_of(reply):
    m = re.match(rb"HTTP/1\.[01] (\d{3}) ", reply)
    return int(m.group(1)) if m else None


def group_errors(work):
    group_errors_of_the_service(work)
    # The service's own command line: its exit codes and sentences.
    taken = socket.socket()
    taken.bind(("127.0.0.1", 0))
    taken.listen()
    for args, code, words in ((["--listen", "nonsense"], 64, "ADDR:PORT"),
                              (["--listen", "127.0.0.1:99999"], 64, "0 to 65535"),
                              (["--listen", "localhost:80"], 64, "not an IP address"),
                              (["-j", "0"], 64, "1 to 256"),
                              (["--max-body", "-1"], 64, "whole number"),
                              (["--frobnicate"], 64, "unknown option --frobnicate"),
                              (["--listen", "127.0.0.1:%d" % taken.getsockname()[1]], 2, "in use")):
        run = subprocess.run([QM, "serve", *args], capture_output=True, text=True, timeout=10)
        if run.returncode != code or words not in run.stderr:
            fail("quillmark serve %s: exit %d, %r" % (" ".join(args), run.returncode, run.stderr))
    taken.close()
    with Service("-j2", "--max-body", "4096", "--max-target", "2048", "--max-header", "4096",
                 work=work) as s:
        # (name, method, target, headers, body, status, what the JSON error says)
        bad_check = program_message("-t", "ean13", "5901234123458")
        bad_char = program_message("-t", "code39", "abc")
        bad_option = program_message("--xdim", "banana", "X")
        rows = [
            ("wrong check digit: the program's sentence", "GET",
             "/render?symbology=ean13&text=5901234123458", {}, None, 400, bad_check),
            ("a character Code 39 lacks", "GET", "/render?symbology=code39&text=abc", {}, None, 400, bad_char),
            ("a length the library refuses", "GET", "/render?xdim=banana&text=X", {}, None, 400, bad_option),
            ("the same in JSON", "POST", "/render", {}, '{"xdim": "banana", "text": "X"}', 400, bad_option),
            ("no text", "GET", "/render?format=svg", {}, None, 400, "no text given"),
            ("an empty text", "GET", "/render?text=", {}, None, 400, "empty text"),
            ("an unknown field", "GET", "/render?text=1&colour_=red", {}, None, 400, 'unknown field "colour_"'),
            ("the output file is not the service's", "GET", "/render?text=1&output=/etc/passwd", {}, None,
             400, "not a field of the service"),
            ("a batch is not the service's", "GET", "/render?text=1&input=/etc/passwd", {}, None, 400,
             "not a field of the service"),
            ("an unknown format", "GET", "/render?text=1&format=gif", {}, None, 400, "--format takes"),
            ("a switch given a word", "GET", "/render?text=1&mono=maybe", {}, None, 400, "true or false"),
            ("a value given true", "POST", "/render", {}, '{"text": "1", "xdim": true}', 400, "takes a value"),
            ("two texts", "GET", "/render?text=1&text=2", {}, None, 400, "one text"),
            ("a NUL in the text", "GET", "/render?text=1%002", {}, None, 400, "NUL"),
            ("a broken percent", "GET", "/render?text=1%2", {}, None, 400, "percent-encoding"),
            ("JSON that is not an object", "POST", "/render", {}, "[1, 2]", 400, "not a JSON object"),
            ("JSON cut short", "POST", "/render", {}, '{"text": "1"', 400, "not a JSON object"),
            ("a field of an array", "POST", "/render", {}, '{"text": ["1"]}', 400, "takes a string"),
            ("nothing there", "GET", "/nothing", {}, None, 404, "nothing at /nothing"),
            ("the root", "GET", "/", {}, None, 404, "nothing at /"),
            ("DELETE of /render", "DELETE", "/render?text=1", {}, None, 405, "GET, HEAD, POST"),
            ("POST of /metrics", "POST", "/metrics", {}, "{}", 405, "GET, HEAD"),
            ("PUT of /healthz", "PUT", "/healthz", {}, "x", 405, "GET, HEAD"),
            ("a body beyond the limit", "POST", "/render", {}, '{"text": "%s"}' % ("1" * 5000), 413, "too large"),
            ("a target beyond the limit, whole", "GET", "/render?text=" + "1" * 2100, {}, None, 414, "too long"),
            ("a target beyond every limit", "GET", "/render?text=" + "1" * 9000, {}, None, 414, "too long"),
            ("a field beyond the limit", "GET", "/render?text=1", {"X-Big": "a" * 5000}, None, 431, "too large"),
            ("many fields beyond the limit", "GET", "/render?text=1",
             {"X-%d" % i: "v" * 40 for i in range(200)}, None, 431, "too large"),
        ]
        seen = {}
        for name, method, target, headers, body, status, words in rows:
            try:
                r, data = s.get(target, headers, method, body)
            except (OSError, http.client.HTTPException) as e:
                fail("%s: %s" % (name, e))
                continue
            seen[status] = seen.get(status, 0) + 1
            if r.status != status:
                fail("%s: %d, not %d: %r" % (name, r.status, status, data[:200]))
                continue
            if r.getheader("Content-Type") != "application/json" or r.getheader("Content-Length") != str(len(data)):
                fail("%s: %s, Content-Length %s" % (name, r.getheader("Content-Type"), r.getheader("Content-Length")))
            try:
                error = json.loads(data)["error"]
            except (ValueError, KeyError):
                fail("%s: the body is not JSON with an error: %r" % (name, data[:200]))
                continue
            if words not in error:
                fail("%s: %r does not say %r" % (name, error, words))
            if status == 405 and r.getheader("Allow") != words:
                fail("%s: Allow %r" % (name, r.getheader("Allow")))
            if status >= 400 and r.getheader("ETag"):
                fail("%s: a refusal with an ETag" % name)

        # Bytes that are no HTTP: 400 and the connection closed.
        for name, data in (("a request line of garbage", b"BLAH\r\n\r\n"),
                           ("no version", b"GET /render?text=1\r\n\r\n"),
                           ("a version from the future", b"GET /healthz HTTP/9.9\r\n\r\n"),
                           ("a field without a colon", b"GET /healthz HTTP/1.1\r\nHost x\r\n\r\n"),
                           ("a bad chunk", b"POST /render HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"),
                           ("binary", bytes(range(256)) * 4)):
            reply = raw(s.port, data)
            if status_of(reply) != 400:
                fail("%s: %r" % (name, reply[:80]))
            seen[400] = seen.get(400, 0) + 1
        # A chunked body beyond the limit.
        chunk = b"1000\r\n" + b"1" * 4096 + b"\r\n"
        reply = raw(s.port, b"POST /render HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk * 2 + b"0\r\n\r\n")
        if status_of(reply) != 413:
            fail("a chunked body beyond the limit: %r" % reply[:80])
        seen[413] = seen.get(413, 0) + 1
        # A body sent after 100 Continue.
        reply = raw(s.port, b"POST /render HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 15\r\n"
                    b"Connection: close\r\n\r\n", shut=False, timeout=2)
        if not reply.startswith(b"HTTP/1.1 100 Continue\r\n\r\n"):
            fail("Expect: 100-continue: %r" % reply[:80])
        # healthz, and the metrics count what the client saw.
        r, data = s.get("/healthz")
        if r.status != 200 or data != b"ok\n" or r.getheader("Cache-Control") != "no-store":
            fail("healthz: %d %r" % (r.status, data))
        m = s.metrics()
        for status, count in seen.items():
            total = sum(v for k, v in m.items()
                        if k.startswith('quillmark_http_requests_total{status="%d"' % status))
            if total != count:
                fail("metrics: %d requests of %d, the client saw %d" % (total, status, count))
        buckets = [v for k, v in m.items() if k.startswith("quillmark_http_request_duration_seconds_bucket")]
        if buckets != sorted(buckets) or buckets[-1] != m.get("quillmark_http_request_duration_seconds_count"):
            fail("metrics: the histogram's buckets %s" % buckets)
        if m.get("quillmark_http_requests_in_flight") != 1:
            fail("metrics: %s in flight while only /metrics is" % m.get("quillmark_http_requests_in_flight"))
        # One line a request in the access log, with its status.
        s.stop()
        lines = [l for l in s.text_log().splitlines() if l.startswith("127.0.0.1:")]
        logged = {}
        for l in lines:
            m2 = re.search(r'" (\d{3}) \d+ [0-9.]+ms', l)
            if m2:
                logged[int(m2.group(1))] = logged.get(int(m2.group(1)), 0) + 1
        for status, count in seen.items():
            if logged.get(status, 0) != count:
                fail("access log: %d lines of %d, the client saw %d" % (logged.get(status, 0), status, count))
        if any("\x01" in l or "\x00" in l for l in lines):
            fail("access log: a control character written as it came")


def group_errors_of_the_service(work):
    """A machine without the text's faces: the service's fault, 500 with
    the program's sentence, and a picture without text still drawn."""
    conf = os.path.join(work, "fonts.conf")
    open(conf, "w").write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                          '<fontconfig><dir>%s/none</dir><cachedir>%s/cache</cachedir></fontconfig>\n'
                          % (work, work))
    env = dict(os.environ, FONTCONFIG_FILE=conf)
    said = subprocess.run([QM, "-o", "-", "--format", "png", EAN], capture_output=True, env=env,
                          timeout=30).stderr.decode().strip().removeprefix("quillmark: ")
    with Service("-j1", work=work, env=env) as s:
        r, data = s.get("/render?text=" + EAN)
        error = json.loads(data).get("error") if r.getheader("Content-Type") == "application/json" else None
        if r.status != 500 or error != said:
            fail("no faces: %d %r, the program says %r" % (r.status, error, said))
        r, data = s.get("/render?text=%s&text-position=none" % EAN)
        if r.status != 200 or png_size(data) is None:
            fail("no faces, no text: %d" % r.status)


# --- hostile clients -----------------------------------------------------------

def timed_get(port, target="/render?text=" + EAN, timeout=5):
    start = time.monotonic()
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    c.request("GET", target)
    r = c.getresponse()
    data = r.read()
    c.close()
    return r.status, data, time.monotonic() - start


def group_hostile(work):
    with Service("-j4", "--request-timeout", "3000", "--idle-timeout", "2000", work=work) as s:
        # A slowloris: 500 connections each sending a header a byte at a
        # time; a normal request is served within a second all along.
        stop = threading.Event()
        slow = []
        for i in range(500):
            c = socket.create_connection(("127.0.0.1", s.port), timeout=5)
            c.sendall(b"GET /render?text=1 HTTP/1.1\r\n")
            slow.append(c)

        def drip():
            while not stop.is_set():
                for c in slow:
                    try:
                        c.send(b"X")
                    except OSError:
                        pass
                stop.wait(0.2)
        dripper = threading.Thread(target=drip)
        dripper.start()
        worst = 0
        for _ in range(10):
            status, data, seconds = timed_get(s.port)
            worst = max(worst, seconds)
            if status != 200:
                fail("under a slowloris: %d" % status)
            time.sleep(0.1)
        if worst > 1:
            fail("under a slowloris of 500 connections a request took %.3f s" % worst)
        if s.metrics()["quillmark_http_connections_open"] < 400:
            fail("the slowloris' connections were not open")
        # The request timeout ends them all, a byte at a time or not.
        deadline = time.monotonic() + 8
        while time.monotonic() < deadline and s.metrics()["quillmark_http_connections_open"] > 1:
            time.sleep(0.2)
        lingering = s.metrics()["quillmark_http_connections_open"] - 1
        stop.set()
        dripper.join()
        for c in slow:
            c.close()
        if lingering > 0:
            fail("the request timeout left %d slow connections open" % lingering)

        # An idle connection is closed after the idle timeout.
        c = socket.create_connection(("127.0.0.1", s.port), timeout=6)
        start = time.monotonic()
        closed = c.recv(1) == b""
        if not closed or not 1.5 < time.monotonic() - start < 4:
            fail("an idle connection: closed %s after %.2f s" % (closed, time.monotonic() - start))
        c.close()

        # Clients that go away in the middle of a large answer (a reset, a
        # close), or before it, or with half a request.
        big = "/render?text=%s&size=8000x4000px&format=bmp" % EAN
        status, data, _ = timed_get(s.port, big)
        if status != 200 or len(data) < 1000000:
            fail("the large picture: %d, %d bytes" % (status, len(data)))
        for i in range(200):
            c = socket.create_connection(("127.0.0.1", s.port), timeout=5)
            c.sendall(("GET %s HTTP/1.1\r\nHost: x\r\n\r\n" % big).encode())
            if i % 4 == 0:
                c.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
            elif i % 4 == 1:
                c.recv(100)
            elif i % 4 == 2:
                c.sendall(b"GET /render?te")
            c.close()
        deadline = time.monotonic() + 10
        m = s.metrics()
        while time.monotonic() < deadline and (m["quillmark_http_connections_open"] > 1 or
                                               m["quillmark_http_requests_in_flight"] > 1):
            time.sleep(0.2)
            m = s.metrics()
        if m["quillmark_http_connections_open"] > 1 or m["quillmark_http_requests_in_flight"] > 1:
            fail("clients gone left %s connections, %s in flight" % (
                m["quillmark_http_connections_open"], m["quillmark_http_requests_in_flight"]))
        status, data, _ = timed_get(s.port)
        if status != 200:
            fail("after the clients that went away: %d" % status)
        if s.stop() != 0:
            fail("SIGTERM after hostile clients: not exit 0")

    # Requests pipelined in one write are answered in order.
    with Service("-j2", work=work) as s:
        reply = raw(s.port, b"GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"
                    b"GET /render?text=1 HTTP/1.1\r\nHost: x\r\n\r\n"
                    b"GET /nothing HTTP/1.1\r\nHost: x\r\n\r\n", shut=True)
        statuses = [int(x) for x in re.findall(rb"HTTP/1\.1 (\d{3}) ", reply)]
        if statuses != [200, 200, 404]:
            fail("pipelined requests: %s" % statuses)
        # HTTP/1.0: answered as 1.0 and closed, unless it asks to keep alive.
        reply = raw(s.port, b"GET /healthz HTTP/1.0\r\n\r\n", shut=False)
        if not reply.startswith(b"HTTP/1.0 200 ") or not reply.endswith(b"ok\n"):
            fail("HTTP/1.0: %r" % reply[:80])

    # The cap on connections: beyond it, 503 at once, and room again after.
    with Service("-j2", "--max-connections", "8", work=work) as s:
        held = [socket.create_connection(("127.0.0.1", s.port)) for _ in range(8)]
        time.sleep(0.2)
        reply = raw(s.port, b"GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n")
        if status_of(reply) != 503:
            fail("beyond the cap: %r" % reply[:60])
        for c in held:
            c.close()
        time.sleep(0.3)
        status, _, _ = timed_get(s.port, "/healthz")
        if status != 200:
            fail("below the cap again: %d" % status)


# --- 10 000 requests with and without keep-alive -------------------------------

def group_keepalive(work):
    with Service("-j4", work=work) as s:
        first, reference = s.get("/render?text=" + EAN)
        if first.status != 200:
            fail("the first label: %d %r" % (first.status, reference[:200]))
            return
        key = 'quillmark_http_requests_total{status="200",format="png"}'
        counted = 1
        for keep in (True, False):
            results = []

            def client(n):
                c = s.connection()
                for _ in range(n):
                    headers = {} if keep else {"Connection": "close"}
                    c.request("GET", "/render?text=" + EAN, headers=headers)
                    r = c.getresponse()
                    data = r.read()
                    results.append((r.status, data == reference, r.getheader("Connection"),
                                    r.will_close))
                    if not keep:
                        c.close()
                c.close()
            threads = [threading.Thread(target=client, args=(2500,)) for _ in range(4)]
            before = s.counted(key, counted)
            for t in threads:
                t.start()
            for t in threads:
                t.join()
            after = s.counted(key, counted + 10000)
            counted += 10000
            name = "keep-alive" if keep else "Connection: close"
            if len(results) != 10000 or not all(st == 200 and same for st, same, _, _ in results):
                fail("%s: %d answers, %d right" % (name, len(results),
                                                   sum(1 for st, same, _, _ in results if st == 200 and same)))
            if after.get(key, 0) - before.get(key, 0) != 10000:
                fail("%s: the service counted %d" % (name, after.get(key, 0) - before.get(key, 0)))
            connections = after["quillmark_http_connections_total"] - before["quillmark_http_connections_total"]
            # The metrics' own connections after the run, and 4 or 10 000.
            if connections != (4 if keep else 10000) + s.polls:
                fail("%s: %d connections for 10 000 requests" % (name, connections - 1))
            if keep and any(closing for _, _, _, closing in results):
                fail("keep-alive: the service closed a connection")
            if not keep and not all(h == "close" for _, _, h, _ in results):
                fail("Connection: close: an answer without Connection: close")
        if s.stop() != 0:
            fail("keep-alive: not exit 0 on SIGTERM")


# --- memory over a soak --------------------------------------------------------

def wrk(port, seconds, connections=32, script=None, path="/render?text=" + EAN, threads=2):
    cmd = ["wrk", "-t%d" % threads, "-c%d" % connections, "-d%ds" % seconds, "--latency"]
    if script:
        cmd += ["-s", script]
    run = subprocess.run(cmd + ["http://127.0.0.1:%d%s" % (port, path)], capture_output=True,
                         timeout=seconds + 30)
    out = run.stdout.decode()
    done = re.search(r"(\d+) requests in", out)
    return (int(done.group(1)) if done else 0), out


MIX = """
-- Every format, a refusal and a 404 in turn.
local paths = {"/render?text=5901234123457", "/render?text=5901234123457&format=svg",
  "/render?text=QUILL-42&format=eps&symbology=code128", "/render?text=5901234123457&format=pdf",
  "/render?text=5901234123457&format=bmp", "/render?text=5901234123457&format=wmf",
  "/render?text=590123412345X&symbology=ean13", "/nothing"}
local i = 0
request = function()
  i = i + 1
  return wrk.format("GET", paths[i % #paths + 1])
end
"""


def group_soak(work):
    need("wrk")
    script = os.path.join(work, "mix.lua")
    open(script, "w").write(MIX)
    with Service("-j4", "--no-access-log", work=work) as s:
        done, _ = wrk(s.port, 3, script=script)
        warm = s.rss_kib()
        total, deadline = 0, time.monotonic() + 120
        while total < 200000 and time.monotonic() < deadline:
            n, out = wrk(s.port, 4, script=script)
            if "Non-2xx" in out and re.search(r"Socket errors: .*", out):
                pass
            total += n
        end = s.rss_kib()
        print("soak: %d requests, RSS %d KiB after the warm-up, %d KiB after" % (total, warm, end))
        if total < 200000:
            fail("soak: only %d requests in time" % total)
        if end > warm * 1.05:
            fail("soak: RSS grew from %d to %d KiB (%.1f %%)" % (warm, end, (end - warm) * 100.0 / warm))
        m = s.metrics()
        counted = m.get("quillmark_http_request_duration_seconds_count", 0)
        if counted < total + done:
            fail("soak: the service counted %d of %d requests" % (counted, total + done))
        if s.stop() != 0:
            fail("soak: not exit 0 on SIGTERM")


# --- SIGTERM during load -------------------------------------------------------

def group_sigterm(work):
    with Service("-j4", work=work) as s:
        _, reference = s.get("/render?text=" + EAN)
        lost, answered, refused, slow_ok = [], [0], [0], [0]
        lock = threading.Lock()
        stop_at = [None]

        def client(index):
            """Keep-alive requests in a loop; a connection the service ends
            with Connection: close is followed by a new one, which is
            refused once the service listens no more."""
            while True:
                try:
                    c = socket.create_connection(("127.0.0.1", s.port), timeout=10)
                except ConnectionRefusedError:
                    with lock:
                        refused[0] += 1
                    return
                f = c.makefile("rb")
                while True:
                    try:
                        c.sendall(("GET /render?text=%s HTTP/1.1\r\nHost: x\r\n\r\n" % EAN).encode())
                        r = http.client.HTTPResponse(c)
                        r.begin()
                        data = r.read()
                    except (OSError, http.client.HTTPException) as e:
                        with lock:
                            lost.append("client %d: %r" % (index, e))
                        c.close()
                        return
                    with lock:
                        answered[0] += 1
                    if r.status != 200 or data != reference:
                        with lock:
                            lost.append("client %d: %d" % (index, r.status))
                    if r.will_close:
                        c.close()
                        break

        def slow(index):
            """Half a request when SIGTERM comes, the rest after it."""
            c = socket.create_connection(("127.0.0.1", s.port), timeout=10)
            c.sendall(b"GET /render?text=" + EAN.encode())
            while stop_at[0] is None:
                time.sleep(0.01)
            time.sleep(0.3)
            c.sendall(b"&format=svg HTTP/1.1\r\nHost: x\r\n\r\n")
            try:
                r = http.client.HTTPResponse(c)
                r.begin()
                data = r.read()
                if r.status == 200 and data.startswith(b"<?xml") or b"<svg" in data[:200]:
                    with lock:
                        slow_ok[0] += 1
                else:
                    lost.append("slow %d: %d" % (index, r.status))
            except (OSError, http.client.HTTPException) as e:
                with lock:
                    lost.append("slow %d: %r" % (index, e))
            c.close()

        threads = [threading.Thread(target=client, args=(i,)) for i in range(16)]
        threads += [threading.Thread(target=slow, args=(i,)) for i in range(8)]
        for t in threads:
            t.start()
        time.sleep(1.5)
        stop_at[0] = time.monotonic()
        s.process.send_signal(signal.SIGTERM)
        code = s.process.wait(20)
        for t in threads:
            t.join(30)
        print("SIGTERM: %d answered, %d slow requests finished after it, %d refused after it, "
              "%.2f s to exit" % (answered[0], slow_ok[0], refused[0], time.monotonic() - stop_at[0]))
        if code != 0:
            fail("SIGTERM: exit %s" % code)
        if lost:
            fail("SIGTERM lost %d requests: %s" % (len(lost), lost[:5]))
        if slow_ok[0] != 8:
            fail("SIGTERM: %d of 8 requests in hand answered" % slow_ok[0])
        if answered[0] < 100:
            fail("SIGTERM: the load was only %d requests" % answered[0])


# --- two instances behind haproxy ---------------------------------------------

def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def group_haproxy(work):
    need("haproxy", "wrk")
    with Service("-j2", "--no-access-log", work=work) as a, Service("-j2", "--no-access-log", work=work) as b:
        port = free_port()
        config = os.path.join(work, "haproxy.cfg")
        open(config, "w").write("""
global
    maxconn 512
defaults
    mode http
    timeout connect 2s
    timeout client 10s
    timeout server 10s
frontend labels
    bind 127.0.0.1:%d
    default_backend quillmark
backend quillmark
    balance roundrobin
    option httpchk GET /healthz
    server a 127.0.0.1:%d check inter 500ms
    server b 127.0.0.1:%d check inter 500ms
""" % (port, a.port, b.port))
        proxy = subprocess.Popen(["haproxy", "-db", "-f", config], stdout=subprocess.DEVNULL,
                                 stderr=open(os.path.join(work, "haproxy.log"), "wb"))
        try:
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline:
                try:
                    if timed_get(port, "/healthz")[0] == 200:
                        break
                except OSError:
                    time.sleep(0.1)
            key = 'quillmark_http_requests_total{status="200",format="png"}'
            before = [a.metrics().get(key, 0), b.metrics().get(key, 0)]
            done, out = wrk(port, 5)
            after = [a.metrics().get(key, 0), b.metrics().get(key, 0)]
            served = [after[0] - before[0], after[1] - before[1]]
            print("haproxy: %d requests, %d and %d by the two instances" % (done, *served))
            if done < 1000 or "Non-2xx" in out or "Socket errors" in out:
                fail("haproxy: %d requests: %s" % (done, out))
            if sum(served) < done or min(served) < 0.4 * sum(served):
                fail("haproxy: the instances served %s of %d" % (served, done))
            # The picture through the proxy is the instance's.
            _, direct = a.get("/render?text=" + EAN)
            status, through, _ = timed_get(port)
            if through != direct:
                fail("haproxy: the picture through the proxy differs")
        finally:
            proxy.terminate()
            proxy.wait(10)


# --- the service's page: its blocks run ------------------------------------

def group_docs(work):
    need("curl", "zbarimg")
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    blocks = os.path.join(work, "blocks")
    index = subprocess.run(["bash", os.path.join(source, "tests/readme/extract.sh"),
                            os.path.join(source, "docs/service.md"), blocks],
                           capture_output=True, text=True, check=True).stdout.split("\n")
    # The page's commands are a checkout's: ./build/cli/quillmark.
    bin_dir = os.path.join(work, "build", "cli")
    os.makedirs(bin_dir)
    os.symlink(QM, os.path.join(bin_dir, "quillmark"))
    ran = 0
    for line in index:
        if not line.strip():
            continue
        name, at, mark = line.split()[:3]
        if mark == "skip" or not name.endswith(".sh"):
            continue
        # The page's port is the default one; the test's is a free one.
        script = open(os.path.join(blocks, name)).read().replace("8080", str(free_port()))
        run = subprocess.run(["bash", "-e", "-o", "pipefail", "-c", script], cwd=work,
                             env=dict(os.environ, PATH=bin_dir + ":" + os.environ["PATH"]),
                             capture_output=True, timeout=60)
        ran += 1
        if run.returncode != 0:
            fail("docs/service.md line %s: %s %s" % (at, run.stdout.decode()[-400:], run.stderr.decode()[-400:]))
    if ran == 0:
        fail("docs/service.md: no block ran")
    # Every option of quillmark serve --help is in the manual page's service section.
    manual = open(os.path.join(source, "docs/quillmark.1")).read()
    section = manual[manual.find(".SH SERVICE"):manual.find(".SH", manual.find(".SH SERVICE") + 1)]
    shown = subprocess.run([QM, "serve", "--help"], capture_output=True, text=True, timeout=30).stdout
    for option in sorted(set(re.findall(r"(?:^| )(--[a-z-]+)", shown, re.M))):
        if option.replace("-", "\\-") not in section:
            fail("quillmark serve --help shows %s, which the manual's SERVICE section lacks" % option)
    # The systemd unit, as systemd reads it, with this build's program.
    if shutil.which("systemd-analyze"):
        unit = open(os.path.join(source, "contrib/quillmark.service")).read()
        if "/usr/local/bin/quillmark serve" not in unit:
            fail("contrib/quillmark.service does not start quillmark serve")
        path = os.path.join(work, "quillmark.service")
        open(path, "w").write(unit.replace("/usr/local/bin/quillmark", QM))
        run = subprocess.run(["systemd-analyze", "verify", path], capture_output=True, text=True, timeout=60)
        complaints = [l for l in (run.stdout + run.stderr).splitlines() if l and "man quillmark" not in l]
        if complaints:
            fail("systemd-analyze verify: %s" % complaints)
    if os.path.exists(os.path.join(work, "label.png")) and zbar(os.path.join(work, "label.png")) != ["EAN-13:" + EAN]:
        fail("docs/service.md: label.png does not read as the EAN-13")


GROUPS = {"formats": group_formats, "errors": group_errors, "hostile": group_hostile,
          "keepalive": group_keepalive, "soak": group_soak, "sigterm": group_sigterm,
          "haproxy": group_haproxy, "docs": group_docs}

if __name__ == "__main__":
    need("curl")
    work = tempfile.mkdtemp()
    try:
        GROUPS[GROUP](work)
    except Exception as e:  # a test that breaks is a failure, with its reason
        import traceback
        traceback.print_exc()
        fail("%s: %r" % (GROUP, e))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%s: %s" % (GROUP, "%d failures" % len(failures) if failures else "passed"))
    sys.exit(1 if failures else 0)
