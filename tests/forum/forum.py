"""The local test forum: a small HTTP server on loopback ports for the tests.

It serves, byte for byte, answers that a test scripts and fixture pages kept
under fixtures/, and it records every request it receives (request line, header
lines in order, body) so that a test can assert exactly what was sent.

Two servers run side by side, "main" and "other", each on its own loopback
port chosen at run time; they share one script list and one record, and each
recorded request says which server took it. The second one is there for
cross-host tests (a redirect from one host:port to another).

Both servers speak HTTPS as well as plain HTTP on the same port: a connection
whose first byte opens a TLS handshake (0x16) is served over TLS, any other
as plain HTTP, so http://host:P and https://host:P reach the same forum. The
certificate is made at start-up with the openssl command, signed by a test CA
made with it, and its private keys live only in memory: the key files are
deleted as soon as they are loaded. A client trusts the forum by adding the CA
(GET /__ca) to its root store. Without the openssl command, or with --no-tls,
the forum serves plain HTTP only and /__ca answers 404.

What decides an answer, first match wins:
  1. A scripted answer (POST /__script), matched on server, method and path.
  2. A fixture file: for the path /a/b, fixtures/a/b.http is sent as it is
     (status line, headers and body, exact bytes); else fixtures/a/b is sent
     as a 200 answer with a Content-Type from its extension and the texts
     {{FORUM_HOST}}, {{FORUM_PORT}} and {{FORUM_OTHER_PORT}} replaced by the
     forum's address and ports. A path that
     ends in "/" looks for index.html (or index.html.http) there.
  3. A 404 whose body names the path.
Every answer is followed by closing the connection, so an answer needs no
Content-Length of its own to end.

Control endpoints (on either server; never recorded):
  POST /__reset       forget every script and every recorded request.
  POST /__script      add a script; the body is the exact answer bytes, and
                      request headers carry the rest:
                        X-Forum-Path    path to match (required): without "?"
                                        it matches the path part of a request
                                        target, with "?" the whole target
                        X-Forum-Method  verb to match, "*" (default) for any
                        X-Forum-Server  "main", "other" or "any" (default)
                        X-Forum-Times   answers before the script is used up;
                                        0 (default) for every time
                        X-Forum-Delay   milliseconds to wait before answering
                        X-Forum-Action  "answer" (default), "hang" (accept,
                                        never answer: hold the connection until
                                        the client closes it or X-Forum-Hang
                                        milliseconds pass, default 15000), or
                                        "close" (close without a byte)
                      Scripts are tried in the order they were added.
  GET  /__requests    every recorded request, oldest first, as
                        "FORUM-REQUESTS <n>\\n" then for each one
                        "<server> <head length> <body length> <tls|plain>\\n",
                        the head (request line and header lines joined by
                        CRLF, without the blank line) and the body, exact
                        bytes;
                      or as JSON with ?format=json (bytes as latin-1 text).
  GET  /__ca          the test CA's certificate (DER), which signed the
                      forum's own; 404 when the forum serves no TLS.

Run with_forum.py to wrap a command in a forum, or this file alone to poke at
it by hand (python3 forum.py [--host 127.x.y.z] [--port N] [--other-port N]
[--no-tls]);
from a shell, scripting is one request:
    curl -H 'X-Forum-Path: /x' --data-binary @answer.http http://HOST:PORT/__script
Loopback addresses only.
"""

import argparse
import ipaddress
import json
import os
import shutil
import socket
import socketserver
import ssl
import subprocess
import sys
import tempfile
import threading
import time

HOST = "127.0.0.1"
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
MAX_HEAD = 1 << 20
READ_TIMEOUT = 30.0

CONTENT_TYPES = {
    ".html": "text/html", ".htm": "text/html", ".txt": "text/plain",
    ".json": "application/json", ".js": "application/javascript",
    ".css": "text/css", ".png": "image/png", ".jpg": "image/jpeg",
    ".jpeg": "image/jpeg", ".gif": "image/gif", ".ico": "image/x-icon",
}


class Script:
    def __init__(self, path, method, server, times, delay_ms, action, hang_ms, answer):
        self.path, self.method, self.server = path, method, server
        self.times, self.delay_ms, self.action = times, delay_ms, action
        self.hang_ms, self.answer = hang_ms, answer

    def matches(self, server, method, target):
        if self.server not in ("any", server):
            return False
        if self.method not in ("*", method):
            return False
        wanted = target if "?" in self.path else target.split("?", 1)[0]
        return wanted == self.path


class Recorded:
    def __init__(self, server, head, body, tls=False):
        self.server, self.head, self.body, self.tls = server, head, body, tls


TLS_HANDSHAKE = 0x16
CERT_DAYS = "30"


def make_tls(host):
    """A server context with a certificate for `host`, and the DER bytes of
    the CA that signed it; (None, None) when the openssl command is missing
    or fails."""
    if shutil.which("openssl") is None:
        print("forum: no openssl command, serving plain HTTP only", file=sys.stderr)
        return None, None
    with tempfile.TemporaryDirectory(prefix="forum-tls-") as work:
        def path(name):
            return os.path.join(work, name)

        # Wine's certificate check compares the host only with DNS names of
        # the subject alternative name, Windows' also with IP addresses: the
        # address goes in as both, so that either accepts it.
        with open(path("server.ext"), "w") as f:
            f.write("subjectAltName=IP:%s,DNS:%s\n" % (host, host))
            f.write("basicConstraints=critical,CA:FALSE\n")
            f.write("keyUsage=critical,digitalSignature,keyEncipherment\n")
            f.write("extendedKeyUsage=serverAuth\n")
        commands = [
            ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", path("ca.key"),
             "-out", path("ca.pem"), "-days", CERT_DAYS, "-subj", "/CN=Test forum CA",
             "-addext", "basicConstraints=critical,CA:TRUE",
             "-addext", "keyUsage=critical,keyCertSign,cRLSign"],
            ["req", "-newkey", "rsa:2048", "-nodes", "-keyout", path("server.key"),
             "-out", path("server.csr"), "-subj", "/CN=%s" % host],
            ["x509", "-req", "-in", path("server.csr"), "-CA", path("ca.pem"),
             "-CAkey", path("ca.key"), "-CAcreateserial", "-out", path("server.pem"),
             "-days", CERT_DAYS, "-extfile", path("server.ext")],
            ["x509", "-in", path("ca.pem"), "-outform", "DER", "-out", path("ca.der")],
        ]
        for command in commands:
            done = subprocess.run(["openssl"] + command, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            if done.returncode != 0:
                print("forum: openssl %s failed, serving plain HTTP only: %s" % (
                    command[0], done.stderr.decode(errors="replace").strip()), file=sys.stderr)
                return None, None
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(path("server.pem"), path("server.key"))
        with open(path("ca.der"), "rb") as f:
            return context, f.read()


class Forum:
    """Both servers and the state they share."""

    def __init__(self, fixtures=FIXTURES, host=HOST, port=0, other_port=0, tls=True):
        if not ipaddress.ip_address(host).is_loopback:
            raise ValueError("the test forum listens on loopback addresses only, not %s" % host)
        self.fixtures = fixtures
        self.host = host
        self.tls_wanted = tls
        self.tls_context, self.ca_der = None, None
        self.wanted_ports = {"main": port, "other": other_port}
        self.lock = threading.Lock()
        self.scripts = []
        self.records = []
        self.servers = {}
        self.threads = []

    # State -----------------------------------------------------------------

    def reset(self):
        with self.lock:
            self.scripts.clear()
            self.records.clear()

    def add_script(self, script):
        with self.lock:
            self.scripts.append(script)

    def record(self, entry):
        with self.lock:
            self.records.append(entry)

    def take_script(self, server, method, target):
        with self.lock:
            for script in self.scripts:
                if script.matches(server, method, target):
                    if script.times > 0:
                        script.times -= 1
                        if script.times == 0:
                            self.scripts.remove(script)
                    return script
        return None

    def dump(self, as_json=False):
        with self.lock:
            records = list(self.records)
        if as_json:
            items = []
            for r in records:
                lines = r.head.decode("latin-1").split("\r\n")
                items.append({"server": r.server, "tls": r.tls, "request_line": lines[0],
                              "header_lines": lines[1:],
                              "body": r.body.decode("latin-1")})
            return json.dumps(items, indent=1).encode("utf-8"), "application/json"
        out = [b"FORUM-REQUESTS %d\n" % len(records)]
        for r in records:
            out.append(b"%s %d %d %s\n" % (r.server.encode(), len(r.head), len(r.body),
                                             b"tls" if r.tls else b"plain"))
            out.append(r.head)
            out.append(r.body)
        return b"".join(out), "application/octet-stream"

    def port(self, name="main"):
        return self.servers[name].server_address[1]

    # Fixtures --------------------------------------------------------------

    def fixture_answer(self, target):
        path = target.split("?", 1)[0]
        relative = path.lstrip("/")
        if relative == "" or relative.endswith("/"):
            relative += "index.html"
        root = os.path.realpath(self.fixtures)
        file = os.path.realpath(os.path.join(root, relative))
        if not file.startswith(root + os.sep):
            return None
        if os.path.isfile(file + ".http"):
            with open(file + ".http", "rb") as f:
                return f.read()
        if os.path.isfile(file):
            with open(file, "rb") as f:
                body = f.read()
            body = body.replace(b"{{FORUM_HOST}}", self.host.encode())
            body = body.replace(b"{{FORUM_PORT}}", str(self.port("main")).encode())
            body = body.replace(b"{{FORUM_OTHER_PORT}}", str(self.port("other")).encode())
            kind = CONTENT_TYPES.get(os.path.splitext(file)[1].lower(), "application/octet-stream")
            return simple_answer(200, "OK", body, kind)
        return None

    # Servers ---------------------------------------------------------------

    def start(self):
        if self.tls_wanted:
            self.tls_context, self.ca_der = make_tls(self.host)
        for name in ("main", "other"):
            server = ThreadingServer((self.host, self.wanted_ports[name]), Handler)
            server.forum, server.name = self, name
            self.servers[name] = server
            thread = threading.Thread(target=server.serve_forever, name="forum-" + name,
                                      daemon=True)
            thread.start()
            self.threads.append(thread)

    def stop(self):
        for server in self.servers.values():
            server.shutdown()
            server.server_close()
        for thread in self.threads:
            thread.join(timeout=5)


def simple_answer(status, reason, body, kind="text/plain"):
    head = "HTTP/1.1 %d %s\r\nContent-Type: %s\r\nContent-Length: %d\r\n\r\n" % (
        status, reason, kind, len(body))
    return head.encode("latin-1") + body


class ThreadingServer(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


class Handler(socketserver.BaseRequestHandler):
    """One connection: requests read one after the other until an answer is sent."""

    def handle(self):
        sock = self.request
        sock.settimeout(READ_TIMEOUT)
        self.pending = b""
        self.tls = False
        try:
            context = self.server.forum.tls_context
            if context is not None:
                first = sock.recv(1, socket.MSG_PEEK)
                if first and first[0] == TLS_HANDSHAKE:
                    sock = context.wrap_socket(sock, server_side=True)
                    self.tls = True
            try:
                while True:
                    request = self.read_request(sock)
                    if request is None:
                        return
                    if self.answer(sock, *request):
                        return
            finally:
                if self.tls:
                    self.close_tls(sock)
        except (OSError, ValueError):
            return

    @staticmethod
    def close_tls(sock):
        # close_notify, so that a body without Content-Length ends cleanly; a
        # client that has gone already is no error.
        try:
            sock.settimeout(0.5)
            sock.unwrap()
        except (OSError, ValueError):
            pass

    def read_exact(self, sock, count):
        while len(self.pending) < count:
            chunk = sock.recv(65536)
            if not chunk:
                raise ValueError("connection closed inside a body")
            self.pending += chunk
        data, self.pending = self.pending[:count], self.pending[count:]
        return data

    def read_line(self, sock):
        while b"\r\n" not in self.pending:
            chunk = sock.recv(65536)
            if not chunk:
                raise ValueError("connection closed inside a chunked body")
            self.pending += chunk
        line, self.pending = self.pending.split(b"\r\n", 1)
        return line

    def read_request(self, sock):
        while b"\r\n\r\n" not in self.pending:
            if len(self.pending) > MAX_HEAD:
                raise ValueError("request head too large")
            chunk = sock.recv(65536)
            if not chunk:
                return None
            self.pending += chunk
        head, self.pending = self.pending.split(b"\r\n\r\n", 1)
        lines = head.split(b"\r\n")
        parts = lines[0].decode("latin-1").split(" ")
        method, target = (parts + ["", ""])[:2]
        headers = {}
        for line in lines[1:]:
            name, _, value = line.decode("latin-1").partition(":")
            headers.setdefault(name.strip().lower(), value.strip())
        body = b""
        if headers.get("transfer-encoding", "").lower() == "chunked":
            while True:
                size = int(self.read_line(sock).split(b";")[0], 16)
                if size == 0:
                    while self.read_line(sock):
                        pass
                    break
                body += self.read_exact(sock, size)
                self.read_exact(sock, 2)
        elif headers.get("content-length"):
            body = self.read_exact(sock, int(headers["content-length"]))
        return method, target, headers, head, body

    def send(self, sock, data):
        sock.sendall(data)
        return True  # the connection ends after every answer

    def answer(self, sock, method, target, headers, head, body):
        forum, name = self.server.forum, self.server.name
        path = target.split("?", 1)[0]
        if path.startswith("/__"):
            return self.control(sock, method, path, target, headers, body)
        forum.record(Recorded(name, head, body, self.tls))
        script = forum.take_script(name, method, target)
        if script is None:
            answer = forum.fixture_answer(target)
            if answer is None:
                answer = simple_answer(404, "Not Found",
                                       ("forum: no script or fixture for %s" % target).encode())
            return self.send(sock, answer)
        if script.delay_ms:
            time.sleep(script.delay_ms / 1000.0)
        if script.action == "hang":
            self.hang(sock, script.hang_ms)
            return True
        if script.action == "close":
            return True
        return self.send(sock, script.answer)

    def hang(self, sock, hang_ms):
        # Hold the connection without a byte until the client gives up.
        deadline = time.monotonic() + hang_ms / 1000.0
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            sock.settimeout(min(left, 0.25))
            try:
                if not sock.recv(65536):
                    return
            except socket.timeout:
                continue

    def control(self, sock, method, path, target, headers, body):
        forum = self.server.forum
        if path == "/__reset" and method == "POST":
            forum.reset()
            return self.send(sock, simple_answer(200, "OK", b"reset"))
        if path == "/__script" and method == "POST":
            if "x-forum-path" not in headers:
                return self.send(sock, simple_answer(400, "Bad Request", b"X-Forum-Path missing"))
            action = headers.get("x-forum-action", "answer")
            server = headers.get("x-forum-server", "any")
            if action not in ("answer", "hang", "close") or server not in ("main", "other", "any"):
                return self.send(sock, simple_answer(400, "Bad Request", b"bad action or server"))
            forum.add_script(Script(
                path=headers["x-forum-path"],
                method=headers.get("x-forum-method", "*"),
                server=server,
                times=int(headers.get("x-forum-times", "0")),
                delay_ms=int(headers.get("x-forum-delay", "0")),
                action=action,
                hang_ms=int(headers.get("x-forum-hang", "15000")),
                answer=body))
            return self.send(sock, simple_answer(200, "OK", b"scripted"))
        if path == "/__ca" and method == "GET":
            if forum.ca_der is None:
                return self.send(sock, simple_answer(404, "Not Found", b"no TLS in this forum"))
            return self.send(sock, simple_answer(200, "OK", forum.ca_der,
                                                 "application/pkix-cert"))
        if path == "/__requests" and method == "GET":
            data, kind = forum.dump(as_json="format=json" in target)
            return self.send(sock, simple_answer(200, "OK", data, kind))
        return self.send(sock, simple_answer(404, "Not Found", b"no such control endpoint"))


def add_address_options(parser):
    parser.add_argument("--host", default=HOST, help="loopback address (default %(default)s)")
    parser.add_argument("--port", type=int, default=0, help="main port (default: any free one)")
    parser.add_argument("--other-port", type=int, default=0,
                        help="other port (default: any free one)")
    parser.add_argument("--no-tls", action="store_true",
                        help="serve plain HTTP only (no certificate is made)")


def main():
    parser = argparse.ArgumentParser(description="The local test forum.")
    add_address_options(parser)
    args = parser.parse_args()
    forum = Forum(host=args.host, port=args.port, other_port=args.other_port,
                  tls=not args.no_tls)
    forum.start()
    print("forum: main http://%s:%d/  other http://%s:%d/" % (
        forum.host, forum.port("main"), forum.host, forum.port("other")), flush=True)
    try:
        while True:
            time.sleep(3600)
    except KeyboardInterrupt:
        pass
    finally:
        forum.stop()


if __name__ == "__main__":
    sys.exit(main())
