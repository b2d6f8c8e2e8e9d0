#!/usr/bin/env python3
"""An https server on loopback that answers every request with a JSON body without end,
sent as fast as the client lets it: over HTTP/2 when the client's TLS handshake picks "h2",
over HTTP/1.1 (chunked) otherwise.

    endless_tls_server.py --cert CERT.pem --key KEY.pem

It prints "port N" once it listens, then "began PROTOCOL" as it starts each answer and, once
the answer ends (the client closed the connection or reset the stream), "ended PROTOCOL BYTES",
BYTES being the body bytes it wrote.
It exits when its standard input closes. Needs python3-h2.
"""

import argparse
import os
import select
import socket
import ssl
import sys
import threading

import h2.config
import h2.connection
import h2.events
import h2.exceptions

HEAD = b'{"success":true,"data":{"text":"'
PIECE = b"a" * 65536
OUTPUT = threading.Lock()


def report(line):
    with OUTPUT:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


def serve_http1(sock):
    request = b""
    while b"\r\n\r\n" not in request:
        data = sock.recv(65536)
        if not data:
            return
        request += data
    sent = 0
    report("began http/1.1")
    try:
        sock.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                     b"Transfer-Encoding: chunked\r\n\r\n")
        chunk = b"%x\r\n%s\r\n" % (len(HEAD), HEAD)
        sock.sendall(chunk)
        sent += len(HEAD)
        chunk = b"%x\r\n%s\r\n" % (len(PIECE), PIECE)
        while True:
            sock.sendall(chunk)
            sent += len(PIECE)
    except (OSError, ssl.SSLError):
        pass
    finally:
        report("ended http/1.1 %d" % sent)


class Http2Answer:
    def __init__(self, sock):
        self.sock = sock
        self.conn = h2.connection.H2Connection(h2.config.H2Configuration(client_side=False))
        self.streams = {}  # stream id -> body bytes sent

    def flush(self):
        data = self.conn.data_to_send()
        if data:
            self.sock.sendall(data)

    def take(self, data):
        for event in self.conn.receive_data(data):
            if isinstance(event, h2.events.RequestReceived):
                self.conn.send_headers(event.stream_id, [(":status", "200"),
                                                         ("content-type", "application/json")])
                self.streams[event.stream_id] = 0
                report("began h2")
                self.send(event.stream_id, HEAD)
            elif isinstance(event, h2.events.StreamReset):
                self.end(event.stream_id)

    def send(self, stream, data):
        self.conn.send_data(stream, data)
        self.streams[stream] += len(data)

    def end(self, stream):
        if stream in self.streams:
            report("ended h2 %d" % self.streams.pop(stream))

    def room(self, stream):
        try:
            return min(self.conn.local_flow_control_window(stream), self.conn.max_outbound_frame_size)
        except h2.exceptions.StreamClosedError:
            return 0

    def run(self):
        self.conn.initiate_connection()
        self.flush()
        while True:
            sending = [s for s in list(self.streams) if self.room(s) > 0]
            # Waits for the client only while no stream may send.
            if self.sock.pending() or not sending or select.select([self.sock], [], [], 0)[0]:
                data = self.sock.recv(65536)
                if not data:
                    return
                self.take(data)
            for stream in sending:
                for _ in range(16 if stream in self.streams else 0):
                    room = self.room(stream)
                    if room <= 0:
                        break
                    self.send(stream, PIECE[:room])
            self.flush()

    def close(self):
        for stream in list(self.streams):
            self.end(stream)


def serve(context, raw):
    try:
        sock = context.wrap_socket(raw, server_side=True)
    except (OSError, ssl.SSLError):
        raw.close()
        return
    try:
        if sock.selected_alpn_protocol() == "h2":
            answer = Http2Answer(sock)
            try:
                answer.run()
            except (OSError, ssl.SSLError, h2.exceptions.ProtocolError):
                pass
            finally:
                answer.close()
        else:
            serve_http1(sock)
    finally:
        try:
            sock.close()
        except OSError:
            pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    args = parser.parse_args()

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    context.set_alpn_protocols(["h2", "http/1.1"])

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    report("port %d" % listener.getsockname()[1])

    def watch_input():
        sys.stdin.buffer.read()
        os._exit(0)

    threading.Thread(target=watch_input, daemon=True).start()
    while True:
        raw, _ = listener.accept()
        threading.Thread(target=serve, args=(context, raw), daemon=True).start()


if __name__ == "__main__":
    main()
