# akasztofa: build, play and test from a fresh Debian 12 or 13 machine.
#   make help   the targets, one line each
#   make run    install what the game needs, build it, play in jatek/
#   make test   install what the tests need, build, run every test through ctest
#   make check  the quick loop: the unit tests and their sanitizer build only
#   make pictures   re-make every picture of game/Data

# Each build folder has one set of options: the game in $(BUILD) (no tests: a
# player needs no GoogleTest), the game and its tests in $(BUILD_TESTS), so
# that switching between `make run` and `make test` changes no folder's options.
BUILD      ?= build
BUILD_TESTS ?= build-tests
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PLAYDIR    := jatek

# What each target installs, smallest first: the game; the unit tests (make
# check); everything make test runs (end-to-end, install and package tests).
RUN_DEPS   := cmake pkg-config g++ liballegro4-dev gettext
CHECK_DEPS := $(RUN_DEPS) googletest libgtest-dev libx11-dev libbenchmark-dev
DEB_DEPS   := $(RUN_DEPS) build-essential debhelper dpkg-dev lintian libgtest-dev git
TEST_DEPS  := $(CHECK_DEPS) locales xvfb xauth xdotool imagemagick x11-utils file desktop-file-utils valgrind strace \
              $(DEB_DEPS) appstream fakeroot hunspell hunspell-hu fonts-dejavu-core
PIC_DEPS   := imagemagick fonts-dejavu-core file
# libFuzzer comes with clang's runtime. Debian's versionless libclang-rt-dev
# follows the default clang, as the clang package does (14 on Debian 12, 19
# on 13), so the two always match without naming a version.
FUZZ_DEPS  := $(RUN_DEPS) clang libclang-rt-dev
BUILD_BENCH ?= build-bench
BENCH_ARGS  ?=
BENCH_DEPS  := $(RUN_DEPS) libbenchmark-dev libx11-dev xvfb xdotool strace time procps

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Installs the Debian packages of the list that are not installed yet. Where
# there is no apt-get or dpkg-query, says in one line what to install by hand
# and goes on: CMake then names whatever is still missing.
NON_DEBIAN_NOTE := No apt-get/dpkg-query here, so nothing is installed: the game needs CMake, pkg-config, a C++17 compiler, the Allegro 4.4 development files and GNU gettext; the tests also GoogleTest, Xvfb, xdotool and ImageMagick.
define apt_install
	@if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then \
	  echo "$(NON_DEBIAN_NOTE)"; \
	else \
	  missing=""; for p in $(1); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	  done; \
	  if [ -n "$$missing" ]; then \
	    echo "Installing:$$missing"; \
	    $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	    $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	  fi; \
	fi
endef

# $(call configure,FOLDER,OPTIONS[,ENVIRONMENT]) runs CMake's configure step
# with the folder's options, every time: with the same options it rewrites no
# file, so a second make rebuilds nothing; with others it takes them.
configure = $(strip $(3) cmake -S . -B $(1) $(2))
# The tests' build also compiles the benchmarks (not run there), so that a
# change that breaks them is seen by make test, not first by make bench.
TESTS_OPTIONS := -DAKASZTOFA_TESTS=ON -DAKASZTOFA_E2E=ON -DAKASZTOFA_BENCH=ON

.PHONY: all help run test check asan-build deps-run deps-check deps-test build build-tests pictures fuzz clean

all: build

# One line per target, the most used first.
help:
	@printf '%s\n' \
	  'make TARGET [NAME=value ...]   (Debian packages are installed as needed)' \
	  '  run          build the game in $(BUILD)/ and play it in $(PLAYDIR)/' \
	  '  check        the unit tests, plain and under ASan/UBSan (the quick loop)' \
	  '  test         every test: unit, end-to-end, install, package; a summary line' \
	  '  build        (the default) the game alone, in $(BUILD)/' \
	  '  build-tests  the game and every test, in $(BUILD_TESTS)/' \
	  '  asan-build   the game and tests with ASan/UBSan, in $(BUILD_ASAN)/' \
	  '  install      cmake --install what make built, to PREFIX ($(PREFIX)), in LAYOUT (plain or games)' \
	  '  uninstall    remove it again (the same PREFIX, DESTDIR and LAYOUT)' \
	  '  deb          the source and binary Debian packages, checked by lintian' \
	  '  dist         the source release $(DIST)/akasztofa-VERSION.tar.gz' \
	  '  autopkgtest  debian/tests under autopkgtest (as root, on a throwaway system)' \
	  '  cross        unit tests and packages for arm64, armhf (under qemu), i386, in Debian 13 roots' \
	  '  fuzz         libFuzzer on both readers, FUZZ_SECONDS ($(FUZZ_SECONDS)) each' \
	  '  mutants      plant faults in src/ and count those the tests catch' \
	  '  mutant-e2e   ID=file:line:n  one mutant against the end-to-end tests' \
	  '  bench        timings, memory, idle CPU, wake-ups and pacing, in $(BUILD_BENCH)/' \
	  '  pictures     re-make every picture of game/Data' \
	  '  deps-run     install what make run needs, and nothing more' \
	  '  deps-check   install what make check needs' \
	  '  deps-test    install what make test needs (the packaging tools too)' \
	  '  clean        remove the build folders (not $(PLAYDIR)/ nor $(DIST)/)' \
	  'Variables: JOBS (parallel jobs, $(JOBS)), BUILD, BUILD_TESTS, PREFIX, DESTDIR, LAYOUT (plain, games).' \
	  'More: CONTRIBUTING.md.'

deps-run:
	$(call apt_install,$(RUN_DEPS))

deps-check:
	$(call apt_install,$(CHECK_DEPS))

deps-test:
	$(call apt_install,$(TEST_DEPS))

build: deps-run
	$(call configure,$(BUILD),-DAKASZTOFA_TESTS=OFF)
	cmake --build $(BUILD) -j $(JOBS)

# Plays in a copy of game/ that `make clean` keeps: pictures and words are
# refreshed from the tree at every start, the top list is copied only once
# so that it survives.
run: build
	mkdir -p $(PLAYDIR)
	rm -rf $(PLAYDIR)/Data
	cp -R game/Data $(PLAYDIR)/Data
	cp game/szavak.txt $(PLAYDIR)/szavak.txt
	[ -f $(PLAYDIR)/top.top ] || cp game/top.top $(PLAYDIR)/top.top
	cd $(PLAYDIR) && "$(abspath $(BUILD))/akasztofa" --low-power

build-tests: deps-test
	$(call configure,$(BUILD_TESTS),$(TESTS_OPTIONS))
	cmake --build $(BUILD_TESTS) -j $(JOBS)

asan-build:
	$(call configure,$(BUILD_ASAN),-DAKASZTOFA_TESTS=ON -DAKASZTOFA_E2E=OFF -DAKASZTOFA_SANITIZE=ON)
	cmake --build $(BUILD_ASAN) -j $(JOBS) $(ASAN_TARGET)

# Every test, then the unit tests again built with AddressSanitizer and
# UndefinedBehaviorSanitizer (any report fails the run). ctest runs
# TEST_JOBS at once (twice the cores: the end-to-end tests mostly wait on
# their X servers, and tests/e2e/CMakeLists.txt counts a test whose game
# spins a core as two); the sanitizer build meanwhile, at the lowest
# priority, takes only what the tests leave idle (its output in
# $(BUILD_ASAN)/build.log). Both runs always happen; the last lines sum them up
# and decide the exit status (a run that could not be built counts as failed).
TEST_JOBS ?= $(shell echo $$((2 * $(JOBS))))
test: build-tests
	@rm -f $(BUILD_TESTS)/ctest.log $(BUILD_ASAN)/ctest.log
	@mkdir -p $(BUILD_ASAN); nice -n 19 $(MAKE) --no-print-directory asan-build >$(BUILD_ASAN)/build.log 2>&1 & asan=$$!; \
	  echo "cd $(BUILD_TESTS) && ctest --output-on-failure -j $(TEST_JOBS) -O ctest.log"; \
	  (cd $(BUILD_TESTS) && ctest --output-on-failure -j $(TEST_JOBS) -O ctest.log) || true; \
	  wait $$asan || { tail -n 30 $(BUILD_ASAN)/build.log; echo "make test: the sanitizer build failed (all of it in $(BUILD_ASAN)/build.log)"; }
	cd $(BUILD_ASAN) && ctest --output-on-failure -j $(JOBS) -O ctest.log || true
	@tools/test_summary.sh test $(BUILD_TESTS)/ctest.log $(BUILD_ASAN)/ctest.log

# The quick loop while working on the code: the unit tests, plain and under
# the sanitizers, without the end-to-end, install and package tests, nor the
# tools those need. It shares $(BUILD_TESTS) with make test, options and all:
# CMake only warns there about the end-to-end tools it does not find.
check: deps-check
	$(call configure,$(BUILD_TESTS),$(TESTS_OPTIONS))
	cmake --build $(BUILD_TESTS) -j $(JOBS) --target unit_tests
	$(MAKE) --no-print-directory asan-build ASAN_TARGET="--target unit_tests"
	@rm -f $(BUILD_TESTS)/ctest-check.log $(BUILD_ASAN)/ctest-check.log
	cd $(BUILD_TESTS) && ctest -L '^unit$$' --output-on-failure -j $(JOBS) -O ctest-check.log || true
	cd $(BUILD_ASAN) && ctest -L '^unit$$' --output-on-failure -j $(JOBS) -O ctest-check.log || true
	@tools/test_summary.sh check $(BUILD_TESTS)/ctest-check.log $(BUILD_ASAN)/ctest-check.log

# libFuzzer on the word list and top list readers, FUZZ_SECONDS each.
# Crashing inputs are kept in $(BUILD_FUZZ)/artifacts.
fuzz:
	$(call apt_install,$(FUZZ_DEPS))
	$(call configure,$(BUILD_FUZZ),-DAKASZTOFA_TESTS=OFF -DAKASZTOFA_FUZZ=ON,CC=clang CXX=clang++)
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
	rm -rf $(BUILD) $(BUILD_TESTS) $(BUILD_ASAN) $(BUILD_FUZZ) $(BUILD_BENCH) $(BUILD_DEB) $(BUILD_MUTANTS)

# ---- Install ----------------------------------------------------------------
#   make && sudo make install   [PREFIX=/usr/local] [DESTDIR=staging folder] [LAYOUT=plain|games]
#   make uninstall              (the same PREFIX, DESTDIR and LAYOUT)
# `cmake --install --component LAYOUT` on what `make` built in $(BUILD), with
# the rules of cmake/install.cmake, where each layout (plain or games, the
# package's) is a component: any build installs either, and it neither
# configures, compiles (not as root) nor installs packages. The install leaves
# install_manifest_LAYOUT.txt in $(BUILD); uninstall keeps its own list of the
# installed files, so that it works after `make clean` too.
PREFIX  ?= /usr/local
DESTDIR ?=
LAYOUT  ?= plain
APP_ID  := io.github.akasztofa
ICON_SIZES := 16 32 48 64 128 256
ifeq ($(LAYOUT),games)
INST_BIN   = $(DESTDIR)$(PREFIX)/games
INST_LIB   = $(DESTDIR)$(PREFIX)/lib/games/akasztofa
INST_SHARE = $(DESTDIR)$(PREFIX)/share/games/akasztofa
else ifeq ($(LAYOUT),plain)
INST_BIN   = $(DESTDIR)$(PREFIX)/bin
INST_LIB   = $(DESTDIR)$(PREFIX)/lib/akasztofa
INST_SHARE = $(DESTDIR)$(PREFIX)/share/akasztofa
else
$(error LAYOUT is plain or games, not '$(LAYOUT)')
endif
INST_APPS  = $(DESTDIR)$(PREFIX)/share/applications
INST_META  = $(DESTDIR)$(PREFIX)/share/metainfo
INST_ICONS = $(DESTDIR)$(PREFIX)/share/icons/hicolor
INST_MAN6  = $(DESTDIR)$(PREFIX)/share/man/man6
INST_LOCALE = $(DESTDIR)$(PREFIX)/share/locale

.PHONY: install uninstall

# The manifest goes first: one that root left must not stop another user's
# install. Under umask 022 every folder it makes is 755 (CMake's mkdir obeys
# the umask, and a root's 077 would hide the game from the players). An empty
# manifest means rules older than the components: nothing was put down.
install:
	@[ -x "$(BUILD)/akasztofa" ] || { echo "make install: $(BUILD)/akasztofa is not built yet: run 'make' first (as yourself, not as root)" >&2; exit 1; }
	rm -f "$(BUILD)/install_manifest_$(LAYOUT).txt"
	umask 022 && DESTDIR="$(DESTDIR)" cmake --install "$(BUILD)" --prefix "$(PREFIX)" --component $(LAYOUT)
	@[ -s "$(BUILD)/install_manifest_$(LAYOUT).txt" ] || { echo "make install: $(BUILD)/ was built before its install rules changed and installed nothing: run 'make' first (as yourself, not as root)" >&2; exit 1; }

# The shared folders (share/applications, share/icons/...) stay; so do the
# players' own folders, which hold their top lists.
uninstall:
	rm -f "$(INST_BIN)/akasztofa" "$(INST_APPS)/$(APP_ID).desktop" "$(INST_META)/$(APP_ID).metainfo.xml" "$(INST_MAN6)/akasztofa.6"
	for s in $(ICON_SIZES); do rm -f "$(INST_ICONS)/$${s}x$${s}/apps/akasztofa.png"; done
	for lang in $$(grep -v '^#' po/LINGUAS); do rm -f "$(INST_LOCALE)/$$lang/LC_MESSAGES/akasztofa.mo"; done
	rm -f "$(INST_LIB)/akasztofa" "$(INST_SHARE)/szavak.txt" "$(INST_SHARE)/top.top"
	rm -rf "$(INST_SHARE)/Data"
	rmdir "$(INST_LIB)" "$(INST_SHARE)" 2>/dev/null || true

# ---- Source release and Debian packages -------------------------------------
#   make dist  [DIST=dist]
#   make deb   [DIST=dist] [BUILD_DEB=build-deb]
# `make dist` packs the files git tracks (as they are in the work tree, so
# uncommitted edits count), less debian/ and the previous release's package
# that the package test upgrades from (a binary, not source), into $(DIST)/akasztofa-VERSION.tar.gz,
# with a VERSION file that holds what tools/version.sh reads from
# debian/changelog. Names sorted, owner root, modes from git, every time the
# release date, gzip without a name or time: the same tree gives the same
# bytes, and a new Debian revision of the release the same tarball.
# `make deb` builds from that tarball as Debian's archive would: in
# $(BUILD_DEB) it becomes the .orig.tar.gz, is unpacked, gets debian/ (again
# the tracked files) and dpkg-buildpackage makes the source package and both
# binary packages. Their files (.dsc, .orig.tar.gz, .debian.tar.xz, the .debs,
# .buildinfo, .changes) are moved into $(DIST), then lintian checks the
# .changes at the pedantic level and any error or warning fails the target;
# debian/*lintian-overrides say why each tag they silence is expected.
DIST      ?= dist
BUILD_DEB ?= build-deb
# Standards-Version is Debian 13's policy, which the package follows. The
# lintian of Debian 12 knows policy only up to 4.6.2 and warns about any newer
# version: only where lintian's own list of policy releases lacks ours is
# that one tag left out (an override would be reported unused elsewhere).
# The AppStream metadata names no homepage until the project has one
# (debian/README.source: what a maintainer adds then), which the AppStream 1.0 that lintian runs on
# Debian 13 warns about as appstream-metadata-validation-failed; the package
# test validates the metadata itself and lets only that remark pass. That tag
# is left out where lintian knows it (an override is an error where it does
# not: Debian 12's). Both are read when lintian is installed: in deb-lintian.
LINTIAN_SKIP_TAGS = $(strip \
  $(shell v=$$(sed -n 's/^Standards-Version: *//p' debian/control); \
    grep -qs "\"version\" *: *\"$$v\." /usr/share/lintian/data/debian-policy/releases.json || \
    echo newer-standards-version) \
  $(shell [ ! -e /usr/share/lintian/tags/a/appstream-metadata-validation-failed.tag ] || \
    echo appstream-metadata-validation-failed))
LINTIAN_SKIP = $(if $(LINTIAN_SKIP_TAGS),--suppress-tags $(subst $(eval) ,$(COMMA),$(LINTIAN_SKIP_TAGS)))
COMMA := ,
RELEASE     = $(shell sh tools/version.sh)
VERSION     = $(word 1,$(RELEASE))
RELEASE_TAR = $(abspath $(DIST))/akasztofa-$(VERSION).tar.gz

.PHONY: dist deb deb-lintian
dist:
	@git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "make dist: needs the git checkout (it packs the tracked files)" >&2; exit 1; }
	@[ -n "$(VERSION)" ] || { echo "make dist: tools/version.sh gave no version" >&2; exit 1; }
	mkdir -p "$(DIST)"
	set -e; stage=$$(mktemp -d); trap 'rm -rf "$$stage"' EXIT; \
	  top="$$stage/akasztofa-$(VERSION)"; mkdir "$$top"; \
	  git ls-files -z -- . ':(exclude)debian' ':(exclude)tests/install/*.deb' | tar -c --null -T - -f - | tar -x -C "$$top"; \
	  echo "$(RELEASE)" >"$$top/VERSION"; \
	  epoch=$$(date -u -d "$(word 2,$(RELEASE))" +%s); \
	  (cd "$$stage" && tar -c --sort=name --format=gnu --mtime="@$$epoch" --owner=0 --group=0 --numeric-owner \
	     --mode='u+rw,go-w,go+rX' "akasztofa-$(VERSION)") | gzip -9 -n >"$(RELEASE_TAR).part"; \
	  mv "$(RELEASE_TAR).part" "$(RELEASE_TAR)"
	@echo "$(RELEASE_TAR)"

deb:
	$(call apt_install,$(DEB_DEPS))
	$(MAKE) --no-print-directory dist
	rm -rf "$(BUILD_DEB)"
	mkdir -p "$(BUILD_DEB)"
	cp "$(RELEASE_TAR)" "$(BUILD_DEB)/akasztofa_$(VERSION).orig.tar.gz"
	tar -x -z -f "$(RELEASE_TAR)" -C "$(BUILD_DEB)"
	git ls-files -z -- debian | tar -c --null -T - -f - | tar -x -C "$(BUILD_DEB)/akasztofa-$(VERSION)"
	cd "$(BUILD_DEB)/akasztofa-$(VERSION)" && dpkg-buildpackage -us -uc -j$(JOBS)
	set -e; cd "$(BUILD_DEB)"; for f in *.dsc *.orig.tar.gz *.debian.tar.xz *.deb *.buildinfo *.changes; do \
	  [ ! -e "$$f" ] || mv "$$f" "$(abspath $(DIST))/"; \
	done
	$(MAKE) --no-print-directory deb-lintian
	@ls "$(DIST)"/akasztofa*.deb "$(DIST)"/akasztofa_*.dsc

# lintian on the .changes that make deb built (see LINTIAN_SKIP).
deb-lintian:
	lintian --pedantic -I --fail-on error,warning $(LINTIAN_SKIP) "$(DIST)"/akasztofa_$$(dpkg-parsechangelog -l debian/changelog -S Version)_$$(dpkg --print-architecture).changes

# ---- autopkgtest ------------------------------------------------------------
#   make autopkgtest   (as root, where the packages may be installed for good)
# debian/tests as Debian's CI runs them: autopkgtest's null runner installs
# the packages make deb built on this very machine, with apt, and runs the
# tests. Meant for a throwaway root such as tools/debian_check.sh makes; the
# package test runs the same script against its own scratch root instead.
AUTOPKGTEST_DEPS := autopkgtest
.PHONY: autopkgtest
autopkgtest: deb
	$(call apt_install,$(AUTOPKGTEST_DEPS))
	autopkgtest "$(abspath $(DIST))"/akasztofa_$$(dpkg-parsechangelog -l debian/changelog -S Version)_$$(dpkg --print-architecture).changes -- null

# ---- Other architectures ----------------------------------------------------
#   make cross   [CROSS_ARCHES="arm64 armhf i386"] [CROSS_CACHE=/var/cache/akasztofa-cross]
# tools/cross_check.sh: the program and its unit tests built with the cross
# compiler for arm64 and armhf (and run under qemu-user) and for i386 (run on
# this amd64 kernel), then the binary packages for each, whose Depends apt
# must be able to install there; each in a throwaway Debian 13 root made with
# debootstrap from a root it keeps in CROSS_CACHE (never on this system: the
# Allegro development packages of two architectures cannot be installed
# together). As root; where it cannot run (not root, no debootstrap, the
# archive out of reach) it says so in one line and succeeds.
CROSS_ARCHES ?= arm64 armhf i386
CROSS_DEPS   := debootstrap
.PHONY: cross deps-cross
cross:
	@[ "$$(id -u)" != 0 ] || $(MAKE) --no-print-directory deps-cross || true
	JOBS=$(JOBS) tools/cross_check.sh $(CROSS_ARCHES)

deps-cross:
	$(call apt_install,$(CROSS_DEPS))

# ---- Benchmarks -------------------------------------------------------------
#   make bench   [BENCH_ARGS="--benchmark_filter=..."]
# A Release build in $(BUILD_BENCH): the screens' passes under Google
# Benchmark (each beside one full-screen blit, in a copy of game/), then the
# real program on a virtual X server: start-up time (bench/scripts/startup.sh)
# and the peak memory of a scripted session (bench/scripts/memory.sh); then the
# pacing of each screen with and without --low-power (bench/pacing_probe.cpp)
# and each screen's idle CPU and wake-ups with and without it, with the
# --low-power targets' verdicts (bench/scripts/idle.sh).
.PHONY: bench
bench:
	$(call apt_install,$(BENCH_DEPS))
	$(call configure,$(BUILD_BENCH),-DCMAKE_BUILD_TYPE=Release -DAKASZTOFA_TESTS=OFF -DAKASZTOFA_BENCH=ON)
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	rm -rf $(BUILD_BENCH)/run
	mkdir -p $(BUILD_BENCH)/run
	cp -R game/Data $(BUILD_BENCH)/run/Data
	cp game/szavak.txt game/top.top $(BUILD_BENCH)/run/
	cd $(BUILD_BENCH)/run && ../bench/akasztofa_bench $(BENCH_ARGS)
	bench/scripts/startup.sh $(BUILD_BENCH)
	bench/scripts/memory.sh $(BUILD_BENCH)
	cd $(BUILD_BENCH)/run && xvfb-run -a -s "-screen 0 800x600x24" ../bench/akasztofa_pacing_probe
	bench/scripts/idle.sh $(BUILD_BENCH)

# ---- Mutation testing -------------------------------------------------------
#   make mutants     [MUTANTS=N|all] [SEED=S] [MUTANT_ID=src/x.cpp:12:1] [E2E=1]
#   make mutant-e2e  ID=src/x.cpp:12:1 [E2E_TESTS=regex of test names]
# tools/mutants/mutants.py plants one single-line fault at a time in src/
# (an operator, a constant, a negated condition, a deleted statement, ...)
# in a copy of the tree in $(BUILD_MUTANTS), rebuilds the unit tests and runs
# them: a fault they catch is killed, one they miss survived. A seeded sample
# of MUTANTS (default: what fits in 20 minutes, see the script), or all;
# MUTANT_ID runs that one only. The report lists the survivors last and ends
# with the kill rate; $(BUILD_MUTANTS)/report.txt and results.tsv keep it.
# tools/mutants/equivalent.txt names the mutants that cannot change what the
# program does. E2E=1 then runs every survivor under the sanitizer build of
# the unit tests and against the end-to-end tests that execute its line, and
# the closing line counts every kind of kill; mutant-e2e tries one mutant
# against the end-to-end tests, in a build of its own.
BUILD_MUTANTS ?= build-mutants
MUTANT_ARGS := --workdir $(BUILD_MUTANTS) --jobs 2 \
               $(if $(MUTANTS),--mutants $(MUTANTS)) $(if $(SEED),--seed $(SEED)) \
               $(if $(MUTANT_ID),--only $(MUTANT_ID)) $(if $(filter 1,$(E2E)),--e2e)

.PHONY: mutants mutant-e2e
mutants:
	$(call apt_install,$(TEST_DEPS) python3)
	python3 tools/mutants/mutants.py $(MUTANT_ARGS)

mutant-e2e:
	@[ -n "$(ID)" ] || { echo "make mutant-e2e: name the mutant, e.g. ID=src/game/szo.cpp:61:3 (from the report of make mutants)" >&2; exit 1; }
	$(call apt_install,$(TEST_DEPS) python3)
	python3 tools/mutants/mutants.py --workdir $(BUILD_MUTANTS) --jobs 2 --e2e-one $(ID) $(if $(E2E_TESTS),--e2e-regex '$(E2E_TESTS)')
