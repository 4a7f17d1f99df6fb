#!/usr/bin/env python3
"""The shipped programs' terminate handler takes the C++ runtime's place in a mingw link: an
escaped exception ends the program through abort() (exit code 3) with what was thrown, its type as
the compiler names it and its what(), on the debug output; std::terminate() without an exception
says so."""

from harness import WineTestCase, main

ABORT_EXIT_CODE = 3


class TerminateHandlerTest(WineTestCase):
    def run_probe(self, mode: str):
        return self.s.run(self.s.bin("terminate_probe.exe"), [mode], env={"WINEDEBUG": "-all,+debugstr"},
                          answers_by_exit_code=True)

    def assert_debug_output(self, mode: str, text: str):
        result = self.run_probe(mode)
        self.assertEqual(result.returncode, ABORT_EXIT_CODE, result.stderr)
        # Wine's debugstr channel shows each OutputDebugString, escaped: the line break as \n. The
        # runtime's own handler would write to stderr instead, with the type demangled.
        self.assertIn(f'OutputDebugStringA "{text}', result.stderr)

    def test_an_escaped_exception_is_named_with_what_it_says(self):
        self.assert_debug_output("throw", "terminate called after throwing an instance of 'St13runtime_error'\\n"
                                          "  what():  the package could not be read")

    def test_terminate_without_an_exception_says_so(self):
        self.assert_debug_output("terminate", "terminate called without an active exception")


if __name__ == "__main__":
    main()
