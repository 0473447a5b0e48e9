# The two set-up commands: `make run` builds and starts the program, `make test`
# builds and runs every test (also under AddressSanitizer + UndefinedBehaviorSanitizer).
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
BENCH_DIR ?= build-bench
WEB_DIR ?= build-web
WINDOWS_DIR ?= build-windows
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE ?= cmake
CTEST ?= ctest
CPACK ?= cpack
PREFIX ?= /usr/local

.PHONY: all deps deps-build deps-test deps-windows deps-web build build-quiet run test test-plain test-asan web \
	web-for-tests serve screenshot windows windows-zip install uninstall bench bench-page fuzz fuzz-build \
	fuzz-coverage format clean

all: build

# The one install step (scripts/install-deps): what the build needs for `make run`,
# everything the tests need for `make test`, all of it for `make deps`.
deps:
	@scripts/install-deps all
deps-build:
	@scripts/install-deps build whatif
deps-test:
	@scripts/install-deps test
deps-windows:
	@scripts/install-deps windows
deps-web:
	@scripts/install-deps web

# The plain build's tests use the WebAssembly build of `make web`, and cross-build
# acrewise.exe where `make windows` does. The benchmarks are built with it, so that a
# change that breaks them fails `make test`, not the next `make bench`. It is a
# Release build (-O3), so that `make test` also holds the optimizer's warnings to
# -Werror; the sanitizer tree is the one to debug in. Without GoogleTest or Google
# Benchmark (a machine set up with `make deps-build`) the tests or the benchmarks
# are left out, with a warning.
BUILD_TYPE ?= Release
build:
	$(CMAKE) -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DACREWISE_WEB_DIR=$(abspath $(WEB_DIR)) \
	  -DACREWISE_WINDOWS_DIR=$(abspath $(WINDOWS_DIR)) -DACREWISE_BENCH=ON
	$(CMAKE) --build $(BUILD_DIR) -j $(JOBS)

# The build's output only when it fails, so that the program's title is the first
# thing `make run` shows.
build-quiet:
	@log=$$(mktemp); \
	if { $(CMAKE) -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) && \
	     $(CMAKE) --build $(BUILD_DIR) -j $(JOBS); } > "$$log" 2>&1; then rm -f "$$log"; \
	else cat "$$log" >&2; rm -f "$$log"; exit 1; fi

run: deps-build
	@$(MAKE) --no-print-directory build-quiet
	@./$(BUILD_DIR)/acrewise

test: deps-test
	@$(MAKE) --no-print-directory test-plain test-asan

# The tests under Wine (label wine) run by themselves after the others, and one that
# fails is run once more, in case Wine itself fails to start a program (see
# tests/windows/wine.sh for the one such failure known, now avoided). A fault of the
# program fails both tries, and the first failure's output stays in the log; both
# phases run, and either failing fails.
test-plain: build web-for-tests
	@status=0; \
	CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) $(CTEST) --test-dir $(BUILD_DIR) --output-on-failure \
	  --no-tests=error -j $(JOBS) -LE wine || status=1; \
	$(CTEST) --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) -L wine \
	  --repeat until-pass:2 || status=1; \
	exit $$status

test-asan:
	$(CMAKE) -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DACREWISE_SANITIZE=ON
	$(CMAKE) --build $(ASAN_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  $(CTEST) --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

# The WebAssembly build with Debian's emscripten: build-web/acrewise.js (+ .wasm), the
# program for node (`node build-web/acrewise.js < answers.txt`), and build-web/site/, the
# page as static files. emscripten's optimizer finds its acorn under /usr/share/nodejs.
EMCMAKE ?= emcmake
WEB_ENV = NODE_PATH=/usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
web: node_modules/.package-lock.json
	$(WEB_ENV) $(EMCMAKE) $(CMAKE) -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release
	$(WEB_ENV) $(CMAKE) --build $(WEB_DIR) -j $(JOBS)

# The page's npm packages (xterm.js; playwright-core for the tests), exactly as the lock
# file has them, whenever node_modules is missing or older than the lock file.
node_modules/.package-lock.json: package.json package-lock.json | deps-web
	npm ci --no-audit --no-fund

# The page on http://127.0.0.1:$(PORT)/, its files sent compressed (the .br or .gz copy)
# to a browser that takes them, as a web server set up for precompressed files does.
PORT ?= 8000
serve: web
	node web/site_server.js $(WEB_DIR)/site $(PORT)

# doc/page-WIDTH.png, the pictures of the page in the README and the guide, at 1440,
# 1280, 1024 and 390 pixels wide (a phone): the worked example typed in headless
# Chromium. Not part of `make test`, which changes no file of the tree.
screenshot: web build
	node web/screenshot.js $(WEB_DIR)/site examples/worked.txt doc examples/illinois_corn_soy.toml

# The plain build's tests hold the WebAssembly build too: built here where emscripten
# is installed, and always under CI, where its absence is a failure.
web-for-tests:
	@if command -v em++ >/dev/null || [ "$${CI:-}" = true ]; then \
	  $(MAKE) --no-print-directory web; \
	else \
	  echo "emscripten (em++) not found: the WebAssembly build and its tests are skipped"; \
	fi

# Installs bin/acrewise, the manual page and the example answer files under PREFIX.
install: build
	$(CMAKE) --install $(BUILD_DIR) --prefix $(PREFIX)

# Removes what the last install from this build put in place (the paths are in its
# install_manifest.txt), and the examples directory if it is then empty.
uninstall:
	@manifest=$(BUILD_DIR)/install_manifest.txt; \
	if [ ! -f "$$manifest" ]; then echo "nothing to uninstall: no $$manifest" >&2; exit 1; fi; \
	while IFS= read -r file || [ -n "$$file" ]; do \
	  [ -z "$$file" ] || { rm -f -- "$$file" && echo "removed $$file"; }; \
	done < "$$manifest"; \
	sed -n 's|\(.*/doc/acrewise\)/examples/.*|\1|p' "$$manifest" | sort -u | \
	  while IFS= read -r dir; do rmdir -- "$$dir/examples" "$$dir" 2>/dev/null || true; done; \
	rm -f -- "$$manifest"

# acrewise.exe for 64-bit Windows, cross-built with MinGW-w64 and linked statically, and
# the zip for Windows users: the program, its manual as text, the example answer files.
windows: deps-windows
	$(CMAKE) -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release
	$(CMAKE) --build $(WINDOWS_DIR) -j $(JOBS)

windows-zip: windows
	$(CPACK) --config $(WINDOWS_DIR)/CPackConfig.cmake

# Not part of `make test`: how soon a key typed in the page's what-if panel is painted,
# with the CPU as it is and slowed four times (headless Chromium).
bench-page: web
	node bench/page_keys.js $(WEB_DIR)/site examples/illinois_corn_soy.toml

# Not part of `make test`: the benchmarks in Release, then the whole-process figures.
bench:
	@scripts/install-deps bench
	$(CMAKE) -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DACREWISE_BENCH=ON -DACREWISE_TESTS=OFF
	$(CMAKE) --build $(BENCH_DIR) -j $(JOBS)
	./$(BENCH_DIR)/bench/acrewise_bench
	./$(BENCH_DIR)/bench/whatif_bench
	./$(BENCH_DIR)/bench/risk_bench
	bench/compare.sh $(BENCH_DIR)/acrewise
	bench/whatif.sh $(BENCH_DIR)
	bench/tract_files.sh $(BENCH_DIR)
	bench/risk.sh $(BENCH_DIR)

# `make fuzz FUZZ_SECONDS=60 [FUZZ_JOBS=4]`: the four libFuzzer targets (clang++), each
# for FUZZ_SECONDS, with the program's assertions on and an output buffer of
# FUZZ_OUTPUT_BUFFER bytes (so that runs fill it): run_fuzz on whole runs of the
# program, run_whatif_fuzz on the what-if layer's replay, analysis and outputs,
# run_tract_fuzz on the tract file reader and the conversions, run_scan_fuzz on the
# tract scanner held to toml++. Seeded
# with the transcripts' inputs, the examples and the kept regression inputs; each
# stops on the first crash, broken property, sanitizer report, leak, timeout (10 s
# for one input) or memory limit.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
FUZZ_OUTPUT_BUFFER ?= 200
FUZZ_FLAGS ?= -timeout=10 -rss_limit_mb=2048 -max_len=8192 -ignore_timeouts=0 -ignore_ooms=0
FUZZ_CMAKE = CXX=clang++ $(CMAKE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DACREWISE_FUZZ=ON \
  -DACREWISE_TESTS=OFF -DACREWISE_OUTPUT_BUFFER_SIZE=$(FUZZ_OUTPUT_BUFFER)
fuzz-build:
	@scripts/install-deps test
	$(FUZZ_CMAKE) -S . -B $(FUZZ_DIR)
	$(CMAKE) --build $(FUZZ_DIR) -j $(JOBS) --target run_fuzz run_whatif_fuzz run_tract_fuzz \
	  run_scan_fuzz

FUZZ_RUN = ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fuzz: fuzz-build
	mkdir -p $(FUZZ_DIR)/corpus $(FUZZ_DIR)/whatif-corpus $(FUZZ_DIR)/seeds $(FUZZ_DIR)/artifacts
	cp tests/transcripts/*.in $(wildcard fuzz/regressions/*.in) examples/*.txt $(FUZZ_DIR)/seeds/
	$(FUZZ_RUN) ./$(FUZZ_DIR)/fuzz/run_fuzz $(if $(filter-out 1,$(FUZZ_JOBS)),-fork=$(FUZZ_JOBS)) \
	  -max_total_time=$(FUZZ_SECONDS) $(FUZZ_FLAGS) -dict=fuzz/acrewise.dict -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_DIR)/artifacts/ $(FUZZ_DIR)/corpus $(FUZZ_DIR)/seeds
	$(FUZZ_RUN) ./$(FUZZ_DIR)/fuzz/run_whatif_fuzz $(if $(filter-out 1,$(FUZZ_JOBS)),-fork=$(FUZZ_JOBS)) \
	  -max_total_time=$(FUZZ_SECONDS) $(FUZZ_FLAGS) -dict=fuzz/acrewise.dict -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_DIR)/artifacts/whatif- $(FUZZ_DIR)/whatif-corpus $(FUZZ_DIR)/seeds
	mkdir -p $(FUZZ_DIR)/tract-corpus $(FUZZ_DIR)/tract-seeds
	cp examples/*.toml fuzz/regressions/*.toml $(FUZZ_DIR)/tract-seeds/
	$(FUZZ_RUN) ./$(FUZZ_DIR)/fuzz/run_tract_fuzz $(if $(filter-out 1,$(FUZZ_JOBS)),-fork=$(FUZZ_JOBS)) \
	  -max_total_time=$(FUZZ_SECONDS) $(FUZZ_FLAGS) -dict=fuzz/tract.dict -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_DIR)/artifacts/tract- $(FUZZ_DIR)/tract-corpus $(FUZZ_DIR)/tract-seeds
	mkdir -p $(FUZZ_DIR)/scan-corpus
	$(FUZZ_RUN) ./$(FUZZ_DIR)/fuzz/run_scan_fuzz $(if $(filter-out 1,$(FUZZ_JOBS)),-fork=$(FUZZ_JOBS)) \
	  -max_total_time=$(FUZZ_SECONDS) $(FUZZ_FLAGS) -dict=fuzz/tract.dict -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_DIR)/artifacts/scan- $(FUZZ_DIR)/scan-corpus $(FUZZ_DIR)/tract-seeds

# `make fuzz-coverage` after `make fuzz`: the fuzz target, built for llvm-cov, runs
# every input of the corpus and the seeds once; prints the line coverage of src/.
FUZZ_COVERAGE_DIR ?= build-fuzz-coverage
LLVM_PROFDATA ?= llvm-profdata
LLVM_COV ?= llvm-cov
fuzz-coverage:
	@scripts/install-deps test
	$(FUZZ_CMAKE) -S . -B $(FUZZ_COVERAGE_DIR) \
	  -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
	  -DCMAKE_EXE_LINKER_FLAGS=-fprofile-instr-generate
	$(CMAKE) --build $(FUZZ_COVERAGE_DIR) -j $(JOBS) --target run_fuzz
	rm -f $(FUZZ_COVERAGE_DIR)/run.profraw
	LLVM_PROFILE_FILE=$(FUZZ_COVERAGE_DIR)/run.profraw ASAN_OPTIONS=detect_leaks=0 \
	  ./$(FUZZ_COVERAGE_DIR)/fuzz/run_fuzz -runs=0 $(FUZZ_DIR)/corpus $(FUZZ_DIR)/seeds
	$(LLVM_PROFDATA) merge -sparse $(FUZZ_COVERAGE_DIR)/run.profraw -o $(FUZZ_COVERAGE_DIR)/run.profdata
	$(LLVM_COV) report $(FUZZ_COVERAGE_DIR)/fuzz/run_fuzz -instr-profile=$(FUZZ_COVERAGE_DIR)/run.profdata \
	  -ignore-filename-regex='_test\.cpp$$' $(CURDIR)/src

# Formats every C++ source; `make test` checks that this leaves nothing to change.
FORMAT_SOURCES = $(shell git ls-files '*.cpp' '*.hpp' 2>/dev/null)
format:
	clang-format -i $(FORMAT_SOURCES)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) build-*
