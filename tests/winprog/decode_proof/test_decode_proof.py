"""decode_proof.exe, built with the cross-compiled picture libraries, reads every sample exactly as
ImageMagick does (size, CRC-32 of the RGBA pixels, sample pixels), and reports each damaged file as
a failure with a non-zero exit code while still decoding the good file beside it."""
import sys
import tempfile
from pathlib import Path

import make_samples  # beside this script, so on the path when run as a script
from harness import WineSession


def results_by_file(output):
    """decode_proof prints '<file>: <result>' per decoded file."""
    results = {}
    for line in output.splitlines():
        name, sep, rest = line.partition(": ")
        if sep:
            results[name] = rest.strip()
    return results


def main():
    s = WineSession.from_env()
    exe = s.bin("decode_proof.exe")
    problems = []
    with tempfile.TemporaryDirectory(prefix="decode-proof-") as tmp:
        samples = make_samples.make_samples(Path(tmp) / "good")
        r = s.run(exe, [s.windows_path(e.path) for e in samples], timeout=60)
        print(r.stdout, end="")
        if r.returncode != 0:
            problems.append(f"exit code {r.returncode} on good files; stderr:\n{r.stderr}")
        got = results_by_file(r.stdout)
        for e in samples:
            actual = got.get(s.windows_path(e.path))
            if actual != e.line():
                problems.append(f"{e.path.name}:\n  expected {e.line()}\n  decoded  {actual}")

        damaged = make_samples.make_damaged(Path(tmp) / "damaged", samples)
        good = samples[0]
        r = s.run(exe, [s.windows_path(p) for p in damaged] + [s.windows_path(good.path)], timeout=60)
        print(r.stdout, r.stderr, sep="", end="")
        if r.returncode != 1:
            problems.append(f"exit code {r.returncode} with damaged files, expected 1")
        got = results_by_file(r.stdout)
        if got.get(s.windows_path(good.path)) != good.line():
            problems.append(f"the good file after the damaged ones decoded as {got.get(s.windows_path(good.path))}")
        for path in damaged:
            name = s.windows_path(path)
            if name in got:
                problems.append(f"{path.name} is damaged but decoded as {got[name]}")
            if f"{name}: error: " not in r.stderr:
                problems.append(f"{path.name} is damaged but no error names it")

    for problem in problems:
        print("FAIL:", problem)
    print("decode_proof:", "failed" if problems else "all formats decoded as ImageMagick reads them")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
