# Front door: `make play` builds and starts the game, `make test` builds and
# runs every test suite, then again under the address and UB sanitizers, then
# fuzzes each harness for a fixed number of runs from a fixed seed, the same on
# every machine. `make fuzz` (random, timed) and `make soak` run longer.
BUILD      ?= build
PLAY_BUILD ?= build-play
ASAN_BUILD ?= build-asan
WEB_BUILD  ?= build-web
WEB_PORT   ?= 8080
FUZZ_BUILD ?= build-fuzz
SOAK_BUILD ?= build-soak
DIST       ?= dist
# Seconds each harness of `make fuzz` runs; frames the soak plays in all, in how many processes at once.
FUZZ_SECONDS ?= 60
SOAK_FRAMES  ?= 20000000
SOAK_JOBS    ?= 2
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build test test-asan fuzz-build fuzz fuzz-short soak bench bench-ranking play web web-serve web-bench dist clean

all: build

deps:
	bash tools/install_deps.sh test

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVEN_TESTS=ON
	cmake --build $(BUILD) -j$(JOBS)

test: deps build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)
	$(MAKE) test-asan
	$(MAKE) fuzz-short

test-asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTALVEN_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)

# libFuzzer harnesses (clang, with the sanitizers): `fuzz` runs each FUZZ_SECONDS from a random seed
# over its seeds and its earlier finds; `fuzz-short` runs each a fixed number of times from a fixed
# seed over the tree's seeds alone (tools/run_fuzz.sh holds the numbers).
fuzz-build:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVEN_FUZZ=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz-harnesses

fuzz: fuzz-build
	bash tools/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-short: fuzz-build
	bash tools/run_fuzz.sh $(FUZZ_BUILD) short

# Generated sessions for SOAK_FRAMES frames under the sanitizers, optimised.
soak:
	cmake -S . -B $(SOAK_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVEN_SANITIZE=ON
	cmake --build $(SOAK_BUILD) -j$(JOBS) --target talven-soak
	bash tools/run_soak.sh $(SOAK_BUILD) $(SOAK_FRAMES) $(SOAK_JOBS)

bench: build
	$(BUILD)/bench/talven_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	if [ -x $(BUILD)/bench/talven-capture-size ]; then $(BUILD)/bench/talven-capture-size; fi
	$(MAKE) bench-ranking

# The ranking server under wrk on 127.0.0.1, SQLite and a throwaway PostgreSQL, 1 and 4 processes.
bench-ranking: build
	bash bench/ranking_load.sh $(BUILD) 5

# The web player with emscripten into $(WEB_BUILD)/site; web-serve serves it on 127.0.0.1.
web:
	emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(WEB_BUILD) -j$(JOBS)

web-serve: web
	node runtime/web/serve.js $(WEB_BUILD)/site $(WEB_PORT)

# Both wasm builds' frame times in Chromium beside the native runner's.
web-bench:
	bash tools/web_bench.sh $(BUILD) $(WEB_BUILD)

# The player alone, in a build of its own without the tests (-DTALVEN_TESTS=OFF), so it starts soon.
play:
	@bash runtime/sdl/play.sh $(PLAY_BUILD)

# The release into $(DIST)/: the Debian packages and the source tarball from the committed tree (HEAD),
# and the web bundle from a fresh web build (docs/releasing.md).
dist:
	bash tools/install_deps.sh dist
	bash tools/make_dist.sh $(DIST) $(WEB_BUILD)

clean:
	rm -rf $(BUILD) $(PLAY_BUILD) $(ASAN_BUILD) $(WEB_BUILD) $(FUZZ_BUILD) $(SOAK_BUILD) $(DIST)
