#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The live view over HTTPS, as a lab serves it to other machines.

The built program runs the sample rig in tmux with --serve 0.0.0.0:0, a token and a certificate
made by openssl in the test. curl, trusting that certificate alone (--cacert), gets the page with
the token and is refused without it; plain HTTP to the port is answered 400 (ask for HTTPS); the
operator is not warned of a token in the clear. The certificate is then renewed (both files replaced): a new
connection is shown the new one. A renewal whose key is not the certificate's is left out, the
view going on with the one before, and said once on the error output. Option errors of
--serve-cert and --serve-key exit with 2, and never show the key.

usage: live_view_https_test.py PROGRAM EXAMPLES_DIR
"""
import os
import shutil
import subprocess
import sys
import time

from served_rig import ServedRig, make_certificate, reported, sample_rig, wait_for

TOKEN = "9a1b2c3d4e5f60718293a4b5c6d7e8f9"


def curl(url, trusted, *options):
    """curl's exit status and the HTTP status it reports ("000" when there was no answer)."""
    result = subprocess.run(["curl", "-sS", "--max-time", "5", "-o", os.devnull, "-w",
                             "%{http_code}", "--cacert", trusted] + list(options) + [url],
                            capture_output=True, text=True, timeout=15)
    return result.returncode, result.stdout


def usage_errors(program, work, certificate, key):
    """`key` is not the key of `certificate`."""
    missing = os.path.join(work, "missing.crt")
    cases = (
        (["--serve-cert", certificate], "--serve-cert needs --serve"),
        (["--serve-key", key], "--serve-key needs --serve"),
        (["--serve", "127.0.0.1:0", "--serve-cert", certificate], "--serve-cert needs --serve-key"),
        (["--serve", "127.0.0.1:0", "--serve-key", key], "--serve-key needs --serve-cert"),
        (["--serve", "127.0.0.1:0", "--serve-cert", missing, "--serve-key", key],
         "--serve-cert %s: No such file or directory" % missing),
        (["--serve", "127.0.0.1:0", "--serve-cert", key, "--serve-key", key],
         "--serve-cert %s: no certificate in PEM form" % key),
        (["--serve", "127.0.0.1:0", "--serve-cert", certificate, "--serve-key", key],
         "--serve-key %s: not the key of the certificate" % key),
    )
    with open(key) as text:
        key_lines = [line for line in text.read().splitlines() if "-----" not in line]
    failures = []
    for arguments, message in cases:
        result = subprocess.run([program] + arguments, cwd=work, stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=30)
        if result.returncode != 2 or message not in result.stderr:
            failures.append("%s exited %d: %s" % (" ".join(arguments), result.returncode,
                                                   result.stderr.strip()))
        if any(line in result.stderr for line in key_lines):
            failures.append("%s showed the key" % " ".join(arguments))
    return failures


def main(program, examples):
    for tool in ("curl", "openssl"):
        if not shutil.which(tool):
            raise SystemExit(tool + " is not installed (Debian packages curl, openssl)")
    work = sample_rig(examples, "https")
    certificate, key = make_certificate(work, "served", 1)
    with open(os.open(os.path.join(work, "token"), os.O_WRONLY | os.O_CREAT, 0o600), "w") as out:
        out.write(TOKEN + "\n")
    rig = ServedRig(program, work, "--serve-token token --serve-cert served.crt --serve-key served.key",
                    "0.0.0.0:0")
    failures = []
    try:
        rig.to_menu()
        rig.start_run()
        if "live view at https://0.0.0.0:%d/" % rig.port not in rig.log() or "warning" in rig.log():
            failures.append("the start was told so: " + rig.log())
        url = "https://localhost:%d/" % rig.port
        bearer = ["-H", "Authorization: Bearer " + TOKEN]
        for path, options, due in (("", bearer, "200"), ("values", [], "401"),
                                   ("metrics?token=" + TOKEN, [], "200")):
            status = curl(url + path, certificate, *options)
            if status != (0, due):
                failures.append("https /%s: curl %s, HTTP %s (due %s)" % (path, *status, due))
        plain = curl("http://127.0.0.1:%d/" % rig.port, certificate, *bearer)
        if plain != (0, "400"):
            failures.append("plain HTTP to the HTTPS port: curl %s, HTTP %s (due 400)" % plain)

        # Renewed: only a connection shown the new certificate trusts it alone.
        renewed_certificate, renewed_key = make_certificate(work, "renewed", 2)
        trusted = os.path.join(work, "trusted.crt")
        shutil.copy(renewed_certificate, trusted)
        os.replace(renewed_certificate, certificate)
        os.replace(renewed_key, key)
        wait_for(lambda: curl(url, trusted, *bearer) == (0, "200"), 5, "the renewed certificate")

        # A renewal whose key does not match is left out; the operator hears of it once.
        _, stray_key = make_certificate(work, "stray", 3)
        shutil.copy(stray_key, key)
        for _ in range(3):
            time.sleep(0.6)
            if curl(url, trusted, *bearer) != (0, "200"):
                failures.append("a broken renewal was taken")
        if rig.log().count("warning: the live view's certificate is not renewed") != 1:
            failures.append("a broken renewal was not said once: " + rig.log())

        status = rig.quit()
        if status != "0":
            failures.append("the program ended with %s: %s" % (status, rig.log()[-2000:]))
        failures += usage_errors(program, work, trusted, stray_key)
    finally:
        rig.close()
        shutil.rmtree(work, ignore_errors=True)
    return reported(failures)


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])))
