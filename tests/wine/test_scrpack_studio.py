#!/usr/bin/env python3
"""scrpack.exe studio serves its page under Wine: the first line it prints is the address with the
token; a request from the Linux side with the token gets the page (and its cookie), one without
gets 403, one with another Host 400."""

import http.client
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

    def get(self, port, path, host=None):
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=20)
        connection.request("GET", path, headers={"Host": host or f"127.0.0.1:{port}"})
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def test_serves_the_page_with_the_token_only(self):
        studio = self.s.start(self.s.bin("scrpack"), ["studio", self.s.windows_path(self.folder), "--no-browser"])
        address = wait_for(lambda: (studio.stdout.splitlines() or [None])[0], timeout=60,
                           what="the address on the first line")
        match = re.fullmatch(r"http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]{32})", address.strip())
        self.assertIsNotNone(match, address)
        port, token = int(match.group(1)), match.group(2)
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


if __name__ == "__main__":
    main()
