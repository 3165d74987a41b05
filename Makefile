# make run: set up, build, start the program.  make test: set up, build, run every test.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
WINDOWS_DIR ?= build-windows

.PHONY: setup build build-sanitized build-windows package windows run test test-host test-sanitized test-web test-e2e test-desktop test-package test-windows bench fuzz clean

setup:
	@scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j$$(nproc)

# The program and the host tests again, checked by the address and undefined-behaviour sanitizers.
build-sanitized: setup
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANTA_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_DIR) -j$$(nproc)

# The Debian package: dist/orvanta_<version>_amd64.deb.
package: build
	@cpack --config $(BUILD_DIR)/CPackConfig.cmake -B $(BUILD_DIR)/cpack >/dev/null
	@ls dist/orvanta_*_amd64.deb

# The Windows program, cross-built with mingw-w64 into a static orvanta.exe, and the host tests and
# the stand-in browser for Windows that Wine runs; the libraries Debian ships no Windows build of are
# gathered first.
build-windows: setup
	@scripts/windows_sources.sh $(WINDOWS_DIR)/sources
	@cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(WINDOWS_DIR) -j$$(nproc) --target orvanta host_windows_tests winsqlite3 browser_standin

# The Windows packages: dist/Orvanta-<version>-windows-x64.zip and dist/Orvanta-<version>-windows-x64-setup.exe.
windows: build-windows
	@cmake --build $(WINDOWS_DIR) --target windows_packages
	@ls dist/Orvanta-*-windows-x64*

run: build
	@scripts/run.sh $(BUILD_DIR)/orvanta

test: build build-sanitized package build-windows
	@scripts/test.sh $(BUILD_DIR) "" $(SANITIZE_DIR) $(WINDOWS_DIR)

# One layer of the tests: host (CTest), sanitized (the host tests in the sanitizer build), web (pure
# front-end code), e2e (the page in Chromium), desktop (Xvfb), package (the Debian package installed),
# windows (the host tests built for Windows, under Wine).
test-host test-web test-e2e test-desktop: build
	@scripts/test.sh $(BUILD_DIR) $(@:test-%=%)

test-package: package
	@scripts/test.sh $(BUILD_DIR) package

test-sanitized: build-sanitized
	@scripts/test.sh $(BUILD_DIR) sanitized $(SANITIZE_DIR)

test-windows: build-windows
	@scripts/test.sh $(BUILD_DIR) windows "" $(WINDOWS_DIR)

bench: build
	@bench/run.sh $(BUILD_DIR)

fuzz: setup
	@scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(WINDOWS_DIR) dist
