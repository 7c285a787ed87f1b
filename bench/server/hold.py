#!/usr/bin/env python3
"""Holds connections open on the statistics server and times /health from another address meanwhile.

Usage: hold.py PORT [IDLE] [TRICKLING] [REQUESTS]

From 127.0.0.1 it opens IDLE connections (default 5000) that send nothing and TRICKLING ones (default
100) that send a request head one byte every 3 s, and opens again whatever the server closes, so that
as many stay held throughout. Meanwhile it asks /health REQUESTS times (default 100) from 127.0.0.2,
each on a new connection, and prints the 50th and 99th percentiles of the time to the whole answer.
Only loopback addresses are used, and it stops by itself.
"""
import resource
import selectors
import socket
import sys
import threading
import time

HOLDER, PROBER = "127.0.0.1", "127.0.0.2"
TRICKLE_EVERY = 3.0
HEAD = b"GET /stat?id=paint HTTP/1.1\r\nHost: stats\r\n\r\n"
HEALTH = b"GET /health HTTP/1.1\r\nHost: stats\r\nConnection: close\r\n\r\n"


def connect(port, source):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.bind((source, 0))
    s.connect(("127.0.0.1", port))
    s.setblocking(False)
    return s


def probe(port, requests, times, failures):
    for _ in range(requests):
        start = time.perf_counter()
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=10, source_address=(PROBER, 0)) as s:
                s.sendall(HEALTH)
                answer = b""
                while chunk := s.recv(4096):
                    answer += chunk
            if answer.startswith(b"HTTP/1.1 200"):
                times.append(time.perf_counter() - start)
            else:
                failures.append(answer[:40])
        except OSError as e:
            failures.append(str(e))
        # Spread over more than the server's deadlines, so that it closes and the holder reopens meanwhile.
        time.sleep(0.12)


def main():
    port = int(sys.argv[1])
    idle_count = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
    trickle_count = int(sys.argv[3]) if len(sys.argv) > 3 else 100
    requests = int(sys.argv[4]) if len(sys.argv) > 4 else 100
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))

    selector = selectors.DefaultSelector()
    sent = {}  # trickling socket -> bytes of the head sent so far
    reopened = 0

    def open_one(trickling):
        s = connect(port, HOLDER)
        selector.register(s, selectors.EVENT_READ, trickling)
        if trickling:
            sent[s] = 0

    for _ in range(idle_count):
        open_one(False)
    for _ in range(trickle_count):
        open_one(True)

    times, failures = [], []
    prober = threading.Thread(target=probe, args=(port, requests, times, failures))
    prober.start()
    next_byte = time.monotonic()
    while prober.is_alive():
        now = time.monotonic()
        if now >= next_byte:
            next_byte = now + TRICKLE_EVERY
            for s, n in list(sent.items()):
                try:
                    s.send(HEAD[n % len(HEAD):n % len(HEAD) + 1])
                    sent[s] = n + 1
                except OSError:
                    pass  # closed: the selector says so
        for key, _ in selector.select(timeout=0.1):
            s = key.fileobj
            try:
                gone = s.recv(4096) == b""
            except BlockingIOError:
                gone = False
            except OSError:
                gone = True
            if gone:
                selector.unregister(s)
                sent.pop(s, None)
                s.close()
                open_one(key.data)
                reopened += 1
    prober.join()

    times.sort()
    if not times:
        print(f"  /health from {PROBER}: no answer ({failures[:3]})")
        return 1

    def percentile(p):
        return times[min(len(times) - 1, max(0, -(-p * len(times) // 100) - 1))] * 1000

    print(f"  /health from {PROBER} while {idle_count} idle and {trickle_count} trickling connections are held "
          f"from {HOLDER} ({reopened} opened again after the server closed them):")
    print(f"  {len(times)} answered, {len(failures)} failed: p50 {percentile(50):.2f} ms, p99 {percentile(99):.2f} ms, "
          f"max {times[-1] * 1000:.2f} ms")
    return 0 if not failures else 1


if __name__ == "__main__":
    sys.exit(main())
