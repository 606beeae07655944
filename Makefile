# akasztofa: build, play and test from a fresh Debian 12 machine.
#   make run    install what the game needs, build it, play in build/jatek
#   make test   install what the tests need, build, run every test through ctest
#   make pictures   re-make every picture of game/Data

BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PLAYDIR    := $(BUILD)/jatek

RUN_DEPS   := cmake pkg-config g++ liballegro4-dev
TEST_DEPS  := $(RUN_DEPS) googletest libgtest-dev xvfb xauth xdotool imagemagick x11-utils file
PIC_DEPS   := imagemagick fonts-dejavu-core file
FUZZ_DEPS  := $(RUN_DEPS) clang libclang-rt-14-dev

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Installs the Debian packages of the list that are not installed yet.
define apt_install
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	fi
endef

.PHONY: all run test deps-run deps-test build build-tests pictures fuzz clean

all: build

deps-run:
	$(call apt_install,$(RUN_DEPS))

deps-test:
	$(call apt_install,$(TEST_DEPS))

build: deps-run
	cmake -S . -B $(BUILD) -DAKASZTOFA_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

# Plays in a copy of game/: pictures and words are refreshed from the tree
# at every start, the top list is copied only once so that it survives.
run: build
	mkdir -p $(PLAYDIR)
	rm -rf $(PLAYDIR)/Data
	cp -R game/Data $(PLAYDIR)/Data
	cp game/szavak.txt $(PLAYDIR)/szavak.txt
	[ -f $(PLAYDIR)/top.top ] || cp game/top.top $(PLAYDIR)/top.top
	cd $(PLAYDIR) && ../akasztofa

build-tests: deps-test
	cmake -S . -B $(BUILD) -DAKASZTOFA_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

# The same unit tests again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer: any report fails the run.
test: build-tests
	cd $(BUILD) && ctest --output-on-failure -j 1
	cmake -S . -B $(BUILD_ASAN) -DAKASZTOFA_TESTS=ON -DAKASZTOFA_E2E=OFF -DAKASZTOFA_SANITIZE=ON
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	cd $(BUILD_ASAN) && ctest --output-on-failure -j $(JOBS)

# libFuzzer on the word list and top list readers, FUZZ_SECONDS each.
# Crashing inputs are kept in $(BUILD_FUZZ)/artifacts.
fuzz:
	$(call apt_install,$(FUZZ_DEPS))
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -DAKASZTOFA_TESTS=OFF -DAKASZTOFA_FUZZ=ON
	cmake --build $(BUILD_FUZZ) -j $(JOBS)
	mkdir -p $(BUILD_FUZZ)/artifacts
	for t in word toplist; do \
	  mkdir -p $(BUILD_FUZZ)/corpus/$$t && cp fuzz/corpus/$$t/* $(BUILD_FUZZ)/corpus/$$t/ && \
	  $(BUILD_FUZZ)/fuzz/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(BUILD_FUZZ)/artifacts/$$t- $(BUILD_FUZZ)/corpus/$$t || exit 1; \
	done

pictures:
	$(call apt_install,$(PIC_DEPS))
	tools/gen_pictures.sh game/Data

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ)

