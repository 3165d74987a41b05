# make run: set up, build, start the program.  make test: set up, build, run every test.
BUILD_DIR ?= build
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: setup build run test test-host test-web test-e2e test-desktop bench fuzz clean

setup:
	@scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j$$(nproc)

run: build
	@scripts/run.sh $(BUILD_DIR)/orvanta

test: build
	@scripts/test.sh $(BUILD_DIR)

# One layer of the tests: host (CTest), web (pure front-end code), e2e (the page in Chromium), desktop (Xvfb).
test-host test-web test-e2e test-desktop: build
	@scripts/test.sh $(BUILD_DIR) $(@:test-%=%)

bench: build
	@bench/run.sh $(BUILD_DIR)

fuzz: setup
	@scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR)
