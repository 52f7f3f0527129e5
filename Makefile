# The project's front door; the build itself is CMake (see CMakePresets.json).

JOBS ?= $(shell nproc)

.PHONY: test bench tsan format setup clean

# Every test, headless, under AddressSanitizer and UndefinedBehaviorSanitizer.
test: setup
	cmake --preset test
	cmake --build build/test -j $(JOBS)
	ctest --test-dir build/test -j $(JOBS) --output-on-failure --no-tests=error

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
	rm -rf build
