#!/usr/bin/python3
"""A server for transfer tests, on 127.0.0.1 at a free port, serving one folder.

    peer.py http  FOLDER [--drop-once NAME]
    peer.py https FOLDER --cert CERT --key KEY [--drop-once NAME]
    peer.py ftp   FOLDER --user USER --password PASSWORD
    peer.py proxy LOGFILE [--user USER --password PASSWORD]

Prints the port on the first line of standard output, then serves until it is killed or its standard
input closes. --rate limits HTTP to that many bytes per second. --drop-once NAME closes the connection half-way through the first request for NAME.
--trickle NAME sends NAME one byte a second (for at most a minute); --redirect NAME answers requests
for NAME with "302 Found" to another address.
HTTP answers byte ranges, so a broken download can be taken up again, unless --no-ranges.
The proxy forwards plain HTTP requests, writes each address asked for as a line of LOGFILE and, with
--user, answers 407 unless the request carries that login."""

import argparse
import http.server
import os
import ssl
import sys
import threading
import time


def serve_http(args):
    dropped = set()

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **kw):
            super().__init__(*a, directory=args.folder, **kw)

        def log_message(self, *a):
            pass

        def do_GET(self):
            path = self.translate_path(self.path)
            if os.path.basename(path) == args.redirect:
                self.send_response(302)
                self.send_header('Location', 'http://127.0.0.1:9/elsewhere')
                self.send_header('Content-Length', '9')
                self.end_headers()
                self.wfile.write(b'elsewhere')
                return
            if not os.path.isfile(path):
                self.send_error(404)
                return
            with open(path, 'rb') as f:
                data = f.read()
            start = 0
            rng = self.headers.get('Range')
            if rng and rng.startswith('bytes=') and rng.endswith('-') and not args.no_ranges:
                start = int(rng[6:-1])
                self.send_response(206)
                self.send_header('Content-Range', 'bytes %d-%d/%d' % (start, len(data) - 1, len(data)))
            else:
                self.send_response(200)
            body = data[start:]
            self.send_header('Content-Length', str(len(body)))
            self.send_header('Accept-Ranges', 'bytes')
            self.end_headers()
            name = os.path.basename(path)
            if name == args.drop_once and name not in dropped:
                dropped.add(name)
                self.wfile.write(body[:len(body) // 2])
                self.wfile.flush()
                self.close_connection = True
                self.connection.shutdown(2)
                return
            if name == args.trickle:  # a line that never quite stops
                try:
                    for at in range(min(len(body), 60)):
                        self.wfile.write(body[at:at + 1])
                        self.wfile.flush()
                        time.sleep(1)
                except OSError:  # the client gave up
                    pass
                return
            if args.rate:  # a slow line, so that a download can be watched
                for at in range(0, len(body), 16384):
                    self.wfile.write(body[at:at + 16384])
                    time.sleep(16384 / args.rate)
                return
            self.wfile.write(body)

    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    if args.kind == 'https':
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    return server, server.server_address[1], server.serve_forever


def serve_proxy(args):
    import base64
    import urllib.error
    import urllib.request
    login = 'Basic ' + base64.b64encode(('%s:%s' % (args.user, args.password)).encode()).decode() \
        if args.user else None
    direct = urllib.request.build_opener(urllib.request.ProxyHandler({}))

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, *a):
            pass

        def do_GET(self):
            with open(args.folder, 'a') as log:
                log.write(self.path + '\n')
            if login and self.headers.get('Proxy-Authorization') != login:
                self.send_response(407)
                self.send_header('Proxy-Authenticate', 'Basic realm="proxy"')
                self.send_header('Content-Length', '0')
                self.end_headers()
                return
            request = urllib.request.Request(self.path, headers={
                k: v for k, v in self.headers.items() if k.lower() in ('range', 'user-agent')})
            try:
                with direct.open(request) as answer:
                    status, headers, body = answer.status, answer.headers, answer.read()
            except urllib.error.HTTPError as error:
                status, headers, body = error.code, error.headers, error.read()
            self.send_response(status)
            for key in ('Content-Range', 'Accept-Ranges'):
                if headers.get(key):
                    self.send_header(key, headers[key])
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    return server, server.server_address[1], server.serve_forever


def serve_ftp(args):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
    import logging
    logging.basicConfig(level=logging.CRITICAL)  # the server's own log would fill the test output
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.folder, perm='elr')

    class Handler(FTPHandler):
        pass
    Handler.authorizer = authorizer
    Handler.passive_ports = None
    server = FTPServer(('127.0.0.1', 0), Handler)
    return server, server.address[1], server.serve_forever


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('kind', choices=['http', 'https', 'ftp', 'proxy'])
    parser.add_argument('folder')
    parser.add_argument('--cert')
    parser.add_argument('--key')
    parser.add_argument('--user')
    parser.add_argument('--password')
    parser.add_argument('--drop-once')
    parser.add_argument('--trickle')
    parser.add_argument('--no-ranges', action='store_true', help='answer every request from the start')
    parser.add_argument('--redirect')
    parser.add_argument('--rate', type=int, default=0, help='bytes per second (HTTP)')
    args = parser.parse_args()
    serve = {'ftp': serve_ftp, 'proxy': serve_proxy}.get(args.kind, serve_http)
    server, port, forever = serve(args)
    threading.Thread(target=forever, daemon=True).start()
    print(port, flush=True)
    sys.stdin.read()  # the test ends the server by closing its input (or killing it)


if __name__ == '__main__':
    main()
