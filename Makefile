# The two everyday commands: `make demo` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build programs demo test test-default test-sanitize test-release test-windows compare-windows bench fuzz package clean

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

test-default:
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS) --no-tests=error

test-sanitize:
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS) --no-tests=error

# Release builds with tests, as distributions build them, with both compilers.
test-release:
	cmake --preset gcc-release
	cmake --build --preset gcc-release -j $(JOBS)
	ctest --preset gcc-release -j $(JOBS) --no-tests=error
	cmake --preset clang-release
	cmake --build --preset clang-release -j $(JOBS)
	ctest --preset clang-release -j $(JOBS) --no-tests=error

# The Windows executables cross-built with MinGW-w64, their tests run under Wine.
test-windows:
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)
	ctest --preset windows -j $(JOBS) --no-tests=error

# The real jobs on samples/ with both builds, compared byte for byte.
compare-windows: programs
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS) --target ormiva tavlin
	./scripts/compare-windows.sh build/bin build-windows

bench:
	./bench/run.sh

fuzz:
	./fuzz/run.sh

# The Debian package, and the ZIP for Windows from the cross build.
package: build
	cd build && cpack -G DEB
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS) --target ormiva tavlin manual_texts
	cd build-windows && cpack -G ZIP

clean:
	rm -rf build build-sanitize build-release build-gcc-release build-clang-release build-windows
