# The two set-up commands: `make run` builds and starts the program, `make test`
# builds and runs every test (also under AddressSanitizer + UndefinedBehaviorSanitizer).
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE ?= cmake
CTEST ?= ctest

.PHONY: all build run test test-plain test-asan fuzz fuzz-build clean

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

# `make fuzz FUZZ_SECONDS=60 [FUZZ_JOBS=4]`: the libFuzzer target (clang++), seeded with
# the transcripts' inputs and the kept regression inputs; stops on the first crash,
# sanitizer report, leak, timeout (10 s for one input) or memory limit.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
FUZZ_FLAGS ?= -timeout=10 -rss_limit_mb=2048 -max_len=8192 -ignore_timeouts=0 -ignore_ooms=0
fuzz-build:
	CXX=clang++ $(CMAKE) -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DACREWISE_FUZZ=ON -DACREWISE_TESTS=OFF
	$(CMAKE) --build $(FUZZ_DIR) -j $(JOBS) --target run_fuzz

fuzz: fuzz-build
	mkdir -p $(FUZZ_DIR)/corpus $(FUZZ_DIR)/seeds $(FUZZ_DIR)/artifacts
	cp tests/transcripts/*.in $(wildcard fuzz/regressions/*.in) $(FUZZ_DIR)/seeds/
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ./$(FUZZ_DIR)/fuzz/run_fuzz $(if $(filter-out 1,$(FUZZ_JOBS)),-fork=$(FUZZ_JOBS)) \
	  -max_total_time=$(FUZZ_SECONDS) $(FUZZ_FLAGS) -dict=fuzz/acrewise.dict -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_DIR)/artifacts/ $(FUZZ_DIR)/corpus $(FUZZ_DIR)/seeds

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) build-*
