#!/bin/sh
# CPU cost of what CI does (`make test`): a clean build of the test configuration and
# the whole test run, with ccache off. Prints CPU-minutes (user + system) and the
# cost per thousand lines of C++ in the tree.
# Usage: bench/build_cost.sh [BUILD_DIR] [extra cmake arguments...]
#   BUILD_DIR defaults to a temporary folder, removed afterwards. HV_JOBS sets the
#   parallel jobs (default: every core); CPU time hardly depends on it.
set -eu
cd "$(dirname "$0")/.."
dir="${1:-}"
[ $# -gt 0 ] && shift
keep=1
if [ -z "$dir" ]; then
  dir="$(mktemp -d /tmp/hv-build-cost.XXXXXX)"
  keep=0
fi
[ "$keep" -eq 1 ] || trap 'rm -rf "$dir"' EXIT

CCACHE_DISABLE=1 python3 - "$dir" "$@" <<'PY'
import os, resource, subprocess, sys, time
build, extra = sys.argv[1], sys.argv[2:]
jobs = os.environ.get("HV_JOBS") or str(os.cpu_count() or 2)

def measured(cmd, **kw):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    p = subprocess.run(cmd, **kw)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    user, sys_ = after.ru_utime - before.ru_utime, after.ru_stime - before.ru_stime
    return p.returncode, user / 60, sys_ / 60, wall / 60

# Every C++ source of the tree (subsystem folders included), build folders aside.
def lines():
    total = 0
    for top in sorted(os.listdir(".")):
        if top.startswith(".") or not os.path.isdir(top) or os.path.exists(os.path.join(top, "CMakeCache.txt")):
            continue
        for root, dirs, files in os.walk(top):
            dirs[:] = [d for d in dirs if not os.path.exists(os.path.join(root, d, "CMakeCache.txt"))]
            for f in files:
                if f.endswith((".cpp", ".h")):
                    with open(os.path.join(root, f), "rb") as fh:
                        total += fh.read().count(b"\n")
    return total

configure = ["cmake", "-S", ".", "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
             "-DHV_SANITIZE=ON"] + extra
rc, u0, s0, w0 = measured(configure, stdout=subprocess.DEVNULL)
if rc: sys.exit("build_cost: configure failed")
rc, u1, s1, w1 = measured(["cmake", "--build", build, "-j", jobs], stdout=subprocess.DEVNULL)
if rc: sys.exit("build_cost: build failed")
# As `make test` runs them: four tests per job, since many tests wait part of their time.
env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1",
           LSAN_OPTIONS="suppressions=" + os.path.abspath(".lsan-suppressions"),
           UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
rc, u2, s2, w2 = measured(["ctest", "-j", str(4 * int(jobs)), "--output-on-failure"], cwd=build, env=env,
                          stdout=subprocess.DEVNULL)
tests_ok = rc == 0

kloc = lines() / 1000
build_cpu, test_cpu = u0 + s0 + u1 + s1, u2 + s2
total = build_cpu + test_cpu
print("build_cost: clean build %.1f CPU-min (user %.1f, sys %.1f), %.1f min wall on %s jobs"
      % (build_cpu, u0 + u1, s0 + s1, w0 + w1, jobs))
print("build_cost: test run    %.1f CPU-min (user %.1f, sys %.1f), %.1f min wall%s"
      % (test_cpu, u2, s2, w2, "" if tests_ok else " (TESTS FAILED)"))
print("build_cost: total %.1f CPU-min for %.1f thousand lines: %.2f CPU-min per thousand lines"
      % (total, kloc, total / kloc))
print("build_cost: target <= 20 CPU-min: %s" % ("met" if total <= 20 else "NOT met"))
sys.exit(0 if tests_ok else 1)
PY
