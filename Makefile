# The two commands: `make run` installs what is missing, builds and starts Tavistra;
# `make test` installs, builds the sanitized test build and runs every test.
JOBS ?= $(shell nproc)

.PHONY: run test bench fuzz bootstrap build release package format clean

bootstrap:
	@bash scripts/bootstrap

release: bootstrap
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVISTRA_TESTS=OFF
	cmake --build build/release -j $(JOBS)

build: release

# The Debian package of the release build: build/release/tavistra_<version>_<arch>.deb.
package: release
	cmake --build build/release --target package

run: release
	./build/release/bin/tavistra

# ctest builds each test program just before its tests (tests/CMakeLists.txt), so tests run while the
# next program builds; the last step builds whatever no test needed. A warning fails the build.
test: bootstrap
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVISTRA_SANITIZE=ON -DTAVISTRA_WERROR=ON
	cd build/test && CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	cmake --build build/test -j $(JOBS)

bench: bootstrap
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVISTRA_TESTS=OFF -DTAVISTRA_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	bash bench/run.sh build/bench/bin

# Builds every fuzz target and runs each for FUZZ_SECONDS on its own corpus (build/fuzz/corpus/NAME).
FUZZ_SECONDS ?= 30
fuzz: bootstrap
	CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVISTRA_TESTS=OFF -DTAVISTRA_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS) --target fuzzers
	for target in build/fuzz/bin/*_fuzz; do \
		name=$$(basename $$target); mkdir -p build/fuzz/corpus/$$name; \
		QT_QPA_PLATFORM=offscreen $$target -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
			build/fuzz/corpus/$$name fuzz/seeds/$$name || exit 1; \
	done

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
