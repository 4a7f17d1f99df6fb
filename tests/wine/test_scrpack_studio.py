#!/usr/bin/env python3
"""scrpack.exe studio serves its page under Wine: the first line it prints is the address with the
token; a request from the Linux side with the token gets the page (and its cookie), one without
gets 403, one with another Host 400. Without --no-browser it asks the shell to open that address:
Wine's shell hands http addresses to winebrowser, which starts the programs its registry value
HKCU\\Software\\Wine\\WineBrowser "Browsers" names with the address as their last argument; a small
script there stands in for the browser and records what it was given."""

import http.client
import os
import re
import subprocess
import tempfile
import urllib.parse
from pathlib import Path

from harness import WineTestCase, main, wait_for


class ScrpackStudioTest(WineTestCase):
    def setUp(self):
        super().setUp()
        self.s.state.scratch.mkdir(parents=True, exist_ok=True)
        self.folder = Path(tempfile.mkdtemp(prefix="studio-", dir=self.s.state.scratch))
        subprocess.run(["convert", "-size", "48x32", "gradient:orange-teal", str(self.folder / "a.jpg")], check=True)

    def address_of(self, studio):
        address = wait_for(lambda: (studio.stdout.splitlines() or [None])[0], timeout=60,
                           what="the address on the first line")
        match = re.fullmatch(r"http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]{32})", address.strip())
        self.assertIsNotNone(match, address)
        return address.strip(), int(match.group(1)), match.group(2)

    def get(self, port, path, host=None):
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=20)
        connection.request("GET", path, headers={"Host": host or f"127.0.0.1:{port}"})
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def test_serves_the_page_with_the_token_only(self):
        studio = self.s.start(self.s.bin("scrpack"), ["studio", self.s.windows_path(self.folder), "--no-browser"])
        _, port, token = self.address_of(studio)
        # A folder without a manifest got one, as init writes it.
        self.assertIn("[[items]]", (self.folder / "screensaver.toml").read_text())

        response, body = self.get(port, "/?token=" + urllib.parse.quote(token))
        self.assertEqual(response.status, 200, body)
        self.assertIn(b"<html", body.lower())
        self.assertIn(f"scrpack_studio_{port}={token}; HttpOnly; SameSite=Strict", response.getheader("Set-Cookie"))

        response, _ = self.get(port, "/")
        self.assertEqual(response.status, 403)
        response, _ = self.get(port, "/api/manifest")
        self.assertEqual(response.status, 403)
        response, _ = self.get(port, "/?token=" + token, host=f"rebound.example:{port}")
        self.assertEqual(response.status, 400)
        self.assertTrue(studio.running)
        studio.kill()

    def test_opens_the_browser_at_the_address_with_its_token(self):
        log = self.folder / "opened.log"
        browser = self.folder / "browser.sh"
        browser.write_text('#!/bin/sh\nprintf "%s\\n" "$@" >> "$(dirname "$0")/opened.log"\n')
        os.chmod(browser, 0o755)
        key = r"HKCU\Software\Wine\WineBrowser"
        before = self.s.reg_read(key, "Browsers")
        self.s.reg_write(key, "Browsers", "REG_SZ", str(browser))
        # http addresses go to winebrowser with the address on its command line, whatever other
        # tests of this Wine prefix made the handler (Wine's own passes it by DDE).
        handler = r"HKLM\Software\Classes\http\shell\open"
        handler_before = self.s.reg_read(handler + r"\command", "")
        self.s.reg_delete_key(handler + r"\ddeexec")
        self.s.reg_write(handler + r"\command", "", "REG_SZ", r'"C:\windows\system32\winebrowser.exe" "%1"')
        try:
            studio = self.s.start(self.s.bin("scrpack"), ["studio", self.s.windows_path(self.folder)])
            address, port, token = self.address_of(studio)
            opened = wait_for(lambda: log.exists() and log.read_text().split(), timeout=60,
                              what="the browser script to be started")
            self.assertEqual(opened, [address])
            # The address it was given is the one that opens the studio.
            response, _ = self.get(port, "/?token=" + token)
            self.assertEqual(response.status, 200)
            studio.kill()
        finally:
            if handler_before is not None:
                self.s.reg_write(handler + r"\command", "", "REG_SZ", handler_before)
            if before is None:
                self.s.reg_delete_value(key, "Browsers")
            else:
                self.s.reg_write(key, "Browsers", "REG_SZ", before)


if __name__ == "__main__":
    main()
