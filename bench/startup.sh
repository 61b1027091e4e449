#!/bin/sh
# Start-up cost of hv: the in-process sandbox, the app's launch, the 3 s launch screen,
# the home page with its requests answered, then quit. Prints peak memory, CPU time
# (user + system, so the launch screen's wait costs nothing while the process sleeps)
# and the wall time of the quit against the targets (60 MB, 80 ms, 0.5 s).
# Usage: bench/startup.sh BUILD_DIR
set -eu
build="${1:-build}"
hv="$build/bin/hv"
if [ ! -x "$hv" ]; then
  echo "startup: $hv is not built (cmake --build $build --target hv)" >&2
  exit 1
fi
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
printf 'wait 3.5\nquit\n' > "$home/script"

# getrusage of the child through python, so no extra tool is needed.
python3 - "$hv" "$home" <<'PY'
import os, resource, subprocess, sys
hv, home = sys.argv[1], sys.argv[2]
import time
runs, quits = [], []
for _ in range(5):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    p = subprocess.run([hv, "--home", os.path.join(home, "app"), "--script", os.path.join(home, "script")],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if p.returncode != 0:
        print("startup: hv exited with", p.returncode)
        sys.exit(1)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    runs.append(cpu)
# The quit alone: the same flow, the quit typed once the home page has stood a moment.
for _ in range(3):
    p = subprocess.Popen([hv, "--home", os.path.join(home, "app"), "--script", "-"],
                         stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    p.stdin.write(b"wait 3.5\n")
    p.stdin.flush()
    time.sleep(5)
    started = time.monotonic()
    p.stdin.write(b"quit\n")
    p.stdin.close()
    p.wait()
    quits.append(time.monotonic() - started)
peak_mb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024.0
cpu_ms = sorted(runs)[len(runs) // 2] * 1000
mem_ok = peak_mb < 60
cpu_ok = cpu_ms <= 80
quit_s = sorted(quits)[len(quits) // 2]
quit_ok = quit_s <= 0.5
print("startup: peak RSS %.1f MB (target < 60 MB: %s)" % (peak_mb, "met" if mem_ok else "NOT met"))
print("startup: CPU time %.1f ms, median of %d runs (target <= 80 ms: %s)" % (cpu_ms, len(runs), "met" if cpu_ok else "NOT met"))
print("startup: quit %.2f s after the home page, median of %d runs (target <= 0.5 s: %s)" % (quit_s, len(quits), "met" if quit_ok else "NOT met"))
sys.exit(0 if mem_ok and cpu_ok and quit_ok else 1)
PY
