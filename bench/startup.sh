#!/bin/sh
# Start-up cost of hv: the in-process sandbox, the app's launch and the first screen,
# then quit. Prints peak memory and CPU time against the targets (60 MB, 50 ms).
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
printf 'quit\n' > "$home/script"

# getrusage of the child through python, so no extra tool is needed.
python3 - "$hv" "$home" <<'PY'
import os, resource, subprocess, sys
hv, home = sys.argv[1], sys.argv[2]
runs = []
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
peak_mb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024.0
cpu_ms = sorted(runs)[len(runs) // 2] * 1000
mem_ok = peak_mb < 60
cpu_ok = cpu_ms < 50
print("startup: peak RSS %.1f MB (target < 60 MB: %s)" % (peak_mb, "met" if mem_ok else "NOT met"))
print("startup: CPU time %.1f ms, median of %d runs (target < 50 ms: %s)" % (cpu_ms, len(runs), "met" if cpu_ok else "NOT met"))
sys.exit(0 if mem_ok and cpu_ok else 1)
PY
