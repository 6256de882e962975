# Front door for players and developers: `make play` and `make test` (see README.md).
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
SOAK_BUILD ?= build-soak
# Six runs of 20 minutes of play each (60 frames a second), one seed: two hours of play.
SOAK_SEED ?= 1
SOAK_SEGMENTS ?= 6
SOAK_FRAMES ?= 72000
SOAK_MAX_GROWTH ?= 15
KILLS ?= 300
KILL_FRAMES ?= 600
# --known-bank-first: report, without failing, saves whose bank was written before their roster.
KILLTEST_FLAGS ?=
ARGS ?=

.PHONY: deps build play test check-format unit fuzz bench soak-build soak soak-gacha killtest killtest-buymerge format clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVREL_TESTS=OFF -DTOVREL_BENCH=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target all

play: build
	./$(BUILD)/tovrel $(ARGS)

# The format check, every test under AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz
# target for FUZZ_SECONDS, seeded from its seeds folder and the shipped files its seed-folders names.
test: check-format unit fuzz

# Fails on the first file clang-format would change; `make format` fixes them.
check-format: deps
	@git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run -Werror

unit: deps
	@cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVREL_SANITIZE=ON \
	  -DTOVREL_BENCH=OFF >/dev/null
	@cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest -j $(JOBS) --output-on-failure --timeout 600

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVREL_FUZZ=ON \
	  -DTOVREL_TESTS=OFF -DTOVREL_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all
	@set -e; for f in $$(find $(FUZZ_BUILD)/fuzz -type f -name 'fuzz_*' -perm -u+x | sort); do \
	  name=$$(basename $$f); corpus=fuzz/$${name#fuzz_}/seeds; mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  shipped=fuzz/$${name#fuzz_}/seed-folders; \
	  echo "fuzzing $$name for $(FUZZ_SECONDS) s"; \
	  ASAN_OPTIONS=detect_leaks=1 $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    $(FUZZ_BUILD)/corpus/$$name $$( [ -d $$corpus ] && echo $$corpus ) \
	    $$( [ -f $$shipped ] && cat $$shipped ) 2>&1 | grep -E '^(stat::number_of_executed_units|==[0-9]+==|SUMMARY)|Done ' | tail -n 3; \
	done

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVREL_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@set -e; for b in $$(find build-bench/bench -type f -name 'bench_*' -perm -u+x | sort); do $$b; done

# The buy-and-merge kill test at length: the real game killed with SIGKILL at KILL_RUNS random moments.
KILL_RUNS ?= 400
killtest-buymerge: deps
	@cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVREL_SANITIZE=ON \
	  -DTOVREL_BENCH=OFF >/dev/null
	@cmake --build $(TEST_BUILD) -j $(JOBS) --target test_core
	cd $(TEST_BUILD) && KILLTEST_RUNS=$(KILL_RUNS) ASAN_OPTIONS=detect_leaks=0 \
	  ./tests/core/test_core --gtest_filter='KillTest.*'

# The monkey on an optimised build: long runs with restarts, and SIGKILLs at random moments.
soak-build: deps
	@cmake -S . -B $(SOAK_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVREL_BENCH=OFF >/dev/null
	@cmake --build $(SOAK_BUILD) -j $(JOBS) --target tovrel tovrel_soak

soak: soak-build
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ./$(SOAK_BUILD)/tests/soak/tovrel_soak \
	  --exe $(SOAK_BUILD)/tovrel --seed $(SOAK_SEED) --segments $(SOAK_SEGMENTS) --frames $(SOAK_FRAMES) \
	  --max-growth $(SOAK_MAX_GROWTH)

killtest: soak-build
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ./$(SOAK_BUILD)/tests/soak/tovrel_soak \
	  --exe $(SOAK_BUILD)/tovrel --seed $(SOAK_SEED) --kills $(KILLS) --kill-frames $(KILL_FRAMES) \
	  $(KILLTEST_FLAGS)

# The reward board's seeded soak at length (the test command plays four boards).
GACHA_BOARDS ?= 200
soak-gacha: deps
	@cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVREL_SANITIZE=ON \
	  -DTOVREL_BENCH=OFF >/dev/null
	@cmake --build $(TEST_BUILD) -j $(JOBS) --target test_yarnball
	cd $(TEST_BUILD) && GACHA_SOAK_BOARDS=$(GACHA_BOARDS) SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
	  ALSOFT_DRIVERS=null ./tests/yarnball/test_yarnball --gtest_filter='Board.SeededSoak*'

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(FUZZ_BUILD) $(SOAK_BUILD) build-bench
