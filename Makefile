# The two everyday commands: `make demo` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build demo test test-default test-sanitize bench fuzz package clean

all: build

build:
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

demo: build
	./examples/demo.sh build/bin

test: test-default test-sanitize

test-default:
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)

test-sanitize:
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

bench:
	./bench/run.sh

fuzz:
	./fuzz/run.sh

package: build
	cd build && cpack -G DEB

clean:
	rm -rf build build-sanitize build-release
