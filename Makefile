# The two everyday commands: `make demo` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The build tool that CMake runs is a make too: without this it names every folder it enters.
MAKEFLAGS += --no-print-directory

.PHONY: all build programs demo test test-default test-sanitize test-release test-windows compare-windows bench fuzz package package-windows clean

all: build

build:
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# Only the two programs: no GoogleTest needed.
programs:
	cmake --preset default
	cmake --build --preset default -j $(JOBS) --target ormiva tavlin

demo: programs
	./examples/demo.sh build/bin

test: test-default test-sanitize

# Configures, builds and tests one preset; ctest fails when no tests were configured.
define test_preset
	cmake --preset $(1)
	cmake --build --preset $(1) -j $(JOBS)
	ctest --preset $(1) -j $(JOBS) --no-tests=error
endef

test-default:
	$(call test_preset,default)

test-sanitize:
	$(call test_preset,sanitize)

# Release builds with tests, as distributions build them, with both compilers.
test-release:
	$(call test_preset,gcc-release)
	$(call test_preset,clang-release)

# The Windows executables cross-built with MinGW-w64, their tests run under Wine.
test-windows:
	$(call test_preset,windows)

# The real jobs on samples/ with both builds, compared byte for byte.
compare-windows: programs
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS) --target ormiva tavlin
	./scripts/compare-windows.sh build/bin build-windows

bench:
	./bench/run.sh

fuzz:
	./fuzz/run.sh

# The Debian package alone: an optimised build of the two programs, no tests.
package:
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target ormiva tavlin
	cd build-release && cpack -G DEB

# The ZIP for Windows, from the MinGW-w64 cross build of the two programs, no tests.
package-windows:
	cmake --preset windows-release
	cmake --build --preset windows-release -j $(JOBS) --target ormiva tavlin manual_texts
	cd build-windows-release && cpack -G ZIP

clean:
	rm -rf build build-sanitize build-release build-gcc-release build-clang-release build-windows \
	  build-windows-release
