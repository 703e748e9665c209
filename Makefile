# The two commands of the README: `make run` and `make test`.
PRESET ?= default
JOBS ?= $(shell nproc)
BIN := build/$(PRESET)/app/hoofbeat

.PHONY: deps configure build test run asan bench clean

deps:
	@./scripts/setup-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# Only the game itself: playing should not wait for every test to build.
run: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target hoofbeat
	./scripts/run-game $(BIN)

asan:
	$(MAKE) test PRESET=asan

bench: build
	./scripts/run-benchmarks build/$(PRESET)/bench

clean:
	rm -rf build
