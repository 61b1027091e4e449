# Entry points: `make test`, `make test-instants`, `make run`, `make bench`. Each installs what is missing first.
# Variables: BUILD, TEST_BUILD, FUZZ_BUILD (build folders), TYPE (build type of BUILD), JOBS
# (parallel build jobs), TEST_JOBS (tests run at once), ARGS (hv's options for `make run`),
# FUZZ_SECONDS (how long `make fuzz` runs each fuzz target).
BUILD   ?= build
# The tests build in a folder of their own, under AddressSanitizer and UBSan.
TEST_BUILD ?= build-test
# The fuzz targets, with all the code instrumented for coverage, in a folder of their own.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
TYPE    ?= RelWithDebInfo
JOBS    ?= $(shell nproc)
# Many tests wait part of their time on loopback answers and other threads, so ctest runs
# more tests at once than there are cores.
TEST_JOBS ?= $(shell echo $$(( 4 * $(JOBS) )))
PKGS    := cmake ninja-build g++ clang libclang-rt-14-dev pkg-config ccache libcurl4-openssl-dev nlohmann-json3-dev \
           libicu-dev libsqlite3-dev libsqlitecpp-dev libssl-dev libcpp-httplib-dev \
           libgtest-dev libgmock-dev libbenchmark-dev libgumbo-dev lld \
           libjpeg62-turbo-dev libpng-dev libcairo2-dev libqrencode-dev libpoppler-glib-dev \
           libmpg123-dev libmp3lame-dev libavformat-dev libavcodec-dev libavutil-dev

.PHONY: deps configure configure-test build test test-instants run bench fuzz clean

deps:
	@missing=""; for p in $(PKGS); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" -eq 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

configure-test: deps
	@[ -f $(TEST_BUILD)/build.ninja ] || cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHV_SANITIZE=ON

# Any sanitizer report fails the test that caused it.
TEST_ENV := ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/.lsan-suppressions \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Each test that reads the machine's calendar time or zone is named in CLOCK_READERS, each
# that reads its zone also in ZONE_READERS.
CLOCK_READERS = $(abspath $(TEST_BUILD))/clock-readers.txt
ZONE_READERS = $(abspath $(TEST_BUILD))/zone-readers.txt
# Each test's milliseconds, one file a program, by which the runs at the instants cut
# their shares (tests/support/record_test_costs.sh keeps them with the sources).
TEST_COSTS = $(abspath $(TEST_BUILD))/test-costs
test: configure-test
	cmake --build $(TEST_BUILD) -j $(JOBS)
	: > $(CLOCK_READERS); : > $(ZONE_READERS)
	rm -rf $(TEST_COSTS) && mkdir -p $(TEST_COSTS)
	cd $(TEST_BUILD) && $(TEST_ENV) HV_CLOCK_READERS=$(CLOCK_READERS) HV_ZONE_READERS=$(ZONE_READERS) HV_TEST_COSTS=$(TEST_COSTS) ctest --output-on-failure -j $(TEST_JOBS)

# The suite passes on any day in any zone. The walk-throughs that do not pin their instant,
# the app's tests and the stand-in server's run again at a campus month's first hours on
# a machine in GMT (1 March at the campus, still 28 February there) and at the campus new
# year on one in Los Angeles (still New Year's Eve there); the programs' tests that read the
# machine's zone also on a machine east of the campus already in the next month (1 April
# on Kiritimati, still 31 March at the campus: an evening like any other to a test that
# keeps campus time); the walk-throughs also from five seconds before a campus midnight, so
# that one taking its day from its start meets the next day every run. HV_TEST_NOW starts
# the test programs' clock at the instant, HV_WALK_NOW the walk-throughs' script clock. Of
# the programs' tests only those that read the machine's time or zone in the last
# `make test` run again (all of them when that list is older than the programs); every
# walk-through runs. The instants are listed in CMakeLists.txt (HV_TEST_INSTANTS); ctest
# registers their runs when HV_TEST_INSTANTS is set and runs them all at once, side by side.
test-instants: configure-test
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && $(TEST_ENV) HV_TEST_INSTANTS=1 ctest --output-on-failure -j $(TEST_JOBS) -L instants

# hv-sandbox is built beside hv, so that the stand-in server also runs on its own.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target hv hv-sandbox
	$(BUILD)/bin/hv $(ARGS)

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done
	@[ ! -x bench/startup.sh ] || bench/startup.sh $(BUILD)
	@[ ! -x bench/idle_wakeups.sh ] || bench/idle_wakeups.sh $(BUILD)

# Each fuzz target for FUZZ_SECONDS on its seeds (fuzz/corpus/NAME) and what earlier runs
# kept (FUZZ_BUILD/fuzz/found/NAME); a crash stops the run and is left as
# FUZZ_BUILD/fuzz/NAME-crash-HASH.
fuzz: deps
	@[ -f $(FUZZ_BUILD)/build.ninja ] || cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DHV_SANITIZE=ON -DHV_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	@for f in fuzz/corpus/*/; do name=$$(basename $$f); mkdir -p $(FUZZ_BUILD)/fuzz/found/$$name; \
	  echo "== $$name ($(FUZZ_SECONDS) s)"; \
	  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/.lsan-suppressions \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  $(FUZZ_BUILD)/fuzz/$$name -max_total_time=$(FUZZ_SECONDS) -timeout=20 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/fuzz/$$name- $(FUZZ_BUILD)/fuzz/found/$$name $$f || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(FUZZ_BUILD)
