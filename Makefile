# The two commands of the Quick start are `make run` and `make test`.
BUILD      ?= build
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
# WERROR=ON (as CI builds) makes every compiler warning an error.
WERROR     ?= OFF
ZOR_ARGS   := -DZOR_WERROR=$(WERROR) $(CMAKE_ARGS)
# `make fuzz`: seconds per fuzz target, and the clang that builds them (FUZZ_FLAGS, more
# libFuzzer flags, reaches fuzz/zor_fuzzall.sh from the environment or the command line).
FUZZ_SECONDS ?= 60
FUZZ_CXX   ?= $(or $(shell command -v clang++-14 || command -v clang++),clang++-14)
FUZZ_CC    ?= $(or $(shell command -v clang-14 || command -v clang),clang-14)
# Share compiled objects between work trees of the same repository.
export CCACHE_BASEDIR := $(CURDIR)

.PHONY: deps configure build test test-busy bench asan tsan fuzz-build fuzz run clean

deps:
	@bash tools/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(ZOR_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@bash tools/test.sh $(BUILD)

# `make test-busy`: the database and end-to-end tests beside a CPU load of twice the processors,
# each repeated REPEAT times until it fails; the load and the private database stop however the
# run ends.
REPEAT ?= 3
test-busy: build
	@export ZOR_DB_DIR=$(CURDIR)/$(BUILD)/mariadb; bash tools/db.sh start >/dev/null || exit 1; \
	export ZOR_TEST_DB_SOCKET=$$(bash tools/db.sh socket); \
	stress-ng --cpu $$((2 * $$(nproc))) --quiet & load=$$!; \
	trap 'kill $$load; wait $$load; bash $(CURDIR)/tools/db.sh stop >/dev/null' EXIT; \
	echo "test-busy: $$((2 * $$(nproc))) stress-ng workers, REPEAT=$(REPEAT)"; \
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L '^(db|e2e)$$' --repeat until-fail:$(REPEAT) --timeout 900

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOR_BENCH=ON -DZOR_TESTS=OFF $(ZOR_ARGS) >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@# The benchmarks' own private database, stopped again however the run ends; every
	@# benchmark runs, the failed ones are named at the end.
	@export ZOR_DB_DIR=$(CURDIR)/build-bench/mariadb; trap 'bash tools/db.sh stop >/dev/null' EXIT; \
	bash tools/db.sh start >/dev/null || exit 1; export ZOR_TEST_DB_SOCKET=$$(bash tools/db.sh socket); \
	failed=""; for b in build-bench/bench/*_bench; do [ -x "$$b" ] || continue; echo "== $$b"; \
		$$b || failed="$$failed $${b##*/}"; done; \
	[ -z "$$failed" ] || { echo "benchmarks that failed:$$failed"; exit 1; }

asan: deps
	@cmake -S . -B build-asan -G Ninja -DZOR_SANITIZE=address,undefined $(ZOR_ARGS) >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 bash tools/test.sh build-asan

tsan: deps
	@cmake -S . -B build-tsan -G Ninja -DZOR_SANITIZE=thread $(ZOR_ARGS) >/dev/null
	@cmake --build build-tsan -j $(JOBS)
	@TSAN_OPTIONS=halt_on_error=1 bash tools/test.sh build-tsan

# `make fuzz-build` builds the fuzz targets without running them (CI does).
fuzz-build:
	@bash tools/deps.sh fuzz
	@command -v $(FUZZ_CXX) >/dev/null || { echo "make fuzz needs clang (apt-get install clang-14)"; exit 1; }
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DCMAKE_C_COMPILER=$(FUZZ_CC) \
		-DZOR_SANITIZE=address,undefined -DZOR_FUZZ=ON -DZOR_TESTS=OFF $(ZOR_ARGS) >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target zor_fuzztargets

fuzz: fuzz-build
	@bash fuzz/zor_fuzzall.sh build-fuzz $(FUZZ_SECONDS)

# Builds only what it runs: the server and the tools.
run: deps
	@JOBS=$(JOBS) CMAKE_ARGS="$(ZOR_ARGS)" PORT="$(PORT)" REGISTER="$(REGISTER)" MAXCON="$(MAXCON)" bash tools/run.sh $(BUILD)

clean:
	@rm -rf build build-bench build-asan build-tsan build-fuzz
