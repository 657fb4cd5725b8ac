"""Runs a command with the local test forum up around it.

    python3 tests/forum/with_forum.py [--host H] [--port N] [--other-port N] [--no-tls]
                                      [--] COMMAND [ARG...]

Starts the forum's two servers on a loopback address (127.0.0.1 unless --host
names another) and on free ports unless told which, runs COMMAND with
FORUM_HOST, FORUM_PORT and FORUM_OTHER_PORT in its environment (Wine hands
them on to a Windows program), stops the servers and exits with COMMAND's exit
code. The servers answer HTTPS on the same ports (forum.py says how); --no-tls
leaves them plain.
"""

import argparse
import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from forum import Forum, add_address_options  # noqa: E402


def main(argv):
    parser = argparse.ArgumentParser(description="Runs a command with the test forum up.")
    add_address_options(parser)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args(argv[1:])
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.print_usage(sys.stderr)
        return 2
    forum = Forum(host=args.host, port=args.port, other_port=args.other_port,
                  tls=not args.no_tls)
    forum.start()
    env = dict(os.environ,
               FORUM_HOST=forum.host,
               FORUM_PORT=str(forum.port("main")),
               FORUM_OTHER_PORT=str(forum.port("other")))
    child = None

    def stop_child(signum, frame):
        if child is not None and child.poll() is None:
            child.terminate()
        raise SystemExit(128 + signum)

    signal.signal(signal.SIGTERM, stop_child)
    signal.signal(signal.SIGINT, stop_child)
    try:
        child = subprocess.Popen(command, env=env)
        return child.wait()
    finally:
        forum.stop()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
