# The two commands: `make test` (install, build both targets, run every test) and `make demo`.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
NATIVE := build/native
ASAN := build/asan
WIN64 := build/win64
WIN_DEPS_FILE := build/win-deps-prefix
FUZZ := build/fuzz
FUZZ_SECONDS ?= 600

.PHONY: all deps native asan win64 fuzz-build fuzz fuzz-smoke test test-native test-asan test-wine demo bench-scrpack clean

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

# The package reader under libFuzzer (clang, ASan, UBSan). `make fuzz` runs FUZZ_SECONDS (600) and
# keeps its corpus in build/fuzz/corpus; `make fuzz-smoke` is a short fixed-seed run from the seeds.
fuzz-build:
	bash scripts/install-deps.sh
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DSAVER_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ) -j$(JOBS) --target package_reader_fuzz package_fuzz_seeds

fuzz: fuzz-build
	$(FUZZ)/bin/package_fuzz_seeds $(FUZZ)/corpus
	$(FUZZ)/bin/package_reader_fuzz -max_total_time=$(FUZZ_SECONDS) -dict=fuzz/package.dict \
	  -artifact_prefix=$(FUZZ)/ $(FUZZ)/corpus

fuzz-smoke: fuzz-build
	rm -rf $(FUZZ)/smoke && $(FUZZ)/bin/package_fuzz_seeds $(FUZZ)/smoke
	$(FUZZ)/bin/package_reader_fuzz -seed=1 -runs=40000 -dict=fuzz/package.dict \
	  -artifact_prefix=$(FUZZ)/ $(FUZZ)/smoke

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

clean:
	rm -rf build
