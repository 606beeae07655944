# akasztofa: build, play and test from a fresh Debian 12 machine.
#   make run    install what the game needs, build it, play in build/jatek
#   make test   install what the tests need, build, run every test through ctest
#   make pictures   re-make every picture of game/Data

BUILD      ?= build
BUILD_ASAN ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PLAYDIR    := $(BUILD)/jatek

RUN_DEPS   := cmake pkg-config g++ liballegro4-dev
TEST_DEPS  := $(RUN_DEPS) googletest libgtest-dev xvfb xauth xdotool imagemagick x11-utils file
PIC_DEPS   := imagemagick fonts-dejavu-core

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

.PHONY: all run test deps-run deps-test build build-tests pictures clean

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

test: build-tests
	cd $(BUILD) && ctest --output-on-failure -j 1

pictures:
	$(call apt_install,$(PIC_DEPS))
	tools/gen_pictures.sh game/Data

clean:
	rm -rf $(BUILD) $(BUILD_ASAN)
