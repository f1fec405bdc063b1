# The two everyday commands: `make demo` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build programs demo test test-default test-sanitize test-release bench fuzz package clean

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

bench:
	./bench/run.sh

fuzz:
	./fuzz/run.sh

package: build
	cd build && cpack -G DEB

clean:
	rm -rf build build-sanitize build-release build-gcc-release build-clang-release
