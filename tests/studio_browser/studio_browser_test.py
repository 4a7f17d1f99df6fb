#!/usr/bin/python3
"""The studio in a real browser: headless Chromium driven through its WebDriver.

Makes a folder of photos (four small JPEGs and two 24-megapixel ones), starts `scrpack studio` on
it, and through the page: sees the thumbnails, drags one item before another, gives it an effect
and its own seconds, changes the title and undoes it, meets a change made on disk, adds a melody
and a mask through the folder picker, builds; then `scrpack inspect --json` of the screen saver
must show that order, effect and seconds, the melody and the mask, and once
the page has gone the studio ends by itself. Without the token the server answers 403 and shows no
page. Writes a screenshot of the page (OUT/studio-screenshot.png) and prints how long after the
request a transition between the two large photos at 1920x1080 starts playing (a figure, never a
failure).

usage: studio_browser_test.py --scrpack PATH --out FOLDER
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import wave
import urllib.error
import urllib.parse
import urllib.request

from selenium import webdriver
from selenium.common.exceptions import StaleElementReferenceException, TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

CONVERT = "/usr/bin/convert"
SMALL = [("a-harbour", "gradient:navy-gold"), ("b-meadow", "gradient:green-khaki"),
         ("c-sunset", "gradient:orange-purple"), ("d-snow", "gradient:white-steelblue")]
LARGE = [("e-large-plasma", "plasma:orange-navy"), ("f-large-hills", "plasma:green-skyblue")]
EFFECT = 12          # the effect given to the moved item
SECONDS = 7          # and its own seconds


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def make_photos(folder):
    os.makedirs(folder)
    jobs = []
    for i, (name, fill) in enumerate(SMALL):
        # Different sizes give different file sizes: the package's item sizes then tell the order.
        size = f"{640 + 32 * i}x{480 + 24 * i}"
        jobs.append([CONVERT, "-size", size, fill, "-quality", "90", f"{folder}/{name}.jpg"])
    for i, (name, fill) in enumerate(LARGE):
        # A plasma enlarged to 6000x4000: photo-like detail at a fraction of drawing it at full size.
        jobs.append([CONVERT, "-seed", str(i + 1), "-size", "1500x1000", fill, "-resize", "6000x4000!",
                     "-quality", "88", f"{folder}/{name}.jpg"])
    running = [subprocess.Popen(j) for j in jobs]
    if any(p.wait() != 0 for p in running):
        fail("ImageMagick could not make the test photos")


def make_list_files(folder):
    """A melody and a mask, made once the studio has written its manifest (whose patterns then
    name only the photos)."""
    with wave.open(os.path.join(folder, "tune.wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(8000)
        w.writeframes(bytes(1600))
    subprocess.run([CONVERT, "-size", "64x48", "gradient:black-white", os.path.join(folder, "fade.png")], check=True)


def add_through_picker(driver, manifest, list_name, file_name):
    """The list's Add... button, the file ticked in the folder picker, Add: the manifest gains it."""
    driver.find_element(By.CSS_SELECTOR, f"fieldset.file-list[data-list='{list_name}'] button.add").click()
    # The closed picker keeps its last listing: only the open one's counts.
    label = wait(driver, f"{file_name} in the folder picker", lambda d: d.find_elements(
        By.XPATH, f"//dialog[@id='picker' and @open]//label[text()='{file_name}']"))[0]
    label.click()
    driver.find_element(By.ID, "picker-ok").click()
    wait(driver, f"the {list_name} saved", lambda d: saved(d) and f"[[{list_name}]]" in read(manifest)
         and d.find_elements(By.CSS_SELECTOR, f"fieldset.file-list[data-list='{list_name}'] li"))
    if f'file = "{file_name}"' not in read(manifest):
        fail(f"the {list_name} is not named relative to the manifest: {read(manifest)}")


def studio_bin(scrpack, folder):
    """scrpack beside stand-ins of the engine and the installer, which it takes from its own folder,
    so the test needs no Windows build."""
    os.makedirs(folder)
    target = os.path.join(folder, "scrpack")
    shutil.copy2(scrpack, target)
    for name in ("saver.exe", "setup.exe"):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(b"MZ stand-in for the studio browser test\n")
    return target


class Studio:
    def __init__(self, scrpack, folder, log_path):
        self.log = open(log_path, "w")
        self.process = subprocess.Popen([scrpack, "studio", folder, "--no-browser", "--port", "0"],
                                        stdout=subprocess.PIPE, stderr=self.log, text=True)
        line = [None]
        reader = threading.Thread(target=lambda: line.__setitem__(0, self.process.stdout.readline()), daemon=True)
        reader.start()
        reader.join(30)
        if not line[0]:
            self.stop()
            fail(f"scrpack studio printed no address within 30 s (log: {log_path})")
        self.url = line[0].strip()
        # Keep draining standard output so the server never blocks on a full pipe.
        threading.Thread(target=lambda: [None for _ in self.process.stdout], daemon=True).start()
        parts = urllib.parse.urlsplit(self.url)
        self.origin = f"{parts.scheme}://{parts.netloc}"

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


def status_without_token(origin):
    try:
        with urllib.request.urlopen(origin + "/", timeout=10) as answer:
            return answer.status
    except urllib.error.HTTPError as e:
        return e.code


def browser(width=1280, height=720):
    options = webdriver.ChromeOptions()
    for a in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", f"--window-size={width},{height}",
              "--force-device-scale-factor=1"):
        options.add_argument(a)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def wait(driver, what, condition, seconds=30):
    try:
        # The page redraws its grid after every save, so an element read a moment ago may be gone:
        # such a look is simply repeated.
        return WebDriverWait(driver, seconds, poll_frequency=0.1,
                             ignored_exceptions=(StaleElementReferenceException,)).until(lambda d: condition(d))
    except TimeoutException:
        fail(f"timed out waiting for {what}")


def type_over(field, text):
    """Replaces a field's text as a user does (WebDriver's clear() would save an empty value first)."""
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys(text, Keys.TAB)


def cards(driver):
    return driver.find_elements(By.CSS_SELECTOR, "#view-items .card")


def card_files(driver):
    return [c.get_attribute("data-file").rsplit("/", 1)[-1] for c in cards(driver)]


def thumbnails_loaded(driver):
    return driver.execute_script(
        "const imgs = [...document.querySelectorAll('#view-items .card img')];"
        "return imgs.length > 0 && imgs.every(i => i.complete && i.naturalWidth > 0) ? imgs.length : 0;")


def saved(driver):
    return driver.execute_script("return document.getElementById('save-state').dataset.state") == "saved"


# HTML5 drag and drop through the page's own handlers: WebDriver's pointer actions do not start a
# native drag in Chromium, so the events are dispatched with one shared DataTransfer, as a drag does.
DRAG_SCRIPT = """
const [source, target] = arguments;
const data = new DataTransfer();
const fire = (el, type) => el.dispatchEvent(new DragEvent(type, {bubbles: true, cancelable: true, dataTransfer: data}));
fire(source, 'dragstart');
fire(target, 'dragenter');
fire(target, 'dragover');
fire(target, 'drop');
fire(source, 'dragend');
"""


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def find_manifest(folder):
    found = [os.path.join(folder, n) for n in os.listdir(folder) if n.endswith(".toml")]
    if len(found) != 1:
        fail(f"expected the studio to write one manifest into {folder}, found {found}")
    return found[0]


def inspect(scrpack, scr):
    run = subprocess.run([scrpack, "inspect", scr, "--json"], capture_output=True, text=True)
    if run.returncode != 0:
        fail(f"scrpack inspect failed: {run.stderr}")
    return json.loads(run.stdout)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scrpack", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="studio-browser-")
    studio = None
    driver = None
    try:
        photos = os.path.join(work, "Holiday")
        make_photos(photos)
        scrpack = studio_bin(args.scrpack, os.path.join(work, "bin"))
        studio = Studio(scrpack, photos, os.path.join(args.out, "studio-browser.log"))
        print(f"studio at {studio.origin}")

        if status_without_token(studio.origin) != 403:
            fail("the page without the token was not refused with 403")

        driver = browser()
        driver.get(studio.origin + "/")
        if driver.find_elements(By.ID, "tab-items"):
            fail("the browser got the studio page without the token")

        driver.get(studio.url)
        count = wait(driver, "the thumbnails", thumbnails_loaded)
        if count != len(SMALL) + len(LARGE):
            fail(f"{count} thumbnails for {len(SMALL) + len(LARGE)} photos")
        before = card_files(driver)
        print("order before:", before)

        # Drag the last small photo before the first item.
        moved = f"{SMALL[-1][0]}.jpg"
        source = cards(driver)[before.index(moved)]
        driver.execute_script(DRAG_SCRIPT, source, cards(driver)[0])
        wait(driver, "the new order", lambda d: card_files(d)[:1] == [moved] and saved(d) and thumbnails_loaded(d))
        after = card_files(driver)
        expected = [moved] + [f for f in before if f != moved]
        if after != expected:
            fail(f"order after the drag {after}, expected {expected}")

        # Its own effect and seconds, in the settings of the chosen item.
        cards(driver)[0].find_element(By.CSS_SELECTOR, "button.select").click()
        panel = driver.find_element(By.CSS_SELECTOR, "#view-items aside")
        Select(panel.find_element(By.CSS_SELECTOR, "[data-key$='.effects'] select")).select_by_value(str(EFFECT))
        wait(driver, "the effect saved", saved)
        seconds = driver.find_element(By.CSS_SELECTOR, "#view-items aside [data-key$='.duration'] input")
        type_over(seconds, str(SECONDS))
        wait(driver, "the seconds saved", lambda d: saved(d) and d.execute_script(
            "return document.querySelector('#view-items .card .badge').textContent").startswith(f"{SECONDS} s"))

        # Every change is in the file at once, and undo takes it back out.
        manifest = find_manifest(photos)
        driver.find_element(By.ID, "tab-show").click()
        title = driver.find_element(By.CSS_SELECTOR, "#view-show [data-key='saver.title'] input")
        old_title = title.get_attribute("value")
        type_over(title, "Summer by the sea")
        wait(driver, "the title in the file", lambda d: saved(d) and 'title = "Summer by the sea"' in read(manifest))
        driver.find_element(By.ID, "undo").click()
        wait(driver, "the title undone in the file", lambda d: saved(d) and f'title = "{old_title}"' in read(manifest))

        # A change made on disk meanwhile is not overwritten silently: the edit is refused with a
        # notice, and made on the file's new version only when asked.
        with open(manifest, "a", encoding="utf-8") as f:
            f.write("\n# a note written in an editor\n")
        title = driver.find_element(By.CSS_SELECTOR, "#view-show [data-key='saver.title'] input")
        type_over(title, "Summer by the sea")
        wait(driver, "the notice that the file changed on disk", lambda d: d.find_elements(By.ID, "changed-on-disk"))
        if "Summer by the sea" in read(manifest):
            fail("an edit overwrote a manifest changed on disk")
        driver.find_element(By.XPATH, "//*[@id='changed-on-disk']//button[contains(., 'Make my change again')]").click()
        wait(driver, "the title in the changed file", lambda d: saved(d) and 'title = "Summer by the sea"' in read(manifest))
        if "# a note written in an editor" not in read(manifest):
            fail("the editor's change was lost")

        # A melody and a mask through the lists' Add... and the folder picker; a removed one goes.
        make_list_files(photos)
        add_through_picker(driver, manifest, "melody", "tune.wav")
        add_through_picker(driver, manifest, "mask", "fade.png")
        add_through_picker(driver, manifest, "mask", "fade.png")
        driver.find_elements(By.CSS_SELECTOR, "fieldset.file-list[data-list='mask'] button.remove")[1].click()
        wait(driver, "the second mask removed", lambda d: saved(d) and read(manifest).count("[[mask]]") == 1
             and len(d.find_elements(By.CSS_SELECTOR, "fieldset.file-list[data-list='mask'] li")) == 1)
        driver.find_element(By.ID, "tab-items").click()

        os.makedirs(args.out, exist_ok=True)
        shot = os.path.join(args.out, "studio-screenshot.png")
        driver.save_screenshot(shot)
        print(f"screenshot: {shot}")

        # A transition between the two large photos at 1920x1080: how long until it plays.
        driver.find_element(By.ID, "tab-preview").click()
        names = [o.text for o in Select(driver.find_element(By.ID, "preview-from")).options]
        index = {n.split(". ", 1)[1]: i for i, n in enumerate(names)}
        Select(driver.find_element(By.ID, "preview-from")).select_by_value(str(index[f"{LARGE[0][0]}.jpg"]))
        Select(driver.find_element(By.ID, "preview-to")).select_by_value(str(index[f"{LARGE[1][0]}.jpg"]))
        Select(driver.find_element(By.ID, "preview-effect")).select_by_value("109")
        driver.find_element(By.ID, "play-transition").click()
        started = wait(driver, "the transition to start", lambda d: d.execute_script(
            "return document.getElementById('preview-stage').dataset.startedMs"), 60)
        wait(driver, "the transition to end", lambda d: d.execute_script(
            "return document.getElementById('preview-stage').dataset.finishedMs"), 60)
        print(f"transition preview between two 24-megapixel photos at 1920x1080: first frame {started} ms "
              f"after the request (aim: 1000 ms)")

        # Build, and read back what the package holds.
        driver.find_element(By.ID, "build-now").click()
        state = wait(driver, "the build", lambda d: d.execute_script(
            "const s = document.getElementById('view-build').dataset.state; return s === 'running' ? null : s;"), 90)
        if state != "done":
            fail("the build failed: " + driver.find_element(By.ID, "view-build").text)
        outputs = [e.text for e in driver.find_elements(By.CSS_SELECTOR, "#build-result .output-path")]
        scr = next((o for o in outputs if o.lower().endswith(".scr")), None)
        if not scr or not os.path.isfile(scr):
            fail(f"the build named no screen saver that exists: {outputs}")
        print("built:", outputs)

        package = inspect(scrpack, scr)
        items = package["items"]
        sizes = {os.path.getsize(os.path.join(photos, f"{n}.jpg")): f"{n}.jpg" for n, _ in SMALL}
        packed = [sizes.get(i["Size"]) for i in items]
        small_order = [f for f in expected if f in sizes.values()]
        if [p for p in packed if p] != small_order or packed[0] != moved:
            fail(f"package order {packed}, expected the small photos as {small_order}")
        if items[0]["ItemEffects"] != [EFFECT] or items[0]["Duration"] != SECONDS:
            fail(f"first item has effects {items[0]['ItemEffects']} and {items[0]['Duration']} s")
        if any(i["ItemEffects"] or i["Duration"] for i in items[1:]):
            fail("the other items changed too")
        print("inspect: order, effect and seconds as set in the page")
        if len(package.get("melodies", [])) != 1 or len(package.get("masks", [])) != 1:
            fail(f"the package holds {len(package.get('melodies', []))} melodies and {len(package.get('masks', []))} masks, "
                 "expected the one of each added in the page")
        print("inspect: the melody and the mask added in the page")

        # The studio ends by itself once its last page has gone.
        driver.get("about:blank")
        try:
            studio.process.wait(20)
        except subprocess.TimeoutExpired:
            fail("the studio still runs 20 s after its last page went")
    finally:
        if driver:
            driver.quit()
        if studio:
            studio.stop()
        shutil.rmtree(work, ignore_errors=True)
    print("PASS")


if __name__ == "__main__":
    main()
