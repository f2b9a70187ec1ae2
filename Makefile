# Orvane: `make run` installs what is missing, builds and starts the application;
# `make test` installs, builds and runs every test; `make golden` rewrites the tests' golden files;
# `make bench` runs the benchmarks;
# `make sanitize` runs every test under AddressSanitizer and UBSan; `make format` formats the sources
# with clang-format and `make format-check` fails where one differs; `make install` puts the
# program, its desktop entry and its icon under PREFIX (default /usr/local).
PRESET ?= $(if $(CI),ci,default)
BUILD  := build

.PHONY: deps configure build run test golden bench sanitize install clean format format-check

deps:
	@bash scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display found (DISPLAY and WAYLAND_DISPLAY are unset)."; \
	  echo "Start Orvane from a desktop session, or under Xvfb: xvfb-run -a make run"; \
	  exit 1; \
	fi
	@$(BUILD)/src/orvane

test: build
	@ctest --preset $(PRESET)

# Rewrites every golden file from the current output (the tests labelled "golden"), through ctest
# so in the tests' own time zone and locale. Review the diff before committing.
golden: build
	@ORVANE_WRITE_GOLDEN=1 ctest --preset $(PRESET) -L golden

# Every test again under AddressSanitizer and UBSan (a separate debug build in build-sanitize/).
sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize
	@ctest --preset sanitize

install: build
	@cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

bench: build
	@$(BUILD)/bench/orvane_bench

clean:
	@rm -rf $(BUILD) build-sanitize

# clang-format over every tracked source (the style is .clang-format).
SOURCES = $(shell git ls-files '*.cpp' '*.h')

format: deps
	@clang-format -i $(SOURCES)

format-check: deps
	@clang-format --dry-run --Werror $(SOURCES)
