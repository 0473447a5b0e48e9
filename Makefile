# The two set-up commands: `make run` builds and starts the program, `make test`
# builds and runs every test (also under AddressSanitizer + UndefinedBehaviorSanitizer).
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
BENCH_DIR ?= build-bench
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE ?= cmake
CTEST ?= ctest

.PHONY: all build run test test-plain test-asan bench clean

all: build

build:
	$(CMAKE) -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	$(CMAKE) --build $(BUILD_DIR) -j $(JOBS)

run: build
	@./$(BUILD_DIR)/acrewise

test: test-plain test-asan

test-plain: build
	$(CTEST) --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

test-asan:
	$(CMAKE) -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DACREWISE_SANITIZE=ON
	$(CMAKE) --build $(ASAN_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  $(CTEST) --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

# Not part of `make test`: the benchmarks in Release, then the whole-process figures.
bench:
	$(CMAKE) -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DACREWISE_BENCH=ON -DACREWISE_TESTS=OFF
	$(CMAKE) --build $(BENCH_DIR) -j $(JOBS)
	./$(BENCH_DIR)/bench/acrewise_bench
	bench/compare.sh $(BENCH_DIR)/acrewise

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) build-*
