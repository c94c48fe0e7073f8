#!/usr/bin/python3
"""A small FTP/FTPS server for the publishing tests, on 127.0.0.1 only.

It serves one user whose home is the given folder and prints "PORT <n>" on a
line of its own once it listens. With --cert it speaks explicit TLS (AUTH TLS)
and refuses to log in without it. --read-only gives the user no right to
write; --quota makes every upload fail as "disk full" once that many bytes
were stored in this run; --throttle makes uploads slow, to watch a publish.
"""
import argparse
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--user", required=True)
    ap.add_argument("--password", required=True)
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--cert")
    ap.add_argument("--key")
    ap.add_argument("--read-only", action="store_true")
    ap.add_argument("--quota", type=int, default=-1)
    ap.add_argument("--throttle", type=int, default=0, help="bytes per second it takes in (plain FTP)")
    args = ap.parse_args()

    authorizer = DummyAuthorizer()
    perm = "elr" if args.read_only else "elradfmw"
    authorizer.add_user(args.user, args.password, args.root, perm=perm)

    base = TLS_FTPHandler if args.cert else FTPHandler
    stored = [0]

    class Handler(base):
        def ftp_STOR(self, file, mode="w"):
            if args.quota >= 0 and stored[0] >= args.quota:
                self.respond("552 Requested file action aborted: exceeded storage allocation.")
                return
            return super().ftp_STOR(file, mode)

        def on_file_received(self, file):
            try:
                import os
                stored[0] += os.path.getsize(file)
            except OSError:
                pass

    if args.throttle > 0 and not args.cert:
        from pyftpdlib.handlers import ThrottledDTPHandler

        class SlowChannel(ThrottledDTPHandler):
            read_limit = args.throttle

        Handler.dtp_handler = SlowChannel
    Handler.authorizer = authorizer
    Handler.passive_ports = None
    Handler.permit_foreign_addresses = False
    if args.cert:
        from OpenSSL import SSL
        ctx = SSL.Context(SSL.TLS_SERVER_METHOD)
        ctx.use_certificate_chain_file(args.cert)
        ctx.use_privatekey_file(args.key)
        # Clients resume the control connection's TLS session on the data
        # connections; OpenSSL refuses that without a session id context.
        ctx.set_session_id(b"quillmere-test")
        Handler.ssl_context = ctx

        # Clients that start the data connection's handshake before they
        # send the transfer command would find the connection closed: the
        # library's data channel is not readable until a transfer starts.
        class DataChannel(TLS_DTPHandler):
            def readable(self):
                return self._ssl_accepting or super().readable()

        Handler.dtp_handler = DataChannel
        Handler.tls_control_required = True
        Handler.tls_data_required = True
    server = FTPServer(("127.0.0.1", args.port), Handler)
    server.max_cons = 64
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    sys.exit(main())
