# The two commands of the README: `make run` and `make test`.
PRESET ?= default
JOBS ?= $(shell nproc)
BIN := build/$(PRESET)/app/hoofbeat
# Seconds per fuzz target for `make fuzz`; FUZZ_JOBS targets run at once.
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= 4
HAVE_CLANG := $(shell command -v clang++ >/dev/null 2>&1 && echo yes)

# The browser build: scripts/setup-web builds its libraries once into a cache.
# `make test` plays it too wherever emcc and chromium exist (setup-deps installs
# both), in the default preset only.
WEB_CACHE ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/hoofbeat-web

# Installing: `make install` builds the game alone (no tests) with its debug
# information stripped and installs it under PREFIX as GNUInstallDirs lays it
# out, staged under DESTDIR when that is set; `make package` builds the Debian
# package from its own build (PREFIX /usr, the game in /usr/games) and checks it
# with lintian. MAINTAINER=... names the package's maintainer.
PREFIX ?= /usr/local
DESTDIR ?=
MAINTAINER ?=
RELEASE_CMAKE = cmake -S . -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHB_TESTS=OFF \
  $(if $(MAINTAINER),-DHB_PACKAGE_MAINTAINER="$(MAINTAINER)")

.PHONY: deps configure build test run asan bench clean format format-check fuzz-build fuzz fuzz-smoke web serve-web test-web install package

deps:
	@./scripts/setup-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

# The fuzz smoke (every fuzz target over its seeds and regression inputs)
# runs with the normal suite, where clang is there to build the targets.
test: build format-check
	ctest --preset $(PRESET) -j $(JOBS)
ifeq ($(HAVE_CLANG),yes)
ifeq ($(PRESET),default)
	$(MAKE) fuzz-smoke
endif
endif
ifeq ($(PRESET),default)
	@# Asked here, not when make starts: deps may just have installed them.
	@if command -v emcc >/dev/null 2>&1 && command -v chromium >/dev/null 2>&1; then \
	  $(MAKE) test-web; \
	else \
	  echo "make test: no emcc or chromium here, so no web build"; \
	fi
endif

# The files in scripts/formatted-files stay as .clang-format writes them.
format:
	@./scripts/format

format-check:
	@./scripts/format --check

# Only the game itself: playing should not wait for every test to build.
run: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target hoofbeat
	./scripts/run-game $(BIN)

asan:
	$(MAKE) test PRESET=asan

bench: build
	./scripts/run-benchmarks build/$(PRESET)/bench

fuzz-build: deps
	@cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

fuzz-smoke: fuzz-build
	./scripts/run-fuzzers build/fuzz --smoke

fuzz: fuzz-build
	FUZZ_JOBS=$(FUZZ_JOBS) ./scripts/run-fuzzers build/fuzz --seconds $(FUZZ_SECONDS)

install: deps
	@$(RELEASE_CMAKE) -B build/release -DCMAKE_INSTALL_PREFIX="$(PREFIX)" >/dev/null
	cmake --build build/release -j $(JOBS)
	@# sudo only when the destination is not ours to write.
	@dest="$(DESTDIR)$(PREFIX)"; while [ ! -e "$$dest" ]; do dest=$$(dirname "$$dest"); done; \
	sudo=; if [ ! -w "$$dest" ] && [ "$$(id -u)" -ne 0 ]; then sudo=sudo; fi; \
	echo "Installing into $(DESTDIR)$(PREFIX)"; \
	$$sudo env DESTDIR="$(DESTDIR)" cmake --install build/release --strip

package: deps
	@$(RELEASE_CMAKE) -B build/package -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games >/dev/null
	cmake --build build/package -j $(JOBS)
	rm -f build/package/hoofbeat_*.deb build/package/hoofbeat-dbgsym_*.ddeb
	cd build/package && cpack
	./packaging/finish-dbgsym build/package/hoofbeat-dbgsym_*.ddeb
	lintian --fail-on error build/package/hoofbeat_*.deb build/package/hoofbeat-dbgsym_*.ddeb
	@ls -l build/package/hoofbeat_*.deb build/package/hoofbeat-dbgsym_*.ddeb

clean:
	rm -rf build

web:
	@HB_WEB_CACHE=$(WEB_CACHE) JOBS=$(JOBS) ./scripts/setup-web
	@cmake --preset web -DHB_WEB_PREFIX=$(WEB_CACHE)/prefix >/dev/null
	cmake --build --preset web -j $(JOBS)

serve-web: web
	./scripts/serve-web build/web

test-web: web
	./scripts/test-web
