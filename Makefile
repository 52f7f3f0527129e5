# The project's front door; the build itself is CMake (see CMakePresets.json).

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 600

.PHONY: run sample test fuzz bench tsan format setup clean

# The game on the sample content. ARGS go to the game: ARGS="-widget_id showcase -widget_template dialog" opens the
# window previewer on the showcase dialog instead.
run: setup
	cmake --preset release
	cmake --build build/release -j $(JOBS) --target nf_game
	tools/sample/run.sh build/release/bin/nf_game $(ARGS)

# Makes the sample's images, fonts and sounds again.
sample: setup
	cmake --preset release
	cmake --build build/release -j $(JOBS) --target nf_make_sample
	build/release/bin/nf_make_sample sample

# Every test, headless, under AddressSanitizer and UndefinedBehaviorSanitizer. The fuzz targets need another compiler
# and so a build of their own; they run over their seeds and regression inputs in the same ctest run.
test: setup
	cmake --preset test
	cmake --build build/test -j $(JOBS)
	cmake --preset fuzz
	cmake --build build/fuzz -j $(JOBS) --target fuzzers
	echo 'subdirs(test fuzz)' > build/CTestTestfile.cmake
	ctest --test-dir build -j $(JOBS) --output-on-failure --no-tests=error

# Searches for files that break a reader; FUZZER=<name> picks one target. See fuzz/README.md.
fuzz: setup
	cmake --preset fuzz -DNF_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build build/fuzz -j $(JOBS) --target fuzz$(FUZZER:%=_%) -- -k 0

# Every test under ThreadSanitizer; TESTS=<regular expression> picks some.
tsan: setup
	cmake --preset tsan
	cmake --build build/tsan -j $(JOBS)
	ctest --test-dir build/tsan -j $(JOBS) --output-on-failure --no-tests=error -R '$(or $(TESTS),.)'

bench: setup
	cmake --preset release
	cmake --build build/release -j $(JOBS) --target benchmarks
	set -e; for program in build/release/bin/*_bench; do $$program; done

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

setup:
	@tools/setup/install-packages.sh

clean:
	rm -rf build sample/nf_game
