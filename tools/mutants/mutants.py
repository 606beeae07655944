#!/usr/bin/env python3
"""Mutation testing of akasztofa: plants one single-line fault at a time in
the .cpp and .h files under src/, rebuilds the unit tests in a copy of the tree, runs
them and reports which faults they caught. See tools/mutants/README.md."""

import argparse
import gzip
import hashlib
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
EQUIVALENT = Path(__file__).resolve().parent / "equivalent.txt"
UNIT_TARGETS = ["unit_tests", "timer_tests"]
# The end-to-end build makes everything: a test program left unbuilt would
# fail in ctest and count as a kill.
E2E_TARGETS = ["all"]

# ---- Rules ---------------------------------------------------------------------
# Each rule is (regex, replacement, description). The regex runs over the
# line with comments and the insides of literals blanked out, so it never
# matches there; the replacement is a string (re.expand) or a function
# (match, original line, whether a statement starts here) -> (start, end, text,
# description) or None. Binary operators must have a blank on both sides: the
# project's formatting writes them so, and that keeps templates (`vector<int>`),
# pointers (`char *p`), `->`, `<<` and unary minus out of reach.


def op(old, *new):
    pat = re.compile(r"(?<=\s)" + re.escape(old) + r"(?=\s)")
    return [(pat, n, f"{old} → {n}") for n in new]


def constant(m, line, _):
    n = int(m.group(1))
    return [(m.start(), m.end(), str(v), f"{n} → {v}") for v in (n + 1, n - 1) if v >= 0]


def negate_if(m, line, _):
    # The condition must close on this line and have no init-statement.
    depth, start = 0, m.end() - 1
    for i in range(start, len(m.string)):
        depth += {"(": 1, ")": -1}.get(m.string[i], 0)
        if depth == 0:
            if ";" in m.string[start:i]:
                return None
            return (start, i + 1, "(!(" + line[start + 1:i] + "))", "if (X) → if (!(X))")
    return None


def return_default(m, line, _):
    # `{}` value-initialises whatever the function returns: 0, false, nullptr, "".
    if m.group(1).strip() in ("{}", "0", "false", "nullptr", '""'):
        return None
    return (m.start(), m.end(), "return {};", "return X → return {}")


LVALUE = r"[\w.\[\]>*-]+"
STATEMENT = re.compile(
    rf"{LVALUE} *(?:[-+*/%|&^]|<<|>>)?= .*"     # assignment: one token on the left, no type
    rf"|[\w:.\[\]>*-]+\(.*\)"                   # call: a plain name before the parenthesis
    rf"|(?:\+\+|--){LVALUE}|{LVALUE}(?:\+\+|--)")  # increment or decrement on its own
KEYWORDS = re.compile(r"(return|break|continue|goto|case|delete|throw|using|typedef)\b")


def delete_statement(m, line, starts):
    body = m.group(2)[:-1].rstrip()
    if (not starts or ";" in body or KEYWORDS.match(body) or not STATEMENT.fullmatch(body)
            or body.count("(") != body.count(")") or body.count("[") != body.count("]")):
        return None
    return (m.start(2), m.end(2), "{}", "statement deleted")


RULES = [
    *op("<", "<=", ">"), *op("<=", "<", ">="), *op(">", ">=", "<"), *op(">=", ">", "<="),
    *op("==", "!="), *op("!=", "=="),
    *op("+", "-"), *op("-", "+"), *op("*", "/"), *op("/", "*"), *op("%", "*"),
    *op("+=", "-="), *op("-=", "+="),
    *op("&&", "||"), *op("||", "&&"),
    (re.compile(r"\+\+"), "--", "++ → --"), (re.compile(r"--"), "++", "-- → ++"),
    (re.compile(r"\btrue\b"), "false", "true → false"), (re.compile(r"\bfalse\b"), "true", "false → true"),
    (re.compile(r"\bbreak;"), "continue;", "break → continue"),
    (re.compile(r"\bcontinue;"), "break;", "continue → break"),
    (re.compile(r"(?<![\w.'])(\d+)(?![\w.'])"), constant, None),
    (re.compile(r"\bif \("), negate_if, None),
    (re.compile(r"\breturn (.+);"), return_default, None),
    (re.compile(r"^(\s*)(\S.*;)\s*$"), delete_statement, None),
]


def blank(line, in_comment):
    """The line with comments blanked to spaces and the insides of string and
    character literals to '@' (same length), and whether a /* comment is
    still open at its end."""
    out, i, n = [], 0, len(line)
    while i < n:
        if in_comment:
            j = line.find("*/", i)
            j, in_comment = (n, True) if j < 0 else (j + 2, False)
            out.append(" " * (j - i))
            i = j
        elif line.startswith("//", i):
            out.append(" " * (n - i))
            i = n
        elif line.startswith("/*", i):
            out.append("  ")
            i, in_comment = i + 2, True
        elif line[i] in "\"'":
            j = i + 1
            while j < n and line[j] != line[i]:
                j += 2 if line[j] == "\\" else 1
            if j >= n:  # unterminated here: blank to the end
                out.append(line[i] + "@" * (n - i - 1))
            else:
                out.append(line[i] + "@" * (j - i - 1) + line[j])
            i = j + 1
        else:
            out.append(line[i])
            i += 1
    return "".join(out), in_comment


@dataclass
class Mutant:
    file: str
    line: int
    index: int
    desc: str
    original: str
    mutated: str

    @property
    def id(self):
        return f"{self.file}:{self.line}:{self.index}"

    @property
    def key(self):  # what equivalent.txt names: survives lines moving up or down
        return f"{self.file} | {self.original.strip()} | {self.desc}"


def line_mutants(line, code, starts):
    """(description, mutated line) pairs for one line, in rule order, then left to right."""
    found = []
    for pat, repl, desc in RULES:
        for m in pat.finditer(code):
            if callable(repl):
                r = repl(m, line, starts)
                found += r if isinstance(r, list) else [r] if r else []
            else:
                found.append((m.start(), m.end(), m.expand(repl), desc))
    out, seen = [], {line}
    for start, end, text, desc in found:
        mutated = line[:start] + text + line[end:]
        if mutated not in seen:
            seen.add(mutated)
            same = sum(d == desc or d.startswith(desc + " #") for d, _ in out)
            out.append((f"{desc} #{same + 1}" if same else desc, mutated))
    return out


def file_mutants(rel, text):
    mutants, in_comment, prev_end = [], False, ";"
    for no, line in enumerate(text.split("\n"), 1):
        code, in_comment = blank(line, in_comment)
        stripped = code.strip()
        if not stripped or "static_assert" in code:
            continue
        if stripped.startswith("#"):
            # A #define may be mutated in its value only; other directives not at all.
            d = re.match(r"\s*#\s*define\s+\w+(\([^)]*\))?", code)
            if not d:
                continue
            code = " " * d.end() + code[d.end():]
        starts = prev_end in ";{}:)" or stripped == "else"
        for i, (desc, mutated) in enumerate(line_mutants(line, code, starts), 1):
            mutants.append(Mutant(rel, no, i, desc, line, mutated))
        if not stripped.startswith("#"):
            prev_end = stripped[-1]
    return mutants


def all_mutants(tree):
    files = sorted(p.relative_to(tree).as_posix() for p in (tree / "src").rglob("*")
                   if p.suffix in (".cpp", ".h"))
    return [m for f in files for m in file_mutants(f, (tree / f).read_text())]


def equivalents(mutants):
    """The keys of the mutants listed in equivalent.txt, and the entries that
    match none. An entry is a key, maybe followed by ' # reason'; as a source
    line may hold ' | ' or '#' itself, each place a reason could start is tried."""
    keys, found, stale = {m.key for m in mutants}, set(), []
    for raw in EQUIVALENT.read_text().splitlines() if EQUIVALENT.exists() else []:
        entry = raw.strip()
        if not entry or entry.startswith("#"):
            continue
        cuts = [entry] + [entry[:c.start()] for c in re.finditer(r"\s+#(?=\s|$)", entry)]
        key = next((k for k in cuts if k in keys), None)
        found.add(key) if key else stale.append(entry)
    return found, stale


# ---- Building and running ------------------------------------------------------

def log(msg):
    print(msg, flush=True)


def sync_tree(tree):
    """Copies the tracked files into the work tree, writing only those whose
    content differs: an unchanged file keeps its time, so the build stays
    incremental, and a changed one (or one a stopped run left mutated) gets a
    new time, so make rebuilds it."""
    git = subprocess.run(["git", "ls-files", "-z"], cwd=ROOT, capture_output=True)
    if git.returncode != 0:
        sys.exit("mutants: needs the git checkout (it copies the tracked files)")
    names = git.stdout.decode().split("\0")
    for name in filter(None, names):
        src, dst = ROOT / name, tree / name
        if src.is_file() and not (dst.is_file() and dst.read_bytes() == src.read_bytes()):
            dst.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(src, dst)
            shutil.copymode(src, dst)


def write_source(path, text):
    # A plain rewrite gives the file the current time, newer than any object
    # built from the previous content: restoring the original must rebuild too.
    # Putting the old time back instead would leave the mutant's object in place.
    before = path.stat().st_mtime_ns
    path.write_text(text)
    if path.stat().st_mtime_ns <= before:  # a coarse clock: force it forward
        os.utime(path, ns=(before + 1_000_000, before + 1_000_000))


def run(cmd, cwd, echo=False):
    """Runs cmd; (exit status, output), the output also shown as it comes when echo."""
    p = subprocess.Popen(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                         errors="replace")
    out = []
    for line in p.stdout:
        out.append(line)
        if echo:
            print(line, end="", flush=True)
    return p.wait(), "".join(out)


def stop_group(p):
    # xvfb-run leaves an Xvfb behind unless its whole group goes.
    for sig, wait in ((signal.SIGTERM, 5), (signal.SIGKILL, None)):
        try:
            os.killpg(p.pid, sig)
            p.communicate(timeout=wait)
            return
        except (ProcessLookupError, subprocess.TimeoutExpired):
            continue


class Build:
    """A copy of the tree and its CMake build, configured once."""

    def __init__(self, work, e2e, jobs, cmake_args=()):
        self.tree, self.dir, self.e2e, self.jobs = work / "tree", work / "build", e2e, jobs
        self.targets = E2E_TARGETS if e2e else UNIT_TARGETS
        self.cmake_args = list(cmake_args)
        self.limits = {}

    def setup(self):
        self.tree.mkdir(parents=True, exist_ok=True)
        sync_tree(self.tree)
        rc, out = run(["cmake", "-S", str(self.tree), "-B", str(self.dir), "-DAKASZTOFA_TESTS=ON",
                       f"-DAKASZTOFA_E2E={'ON' if self.e2e else 'OFF'}", *self.cmake_args], ROOT)
        if rc != 0:
            sys.exit(out + "\nmutants: CMake could not configure the copy in " + str(self.dir))

    def build(self):
        return run(["cmake", "--build", str(self.dir), "-j", str(self.jobs),
                    "--target", *self.targets], ROOT)

    def ready(self, what, baseline=False):
        """Copies, configures and builds the unmutated tree; with `baseline`
        also runs its unit tests once (setting the time limits) and returns
        their seconds. Stops the run when `what` fails unmutated."""
        self.setup()
        rc, out = self.build()
        if rc != 0:
            sys.exit(out + f"\nmutants: {what} of the unmutated tree does not build")
        if not baseline:
            return 0.0
        failed, secs = self.test(baseline=True)
        if failed:
            sys.exit(f"mutants: {failed} fails in {what} without any mutant: fix that first")
        return secs

    def fingerprint(self):
        return {t: hashlib.sha256((self.dir / "tests" / t).read_bytes()).hexdigest()
                for t in UNIT_TARGETS}

    def built_sources(self):
        """The src/ files compiled into the test binaries (main.cpp is not)."""
        # CMakeFiles/<target>.dir/src/<layer>/<room>.cpp.o
        return {"/".join(o.relative_to(self.dir).parts[2:])[:-2]
                for o in self.dir.glob("CMakeFiles/*/src/**/*.cpp.o")}

    def unit_runs(self):
        # The unit tests pass in one process (and shuffled), but two shards of
        # the binary side by side take ~9 s against ~15 s for one process (the
        # top-list tests mostly wait on locks) and match `ctest -L unit -j2`,
        # which forks once per test; --gtest_fail_fast ends a kill early.
        unit = [str(self.dir / "tests/unit_tests"), "--gtest_brief=1", "--gtest_fail_fast"]
        shards = [("unit_tests", unit, {"GTEST_TOTAL_SHARDS": str(self.jobs), "GTEST_SHARD_INDEX": str(i)})
                  for i in range(self.jobs)]
        timer = ["xvfb-run", "-a", str(self.dir / "tests/timer_tests"), "--gtest_brief=1", "--gtest_fail_fast"]
        # The timer tests count real ticks against wide bounds: they run alone, after.
        return [shards, [("timer_tests", timer, {})]]

    def test(self, baseline=False):
        """Runs the unit tests; (None, seconds) when all pass, else ('BINARY:
        FIRST FAILED TEST', seconds), or 'BINARY timed out' after a time-out."""
        start = time.monotonic()
        for group in self.unit_runs():
            t0 = time.monotonic()
            logs = [self.dir / f"mutant-test-{i}.log" for i in range(len(group))]
            procs = [(name, subprocess.Popen(cmd, cwd=self.dir, env={**os.environ, **env},
                                             stdout=out.open("w"), stderr=subprocess.STDOUT,
                                             start_new_session=True))
                     for (name, cmd, env), out in zip(group, logs)]
            limit = None if baseline else self.limits[group[0][0]]
            failed = None
            while procs and not failed:
                time.sleep(0.05)
                for name, p in list(procs):
                    if p.poll() is not None:
                        procs.remove((name, p))
                        failed = name if p.returncode != 0 else None
                        if failed:
                            break
                if procs and limit and time.monotonic() - t0 > limit:
                    failed = group[0][0] + " timed out"
            for _, p in procs:
                stop_group(p)
            if baseline:
                self.limits[group[0][0]] = 3 * (time.monotonic() - t0) + 10
            if failed:
                names = [re.search(r"^\[  FAILED  \] (\S+)", f.read_text(errors="replace"), re.M) for f in logs]
                test = next((n.group(1) for n in names if n), "")
                return failed + (f": {test}" if test and "timed out" not in failed else ""), time.monotonic() - start
        return None, time.monotonic() - start

    def e2e_test(self, echo, regex=None):
        # The core end-to-end suite only: `-L e2e` alone would also take the
        # e2e-reliability programs (valgrind, the monkey), many minutes each.
        # A regex narrows it to the tests that reach the mutated code, the
        # slow ones included.
        rc, out = run(["ctest", "-L", "e2e" if regex else "^e2e$", *(["-R", regex] if regex else []),
                       "--stop-on-failure", "--no-tests=error"], self.dir, echo)
        tail = out.split("The following tests FAILED:")[1] if "tests FAILED:" in out else ""
        # A parameterised test's name is followed by "  # GetParam() = ...".
        failed = re.findall(r"^\s*\d+ - (\S+)", tail, re.M)
        return rc == 0, failed, out


def ctest_name_regex(name):
    """A ctest -R pattern for exactly this test name."""
    return "^" + "".join(c if c.isalnum() or c == "_" else f"[{c}]" for c in name) + "$"


def e2e_names(build_dir):
    """Every end-to-end test ctest knows in this build (both labels). A
    parameterised test's name goes on with "  # GetParam() = ...": the
    JSON listing gives it whole."""
    p = subprocess.run(["ctest", "--show-only=json-v1", "-L", "e2e"], cwd=build_dir, capture_output=True, text=True)
    return [t["name"] for t in json.loads(p.stdout)["tests"]]


def run_one_test(build_dir, name):
    """(passed, seconds) of one ctest test."""
    t0 = time.monotonic()
    rc, _ = run(["ctest", "-R", ctest_name_regex(name), "--no-tests=error"], build_dir)
    return rc == 0, time.monotonic() - t0


# ---- Which end-to-end tests reach a line ------------------------------------------
# Running every end-to-end test (~120, ~15 minutes) on every survivor would
# take hours. A test that never executes the mutated line cannot see the
# mutant, so each survivor runs only the tests that execute its line, the
# quickest first, stopping at the first that fails. Which lines each test
# executes is measured once, in a coverage build of the same tree (gcov),
# and kept while the tree is unchanged. A line gcov does not count as code
# (a constant, a declaration, a line of a header) runs every test that
# executes any line of its file, or, for a header, every test.

def tree_digest():
    """What the end-to-end tests' coverage depends on: the tracked files but
    the unit tests, the documents and this tool."""
    git = subprocess.run(["git", "ls-files", "-z"], cwd=ROOT, capture_output=True)
    h = hashlib.sha256()
    for name in sorted(filter(None, git.stdout.decode().split("\0"))):
        path = ROOT / name
        if name.startswith(("tests/unit/", "docs/", "tools/mutants/")) or name.endswith(".md"):
            continue
        if path.is_file():
            h.update(name.encode() + b"\0" + path.read_bytes())
    return h.hexdigest()


def gcov_lines(build_dir, tree):
    """{file under src/: set of executed lines} from the .gcda files in build_dir."""
    lines = {}
    for gcda in build_dir.rglob("*.gcda"):
        rc = subprocess.run(["gcov", "--json-format", "--stdout", "--object-directory", str(gcda.parent),
                             str(gcda)], cwd=build_dir, capture_output=True)
        for doc in rc.stdout.decode(errors="replace").splitlines():
            try:
                data = json.loads(doc)
            except ValueError:
                continue
            for f in data.get("files", []):
                path = Path(f["file"])
                path = path if path.is_absolute() else (gcda.parent / path)
                try:
                    rel = path.resolve().relative_to(tree.resolve()).as_posix()
                except ValueError:
                    continue
                if rel.startswith("src/"):
                    got = lines.setdefault(rel, [set(), set()])
                    for l in f.get("lines", []):
                        got[1].add(l["line_number"])  # code
                        if l.get("count", 0) > 0:
                            got[0].add(l["line_number"])  # executed
    return lines


class Coverage:
    def __init__(self, work, jobs):
        self.on_signal = work / "coverage" / "gcov_on_signal.o"
        self.build = Build(work / "coverage", True, jobs,
                           ["-DCMAKE_BUILD_TYPE=Debug", "-DCMAKE_CXX_FLAGS=--coverage",
                            f"-DCMAKE_EXE_LINKER_FLAGS=--coverage {self.on_signal}",
                            "-DCMAKE_SHARED_LINKER_FLAGS=--coverage", "-DCMAKE_MODULE_LINKER_FLAGS=--coverage"])
        self.file = work / "coverage" / "e2e-lines.json.gz"
        self.tests = {}  # name: {"seconds": s, "lines": {file: [executed]}}
        self.code = {}   # file: lines gcov counts as code

    def load(self):
        digest = tree_digest()
        if self.file.exists():
            data = json.loads(gzip.decompress(self.file.read_bytes()))
            if data.get("tree") == digest:
                self.tests, self.code = data["tests"], {k: set(v) for k, v in data["code"].items()}
                log(f"Coverage of {len(self.tests)} end-to-end tests: kept from the last run (tree unchanged)")
                return
        log("Measuring which lines each end-to-end test executes (a coverage build; once per tree) ...")
        self.on_signal.parent.mkdir(parents=True, exist_ok=True)
        rc, out = run(["cc", "-c", "-O2", "-o", str(self.on_signal), str(Path(__file__).parent / "gcov_on_signal.c")],
                      ROOT)
        if rc != 0:
            sys.exit(out + "\nmutants: gcov_on_signal.c does not compile")
        self.build.ready("the coverage build")
        # Some tests run the game as other users ("nobody", the sharing
        # test's players): they too must be able to leave their counts.
        if os.geteuid() == 0:
            for d in {g.parent for g in self.build.dir.rglob("*.gcno")}:
                os.chmod(d, 0o777)
        names = e2e_names(self.build.dir)
        for k, name in enumerate(names, 1):
            for gcda in self.build.dir.rglob("*.gcda"):
                gcda.unlink()
            passed, secs = run_one_test(self.build.dir, name)
            got = gcov_lines(self.build.dir, self.build.tree)
            for f, (_, code) in got.items():
                self.code.setdefault(f, set()).update(code)
            self.tests[name] = {"seconds": secs, "lines": {f: sorted(ex) for f, (ex, _) in got.items() if ex}}
            log(f"  [{k}/{len(names)}] {name}: {sum(len(v) for v in self.tests[name]['lines'].values())} lines"
                f" ({secs:.0f} s{'' if passed else ', failed in the coverage build'})")
        self.file.write_bytes(gzip.compress(json.dumps(
            {"tree": digest, "tests": self.tests, "code": {k: sorted(v) for k, v in self.code.items()}}).encode()))

    def tests_for(self, m):
        """The end-to-end tests that can see mutant m, quickest first."""
        if m.line in self.code.get(m.file, set()):
            chosen = [n for n, t in self.tests.items() if m.line in t["lines"].get(m.file, [])]
        elif m.file.endswith(".cpp"):
            chosen = [n for n, t in self.tests.items() if t["lines"].get(m.file)]
        else:
            chosen = list(self.tests)
        return sorted(chosen, key=lambda n: self.tests[n]["seconds"])


def apply(build, m):
    """Writes the mutant into the copy; returns the file's original text."""
    text = (build.tree / m.file).read_text()
    lines = text.split("\n")
    if lines[m.line - 1] != m.original:
        sys.exit(f"mutants: {m.id} no longer matches {m.file}")
    lines[m.line - 1] = m.mutated
    write_source(build.tree / m.file, "\n".join(lines))
    return text


def try_mutant(build, m):
    """(outcome, detail, build seconds, test seconds) for one mutant."""
    original = apply(build, m)
    try:
        t0 = time.monotonic()
        rc, out = build.build()
        built = time.monotonic() - t0
        if rc != 0:
            err = next((l for l in out.splitlines() if "error" in l), "")
            return "no-build", err.replace(str(build.tree) + "/", "").strip()[:160], built, 0.0
        failed, tested = build.test()
        if failed is None:
            return "survived", "", built, tested
        return ("timeout" if "timed out" in failed else "killed"), failed, built, tested
    finally:
        write_source(build.tree / m.file, original)


def e2e_mutant(build, m, echo=False, regex=None):
    original = apply(build, m)
    try:
        rc, out = build.build()
        if rc != 0:
            return "no-build", out[-2000:]
        ok, failed, out = build.e2e_test(echo, regex)
        return ("survived" if ok else "killed"), ", ".join(failed) or out[-2000:]
    finally:
        write_source(build.tree / m.file, original)


BROKEN_E2E = set()  # end-to-end tests seen failing without any mutant


def e2e_chosen(build, m, tests):
    """(outcome, detail) of mutant m against these tests, one by one, up to
    the first that fails. A kill counts only once that test has passed
    without the mutant: a test that fails either way is left out from then on."""
    todo = [t for t in tests if t not in BROKEN_E2E]
    while True:
        original = apply(build, m)
        try:
            rc, out = build.build()
            if rc != 0:
                return "no-build", out[-2000:]
            killer = None
            for name in todo:
                if not run_one_test(build.dir, name)[0]:
                    killer = name
                    break
        finally:
            write_source(build.tree / m.file, original)
        if killer is None:
            return "survived", f"{len(todo)} tests reach it"
        rc, out = build.build()
        if rc != 0:
            sys.exit(out + "\nmutants: the unmutated tree no longer builds")
        if run_one_test(build.dir, killer)[0]:
            return "killed", killer
        log(f"  {killer} fails without any mutant too: left out")
        BROKEN_E2E.add(killer)
        todo = todo[todo.index(killer) + 1:]


# ---- Report --------------------------------------------------------------------
LABEL = {"killed": "KILLED", "timeout": "KILLED", "no-build": "NO-BUILD", "survived": "SURVIVED"}


def summary(results, sampled, skipped, unbuilt, asan, e2e, ran_e2e):
    """The closing line: what became of the sample, and the rate over the
    mutants that change the program (all but the equivalent ones; those that
    do not build say nothing and are left out too)."""
    unit = sum(r[1] in ("killed", "timeout") for r in results)
    built = [r[0] for r in results if r[1] == "survived"] + unbuilt
    no_build = sum(r[1] == "no-build" for r in results)
    if not ran_e2e:
        left = sum(r[1] == "survived" for r in results)
        rate = f"{100 * unit / (unit + left):.1f} %" if unit + left else "n/a"
        not_run = f", {len(unbuilt)} not run (only the end-to-end tests reach them)" if unbuilt else ""
        return (f"Mutants: {sampled} sampled, {skipped} equivalent, {no_build} did not build, "
                f"{unit} killed by the unit tests, {left} survived{not_run}; "
                f"unit tests alone {rate} (E2E=1 runs the end-to-end tests on the survivors)")
    sanitized = sum(v[0] == "killed" for v in asan.values())
    unit += sanitized
    built = [m for m in built if asan.get(m.id, ("survived",))[0] == "survived"]
    no_build += sum(e2e[m.id][0] == "no-build" for m in built if m.id in e2e)
    end_to_end = sum(e2e[m.id][0] == "killed" for m in built if m.id in e2e)
    left = sum(e2e[m.id][0] == "survived" for m in built if m.id in e2e)
    total = unit + end_to_end + left
    pct = lambda k: f"{100 * k / total:.1f} %" if total else "n/a"
    return (f"Mutants: {sampled} sampled, {skipped} equivalent, {no_build} did not build, "
            f"{unit} killed by the unit tests ({sanitized} under the sanitizers), {end_to_end} killed end to end, "
            f"{left} survived; {pct(unit + end_to_end)} of the {total} that change the program "
            f"(unit tests alone {pct(unit)})")


def report(results, sampled, skipped, unbuilt, work, asan, e2e, ran_e2e):
    order = {"killed": 0, "timeout": 0, "no-build": 1, "survived": 2}
    lines = []
    for m, outcome, detail, secs in sorted(results, key=lambda r: (order[r[1]], r[0].file, r[0].line, r[0].index)):
        note = f"  [{detail}]" if outcome == "no-build" else f"  ({detail})" if detail else ""
        extra = ""
        if m.id in asan:
            extra += f"  sanitizers: {asan[m.id][0]}" + (f" ({asan[m.id][1]})" if asan[m.id][0] == "killed" else "")
        if m.id in e2e:
            extra += f"  e2e: {e2e[m.id][0]}" + (f" ({e2e[m.id][1][:120]})" if e2e[m.id][0] == "killed" else "")
        lines.append(f"{LABEL[outcome]:<9}{m.id}  {m.desc}{note}{extra}")
        if (outcome == "survived" and asan.get(m.id, ("survived",))[0] == "survived"
                and e2e.get(m.id, ("survived",))[0] == "survived"):
            lines.append(f"           {m.key}")  # ready to paste into equivalent.txt
    for m in unbuilt:
        outcome = e2e[m.id][0] if m.id in e2e else "not run"
        detail = f" ({e2e[m.id][1][:120]})" if outcome == "killed" else ""
        lines.append(f"{'E2E-ONLY':<9}{m.id}  {m.desc}  e2e: {outcome}{detail}")
        if outcome == "survived":
            lines.append(f"           {m.key}")
    lines.append(summary(results, sampled, skipped, unbuilt, asan, e2e, ran_e2e))
    text = "\n".join(lines) + "\n"
    print("\n" + text, end="")
    (work / "report.txt").write_text(text)
    clean = lambda s: s.replace("\t", "\\t")
    rows = ["id\tfile\tline\tdescription\toriginal\tmutated\toutcome\tseconds\te2e"]
    rows += [f"{m.id}\t{m.file}\t{m.line}\t{m.desc}\t{clean(m.original)}\t{clean(m.mutated)}\t"
             f"{outcome}\t{secs:.1f}\t{e2e.get(m.id, ('',))[0]}" for m, outcome, _, secs in results]
    rows += [f"{m.id}\t{m.file}\t{m.line}\t{m.desc}\t{clean(m.original)}\t{clean(m.mutated)}\t"
             f"not-run\t0.0\t{e2e.get(m.id, ('',))[0]}" for m in unbuilt]
    (work / "results.tsv").write_text("\n".join(rows) + "\n")


# ---- Main ----------------------------------------------------------------------

def find(mutants, ident):
    match = [m for m in mutants if m.id == ident]
    if not match:
        sys.exit(f"mutants: no mutant {ident} (`tools/mutants/mutants.py --list` shows them)")
    return match[0]


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    # Measured on 2 cores over 18 mutants: 1.8 s build + 8.4 s tests a mutant
    # on average, but ~16 s for a survivor (it runs every test) and ~33 s for
    # a time-out. 60 survivors and the first build of the copy (under a
    # minute) take ~17 minutes: under 20 even if nothing is killed.
    ap.add_argument("--mutants", default="60", help="how many to sample, or 'all' (default 60)")
    ap.add_argument("--seed", type=int, default=1, help="seed of the sample (default 1)")
    ap.add_argument("--only", action="append", default=[], metavar="ID", help="run this mutant (repeatable)")
    ap.add_argument("--e2e", action="store_true", help="also run the end-to-end tests on each survivor")
    ap.add_argument("--e2e-one", metavar="ID", help="run the end-to-end tests on this one mutant")
    ap.add_argument("--e2e-regex", metavar="RE", help="with --e2e-one: only the end-to-end tests whose names match")
    ap.add_argument("--list", action="store_true", help="print every candidate mutant and stop")
    ap.add_argument("--workdir", default="build-mutants", type=Path)
    ap.add_argument("--jobs", type=int, default=2)
    a = ap.parse_args()
    work = a.workdir if a.workdir.is_absolute() else ROOT / a.workdir
    candidates = all_mutants(ROOT)
    equiv, stale = equivalents(candidates)
    if stale:
        log(f"equivalent.txt: {len(stale)} entries match no mutant any more:\n  " + "\n  ".join(sorted(stale)))

    if a.list:
        for m in candidates:
            print(f"{m.id}\t{m.desc}\t{m.mutated.strip()}")
        print(f"{len(candidates)} candidate mutants, {sum(m.key in equiv for m in candidates)} listed as equivalent")
        return 0

    if a.e2e_one:
        m = find(candidates, a.e2e_one)
        build = Build(work / "e2e", True, a.jobs)
        build.setup()
        log(f"{m.id}  {m.desc}\n  - {m.original.strip()}\n  + {m.mutated.strip()}\nbuilding and running ctest -L '^e2e$' ...")
        outcome, detail = e2e_mutant(build, m, echo=True, regex=a.e2e_regex)
        if outcome != "survived":
            log(("failed: " if outcome == "killed" else "") + detail)
        log(f"{LABEL[outcome]} by the end-to-end tests: {m.id}  {m.desc}")
        return 0

    build = Build(work, False, a.jobs)
    log(f"Copying the tree into {work / 'tree'} and building the unit tests ...")
    secs = build.ready("the unit build", baseline=True)
    before = build.fingerprint()
    log(f"Unmutated tests pass in {secs:.1f} s; time limits: "
        + ", ".join(f"{k} {v:.0f} s" for k, v in build.limits.items()))

    if a.only:
        sample = [find(candidates, i) for i in a.only]
    elif a.mutants == "all":
        sample = list(candidates)
    else:
        sample = random.Random(a.seed).sample(candidates, min(int(a.mutants), len(candidates)))
    # The sample is drawn from every candidate, so a seed names the same
    # mutants however equivalent.txt grows; the listed ones are then dropped.
    skipped = [m for m in sample if m.key in equiv]
    built = build.built_sources()
    unbuilt = [m for m in sample if m.file.endswith(".cpp") and m.file not in built]
    todo = sorted((m for m in sample if m not in skipped and m not in unbuilt),
                  key=lambda m: (m.file, m.line, m.index))  # one file after another: fewer recompiles
    log(f"{len(candidates)} candidate mutants; running {len(todo)}")

    results = []
    for k, m in enumerate(todo, 1):
        outcome, detail, b, t = try_mutant(build, m)
        results.append((m, outcome, detail, b + t))
        log(f"[{k}/{len(todo)}] {LABEL[outcome]:<9}{m.id}  {m.desc}  (build {b:.1f} s, tests {t:.1f} s)")

    # The restored sources must give back the very binaries the run started from.
    build.build()
    if build.fingerprint() != before:
        log("WARNING: after restoring every file the test binaries differ from the unmutated ones")

    # The survivors again under the sanitizers, as `make test` runs the unit
    # tests a second time: a read past a table or a leak fails there.
    asan = {}
    survivors = [r[0] for r in results if r[1] == "survived"]
    if a.e2e and survivors:
        sb = Build(work / "asan", False, a.jobs, ["-DAKASZTOFA_SANITIZE=ON"])
        sb.ready("the sanitizer build", baseline=True)
        for k, m in enumerate(survivors, 1):
            outcome, detail, b, t = try_mutant(sb, m)
            asan[m.id] = ("killed" if outcome == "timeout" else outcome, detail)
            log(f"sanitizers [{k}/{len(survivors)}] {LABEL[outcome]:<9}{m.id}  {m.desc}  ({b + t:.0f} s)")

    # What is left, and the mutants only the program itself builds, against
    # the end-to-end tests.
    e2e = {}
    survivors = [m for m in survivors if asan.get(m.id, ("survived",))[0] == "survived"] + unbuilt
    if a.e2e and survivors:
        cov = Coverage(work, a.jobs)
        cov.load()
        eb = Build(work / "e2e", True, a.jobs)
        eb.ready("the end-to-end build")
        for k, m in enumerate(survivors, 1):
            t0 = time.monotonic()
            tests = cov.tests_for(m)
            e2e[m.id] = e2e_chosen(eb, m, tests)
            log(f"e2e [{k}/{len(survivors)}] {LABEL[e2e[m.id][0]]:<9}{m.id}  {m.desc}  "
                f"({len(tests)} tests reach it, {time.monotonic() - t0:.0f} s)")
    report(results, len(sample), len(skipped), unbuilt, work, asan, e2e, a.e2e)
    return 0


if __name__ == "__main__":
    sys.exit(main())
