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
TEST_DEPS  := $(RUN_DEPS) googletest libgtest-dev libx11-dev xvfb xauth xdotool imagemagick x11-utils file desktop-file-utils valgrind
PIC_DEPS   := imagemagick fonts-dejavu-core file
FUZZ_DEPS  := $(RUN_DEPS) clang libclang-rt-14-dev
BUILD_BENCH ?= build-bench
BENCH_ARGS  ?=
BENCH_DEPS  := $(RUN_DEPS) libbenchmark-dev libx11-dev xvfb xdotool strace time procps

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
	cmake -S . -B $(BUILD) -DAKASZTOFA_TESTS=ON -DAKASZTOFA_E2E=ON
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
	tools/pictures/gen_pictures.sh game/Data

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ)

# ---- Install ----------------------------------------------------------------
#   make install     [PREFIX=/usr/local] [DESTDIR=staging folder]
#   make uninstall   (the same PREFIX and DESTDIR)
# The launcher finds the program and the shared files from its own place, so
# the layout under PREFIX is fixed: bin/, lib/akasztofa/, share/akasztofa/.
# The icons are committed PNGs; tools/install/make_icons.sh re-makes them.
PREFIX  ?= /usr/local
DESTDIR ?=
ICON_SIZES := 16 32 48 64 128 256
INST_BIN   = $(DESTDIR)$(PREFIX)/bin
INST_LIB   = $(DESTDIR)$(PREFIX)/lib/akasztofa
INST_SHARE = $(DESTDIR)$(PREFIX)/share/akasztofa
INST_APPS  = $(DESTDIR)$(PREFIX)/share/applications
INST_ICONS = $(DESTDIR)$(PREFIX)/share/icons/hicolor

.PHONY: install uninstall

install: build
	install -d "$(INST_BIN)" "$(INST_LIB)" "$(INST_SHARE)" "$(INST_APPS)"
	install -m 755 "$(BUILD)/akasztofa" "$(INST_LIB)/akasztofa"
	rm -rf "$(INST_SHARE)/Data"
	install -d "$(INST_SHARE)/Data"
	install -m 644 game/Data/*.bmp "$(INST_SHARE)/Data/"
	install -m 644 game/szavak.txt game/top.top "$(INST_SHARE)/"
	install -m 755 tools/install/akasztofa.sh "$(INST_BIN)/akasztofa"
	install -m 644 tools/install/akasztofa.desktop "$(INST_APPS)/akasztofa.desktop"
	for s in $(ICON_SIZES); do \
	  install -d "$(INST_ICONS)/$${s}x$${s}/apps" && \
	  install -m 644 "tools/install/icons/akasztofa-$$s.png" "$(INST_ICONS)/$${s}x$${s}/apps/akasztofa.png" || exit 1; \
	done

# The shared folders (share/applications, share/icons/...) stay; so do the
# players' own folders, which hold their top lists.
uninstall:
	rm -f "$(INST_BIN)/akasztofa" "$(INST_APPS)/akasztofa.desktop"
	for s in $(ICON_SIZES); do rm -f "$(INST_ICONS)/$${s}x$${s}/apps/akasztofa.png"; done
	rm -f "$(INST_LIB)/akasztofa" "$(INST_SHARE)/szavak.txt" "$(INST_SHARE)/top.top"
	rm -rf "$(INST_SHARE)/Data"
	rmdir "$(INST_LIB)" "$(INST_SHARE)" 2>/dev/null || true

# ---- Benchmarks -------------------------------------------------------------
#   make bench   [BENCH_ARGS="--benchmark_filter=..."]
# A Release build in $(BUILD_BENCH): the screens' passes under Google
# Benchmark (each beside one full-screen blit, in a copy of game/), then the
# real program on a virtual X server: start-up time (tools/bench/startup.sh)
# and the peak memory of a scripted session (tools/bench/memory.sh).
.PHONY: bench
bench:
	$(call apt_install,$(BENCH_DEPS))
	cmake -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=Release -DAKASZTOFA_TESTS=OFF -DAKASZTOFA_BENCH=ON
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	rm -rf $(BUILD_BENCH)/run
	mkdir -p $(BUILD_BENCH)/run
	cp -R game/Data $(BUILD_BENCH)/run/Data
	cp game/szavak.txt game/top.top $(BUILD_BENCH)/run/
	cd $(BUILD_BENCH)/run && ../bench/akasztofa_bench $(BENCH_ARGS)
	tools/bench/startup.sh $(BUILD_BENCH)
	tools/bench/memory.sh $(BUILD_BENCH)
