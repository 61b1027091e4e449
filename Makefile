# Entry points: `make test`, `make run`, `make bench`. Each installs what is missing first.
BUILD   ?= build
TYPE    ?= RelWithDebInfo
JOBS    ?= $(shell nproc)
PKGS    := cmake ninja-build g++ pkg-config ccache libcurl4-openssl-dev nlohmann-json3-dev \
           libicu-dev libsqlite3-dev libsqlitecpp-dev libssl-dev libcpp-httplib-dev \
           libgtest-dev libgmock-dev libbenchmark-dev libgumbo-dev \
           libjpeg62-turbo-dev libpng-dev

.PHONY: deps configure build test run bench clean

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

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

run: configure
	cmake --build $(BUILD) -j $(JOBS) --target hv
	$(BUILD)/bin/hv $(ARGS)

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done
	@[ ! -x bench/startup.sh ] || bench/startup.sh $(BUILD)

clean:
	rm -rf $(BUILD)
