# SPDX-License-Identifier: MIT
# make run     - install what the game needs, build it alone, start it
# make test    - install what the tests need too, build all, every test, headless
# make test SANITIZE=1 - the whole suite under ASan and UBSan
# make package - the Debian package, build/veltrix_<version>_<arch>.deb
# make web     - the browser edition in build-web/, served on 127.0.0.1:8000
# make web-files - the folder build-web/ only, for any static web host
# make bench   - atlas and solver benchmarks;  make fuzz - the data-file fuzzer
# make kill-stress - the browser killed amid its saves, KILL_ROUNDS=300 times
# WERROR=1     - warnings in our code are errors (CI builds so)

SANITIZE ?= 0
WERROR ?= 0
JOBS ?= $(shell nproc)
CMAKE_FLAGS += -DVELTRIX_WERROR=$(if $(filter 1,$(WERROR)),ON,OFF)
ifeq ($(SANITIZE),1)
BUILD ?= build-sanitize
CMAKE_FLAGS += -DVELTRIX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
BUILD ?= build
endif

.PHONY: all deps configure build run test package web web-files bench fuzz clean kill-stress

all: build

# Each command installs only what it needs (scripts/install-deps).
deps:
	@scripts/install-deps test

configure: deps
	@cmake -S . -B $(BUILD) -DVELTRIX_TESTS=ON $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Playing needs neither the test tools nor the tests.
run:
	@scripts/install-deps run
	@cmake -S . -B $(BUILD) -DVELTRIX_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target veltrix
	$(BUILD)/veltrix

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The browser killed at random moments of its saves, KILL_ROUNDS times on
# one profile, each round logged in $(BUILD)/kill-stress.log (make test runs
# a short version).
KILL_ROUNDS ?= 300
kill-stress: build
	@bash tests/web/build.sh $(BUILD)
	bash tests/web/run.sh $(BUILD) kill_stress.mjs $(KILL_ROUNDS) $(CURDIR)/$(BUILD)/kill-stress.log

# The .deb of what `cmake --install` installs, written into $(BUILD).
package:
	@scripts/install-deps package
	@cmake -S . -B $(BUILD) -DVELTRIX_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && cpack -G DEB

# The CMake tree lies in build-web.obj/, so build-web/ holds the site alone.
WEB_PORT ?= 8000
web-files:
	@scripts/install-deps web
	@JOBS=$(JOBS) scripts/build-web build-web build-web.obj

web: web-files
	@echo "VELTRIX: http://127.0.0.1:$(WEB_PORT)/  (Ctrl+C stops the server)"
	@cd build-web && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# The plain hash-map search the solver is measured against takes minutes:
# make bench BENCH_ARGS= runs it too. The hint is timed three ways: as the
# machine is, on two cores, and beside a CPU-bound process per core; then in
# the page's worker (the browser edition built into build-bench/web); last,
# the game's start-up against a bare Qt window (under Xvfb).
BENCH_ARGS ?= --benchmark_filter=-Plain

bench:
	@scripts/install-deps bench
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELTRIX_BENCH=ON -DVELTRIX_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS) --target veltrix_bench veltrix veltrix_bare_window
	./build-bench/bench/veltrix_bench $(BENCH_ARGS)
	@echo "The atlas and the hint on two cores (taskset -c 0,1):"
	taskset -c 0,1 ./build-bench/bench/veltrix_bench --benchmark_filter='WholeAtlas/2/|Hint'
	@echo "The hint beside as many CPU-bound processes as there are cores:"
	VELTRIX_BENCH_LOAD=1 ./build-bench/bench/veltrix_bench --benchmark_filter=Hint
	@echo "The hint in the page's worker against the search alone on one thread:"
	bench/page_hint.sh build-bench
	@echo "The game's start-up against a bare Qt window:"
	bench/desktop_startup.sh build-bench

# The fuzzer keeps what it learns in build-fuzz/corpus and writes any input
# that fails to build-fuzz/findings/; copy such an input into fuzz/corpus as
# regress-<what> when fixing it. FUZZ_WORKERS=n runs n processes.
FUZZ_SECONDS ?= 60
FUZZ_WORKERS ?= 1
FUZZ_FLAGS = -max_total_time=$(FUZZ_SECONDS) -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
	-artifact_prefix=build-fuzz/findings/ -print_final_stats=1
ifneq ($(FUZZ_WORKERS),1)
FUZZ_FLAGS += -fork=$(FUZZ_WORKERS)
endif

fuzz:
	@scripts/install-deps fuzz
	@cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target library_fuzzer
	@mkdir -p build-fuzz/corpus build-fuzz/findings
	./build-fuzz/library_fuzzer $(FUZZ_FLAGS) build-fuzz/corpus fuzz/corpus

clean:
	rm -rf build build-sanitize build-bench build-fuzz build-web build-web.obj
