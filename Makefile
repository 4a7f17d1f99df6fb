# The two commands: `make test` (install, build both targets, run every test) and `make demo`.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
NATIVE := build/native
ASAN := build/asan
WIN64 := build/win64
WIN_DEPS_FILE := build/win-deps-prefix
FUZZ := build/fuzz
FUZZ_SECONDS ?= 600

.PHONY: all deps native asan win64 dist dist-check size-map fuzz-build fuzz fuzz-smoke soak probe-latency probe-pacing probe-drift probe-rest test test-native test-asan test-wine demo bench-scrpack bench-heic bench-drift bench-studio bench-win-decode clean

all: native win64

deps:
	bash scripts/install-deps.sh
	@mkdir -p build
	bash scripts/build-win-deps.sh --prefix-file $(WIN_DEPS_FILE)

native: deps
	cmake -S . -B $(NATIVE) -DSAVER_WERROR=ON
	cmake --build $(NATIVE) -j$(JOBS)

# The unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	cmake -S . -B $(ASAN) -DSAVER_WERROR=ON -DSAVER_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN) -j$(JOBS)

win64: deps
	cmake -S . -B $(WIN64) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-mingw64.cmake \
	  -DSAVER_WIN_DEPS_PREFIX="$$(cat $(WIN_DEPS_FILE))" -DSAVER_WERROR=ON
	cmake --build $(WIN64) -j$(JOBS)

# Every parser under libFuzzer (clang, ASan, UBSan, with sanitizer builds of the picture
# libraries): `make fuzz` runs each target FUZZ_SECONDS (600) in turn and keeps its corpus in
# build/fuzz/corpus/TARGET; `make fuzz-smoke` is a short fixed-seed run of each from its seeds and
# the kept regression inputs (fuzz/regressions/TARGET). fuzz/README.md lists the targets.
FUZZ_TARGETS := package_reader picture gif_composer exif language manifest setup_tail photo meta
FUZZ_SMOKE_RUNS ?= 3000
FUZZ_SMOKE_RUNS_package_reader ?= 40000
# Options of one target: its dictionary when it has one; the seeds and kept regression inputs.
fuzz_dict = $(if $(wildcard fuzz/$(1).dict),-dict=fuzz/$(1).dict)
fuzz_inputs = $(FUZZ)/seeds/$(1) $(wildcard fuzz/regressions/$(1))

define fuzz_run
	mkdir -p $(FUZZ)/corpus/$(1)
	$(FUZZ)/bin/$(1)_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=30 -print_final_stats=1 $(call fuzz_dict,$(1)) \
	  -artifact_prefix=$(FUZZ)/$(1)- $(FUZZ)/corpus/$(1) $(call fuzz_inputs,$(1))

endef
define fuzz_smoke_run
	rm -rf $(FUZZ)/smoke/$(1) && mkdir -p $(FUZZ)/smoke/$(1)
	$(FUZZ)/bin/$(1)_fuzz -seed=1 -runs=$(or $(FUZZ_SMOKE_RUNS_$(1)),$(FUZZ_SMOKE_RUNS)) -timeout=30 \
	  $(call fuzz_dict,$(1)) -artifact_prefix=$(FUZZ)/$(1)- $(FUZZ)/smoke/$(1) $(call fuzz_inputs,$(1))

endef

fuzz-build:
	bash scripts/install-deps.sh
	@mkdir -p build
	bash scripts/build-fuzz-deps.sh --prefix-file build/fuzz-deps-prefix
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DSAVER_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSAVER_FUZZ_DEPS_PREFIX="$$(cat build/fuzz-deps-prefix)"
	cmake --build $(FUZZ) -j$(JOBS) --target package_fuzz_seeds setup_fuzz_seeds $(FUZZ_TARGETS:%=%_fuzz)
	rm -rf $(FUZZ)/seeds
	$(FUZZ)/bin/package_fuzz_seeds $(FUZZ)/seeds/package_reader
	$(FUZZ)/bin/setup_fuzz_seeds $(FUZZ)/seeds/setup_tail
	python3 tests/codec/make_fixtures.py $(FUZZ)/fixtures
	python3 fuzz/make_seeds.py $(FUZZ)/fixtures $(FUZZ)/seeds

fuzz: fuzz-build
	$(foreach t,$(FUZZ_TARGETS),$(call fuzz_run,$(t)))

fuzz-smoke: fuzz-build
	$(foreach t,$(FUZZ_TARGETS),$(call fuzz_smoke_run,$(t)))

# A long show under Wine sampling the saver's memory and handles every minute (tests/wine/README.md).
SOAK_MINUTES ?= 60
soak: win64
	cd $(WIN64) && SAVER_SOAK_MINUTES=$(SOAK_MINUTES) nice -n 10 ctest -R '^wine_saver_soak$$' --output-on-failure -V

# Key-to-close latency under Wine, keys sent across item changes of a 24-megapixel show, of a
# small-picture show and of a show with video clips; prints a table (tests/wine/probe_latency.py).
# PROBE_SHOWS=video (a word of the label) runs only the matching shows. Run it on a quiet machine.
PROBE_KEYS ?= 24
PROBE_SHOWS ?=
probe-latency: win64
	cd $(WIN64) && SAVER_PROBE_LATENCY=1 SAVER_PROBE_KEYS=$(PROBE_KEYS) SAVER_PROBE_SHOWS='$(PROBE_SHOWS)' ctest -R '^wine_probe_latency$$' --output-on-failure -V

# CPU time per minute of a running show with the display off, beside the display on
# (tests/wine/probe_rest.py); PROBE_REST_SECONDS (60) is the span measured in each state.
PROBE_REST_SECONDS ?= 60
probe-rest: win64
	cd $(WIN64) && SAVER_PROBE_REST=1 SAVER_PROBE_REST_SECONDS=$(PROBE_REST_SECONDS) ctest -R '^wine_probe_rest$$' --output-on-failure -V

test-native: native
	cd $(NATIVE) && ctest --output-on-failure -j$(JOBS)

test-asan: asan
	cd $(ASAN) && ctest --output-on-failure -j$(JOBS) -L unit

# The Windows programs run under Wine in a private Xvfb; the harness sets that up as a CTest fixture.
test-wine: win64 native
	cd $(WIN64) && ctest --output-on-failure

test: native asan win64
	cd $(NATIVE) && ctest --output-on-failure -j$(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j$(JOBS) -L unit
	$(MAKE) fuzz-smoke
	cd $(WIN64) && ctest --output-on-failure
	bash scripts/check-dist.sh

# The release folder and archives in build/dist (scripts/make-dist.sh); prints their sizes.
dist: native win64
	bash scripts/make-dist.sh

# Two dist runs and a relink of the engine give the same bytes (also part of `make test`).
dist-check: native win64
	bash scripts/check-dist.sh

# Where the bytes of the shipped Windows programs come from: per library and section, from a
# relink with a linker map (scripts/size_map.py).
size-map: win64
	python3 scripts/size_map.py $(WIN64)

demo: native win64
	bash scripts/demo.sh

# scrpack on a generated collection (PHOTOS photos of MEGAPIXELS each, kept in build/bench-scrpack)
# against cat, pigz and one-thread decoding; prints a table. Not part of `make test`.
PHOTOS ?= 60
MEGAPIXELS ?= 24
bench-scrpack: deps
	cmake -S . -B $(NATIVE) -DSAVER_WERROR=ON
	cmake --build $(NATIVE) -j$(JOBS) --target scrpack scrpack_bench
	$(NATIVE)/bin/scrpack_bench --scrpack $(NATIVE)/bin/scrpack --dir build/bench-scrpack \
	  --photos $(PHOTOS) --megapixels $(MEGAPIXELS)

# How soon the studio's transition preview between two STUDIO_MEGAPIXELS photos (kept in
# build/bench-studio) starts at 1920x1080, over STUDIO_ROUNDS fresh rounds. Not part of `make test`.
STUDIO_MEGAPIXELS ?= 24
STUDIO_ROUNDS ?= 5
bench-studio: deps
	cmake -S . -B $(NATIVE) -DSAVER_WERROR=ON
	cmake --build $(NATIVE) -j$(JOBS) --target studio_bench
	$(NATIVE)/bin/studio_bench --dir build/bench-studio --megapixels $(STUDIO_MEGAPIXELS) --rounds $(STUDIO_ROUNDS)

# scrpack on a folder of HEIC_PHOTOS HEIC photos of 12 megapixels (made with heif-enc, kept in
# build/bench-heic) against libheif decoding them on one thread and on every processor. Not part
# of `make test`.
HEIC_PHOTOS ?= 12
bench-heic: deps
	cmake -S . -B $(NATIVE) -DSAVER_WERROR=ON
	cmake --build $(NATIVE) -j$(JOBS) --target scrpack heic_bench
	$(NATIVE)/bin/heic_bench --scrpack $(NATIVE)/bin/scrpack --dir build/bench-heic --photos $(HEIC_PHOTOS) --megapixels 12

# One frame of a drifting picture at 1920x1080 and 3840x2160, as a ratio to a whole-frame memcpy.
bench-drift: deps
	cmake -S . -B $(NATIVE) -DSAVER_WERROR=ON
	cmake --build $(NATIVE) -j$(JOBS) --target drift_bench
	$(NATIVE)/bin/drift_bench

# The Windows build's decoders under Wine on a 24-megapixel JPEG and 12-megapixel TIFFs and PNG
# (bench/windows/run_decode_bench.py); prints the time of one decode. Not part of `make test`.
bench-win-decode: deps
	cmake -S . -B $(WIN64) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-mingw64.cmake \
	  -DSAVER_WIN_DEPS_PREFIX="$$(cat $(WIN_DEPS_FILE))" -DSAVER_WERROR=ON
	cmake --build $(WIN64) -j$(JOBS) --target decode_bench wininspect
	PYTHONDONTWRITEBYTECODE=1 PYTHONUNBUFFERED=1 python3 bench/windows/run_decode_bench.py $(WIN64)/bin/decode_bench.exe

# Transitions through the real worker, window and blit under Wine at 1024x768, 1920x1080 and
# 3840x2160 (a session of its own with a 4K screen); prints real / designed duration and the worst
# frame gap per effect, each transition with the step count of the default speed for its size, and
# per size the machine's floor (a whole-screen copy and a mix, each with its blit).
# PACING_EFFECTS, PACING_SPEED, PACING_STEPS, PACING_SIZES choose, PACING_IN_ORDER lists in play
# order (tests/wine/probe_pacing.py).
probe-pacing: deps
	cmake -S . -B $(WIN64) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-mingw64.cmake \
	  -DSAVER_WIN_DEPS_PREFIX="$$(cat $(WIN_DEPS_FILE))" -DSAVER_WERROR=ON
	cmake --build $(WIN64) -j$(JOBS) --target pacingprobe wininspect
	SAVER_WINE_BIN=$(CURDIR)/$(WIN64)/bin PYTHONDONTWRITEBYTECODE=1 PYTHONUNBUFFERED=1 \
	  python3 tests/wine/probe_pacing.py

# A show of drifting photos at 1920x1080 under Wine, in a session of its own: the share of frame
# gaps within 1.5x the frame period and the key-to-close latency while a picture drifts
# (tests/wine/probe_drift.py; DRIFT_SECONDS, DRIFT_KEYS, DRIFT_STRENGTH choose). Not in make test.
probe-drift: deps
	cmake -S . -B $(WIN64) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-mingw64.cmake \
	  -DSAVER_WIN_DEPS_PREFIX="$$(cat $(WIN_DEPS_FILE))" -DSAVER_WERROR=ON
	cmake --build $(WIN64) -j$(JOBS) --target saver scrpack wininspect
	SAVER_WINE_BIN=$(CURDIR)/$(WIN64)/bin PYTHONDONTWRITEBYTECODE=1 PYTHONUNBUFFERED=1 \
	  python3 tests/wine/probe_drift.py

clean:
	rm -rf build
