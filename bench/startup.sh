#!/bin/sh
# Start-up cost of hv: the app's launch, the 3 s launch screen and the home page with
# its requests answered, then quit. The app is measured alone: the stand-in server
# runs as a process of its own (hv-sandbox, sharing the home's sessions, so the app
# starts logged in as it does against its built-in sandbox). Prints the app's CPU
# time (user + system, so the launch screen's wait costs nothing while the process
# sleeps) and peak memory, then the same launch with the sandbox inside hv for
# comparison, and the wall time of a quit typed on the home page (against the
# built-in sandbox, whose connections must not hold it up). Targets: 80 ms, 60 MB,
# 0.5 s.
# Usage: bench/startup.sh BUILD_DIR
set -eu
build="${1:-build}"
hv="$build/bin/hv"
sandbox="$build/bin/hv-sandbox"
for program in "$hv" "$sandbox"; do
  if [ ! -x "$program" ]; then
    echo "startup: $program is not built (cmake --build $build --target hv hv-sandbox)" >&2
    exit 1
  fi
done
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
printf 'wait 3.5\nquit\n' > "$home/script"

python3 - "$hv" "$sandbox" "$home" <<'PY'
import os, subprocess, sys, time
hv, sandbox_program, home = sys.argv[1], sys.argv[2], sys.argv[3]
app_home, script = os.path.join(home, "app"), os.path.join(home, "script")

def run(args, command=None):
    """CPU seconds and peak RSS (MB) of one hv run, from its own rusage."""
    p = subprocess.Popen(command or [hv, "--home", app_home, "--script", script] + args,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("startup: hv exited with %d" % os.waitstatus_to_exitcode(status))
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0

def median(values):
    return sorted(values)[len(values) // 2]

# A first run against the built-in sandbox makes the home and its session.
run([])
server = subprocess.Popen([sandbox_program, "--port", "0", "--sessions", os.path.join(app_home, "sandbox-sessions.json")],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
try:
    line = server.stdout.readline()
    if "listening on " not in line:
        sys.exit("startup: hv-sandbox did not start")
    origin = line.split("listening on ", 1)[1].split()[0]
    alone = [run(["--server", origin]) for _ in range(5)]
finally:
    server.terminate()
    server.wait()
inside = [run([]) for _ in range(3)]
# Loading the program and its libraries alone: hv stopping at its usage line.
loading = [run([], [hv, "--help"]) for _ in range(5)]

# The quit alone: the same flow, the quit typed once the home page has stood a moment.
quits = []
for _ in range(3):
    p = subprocess.Popen([hv, "--home", app_home, "--script", "-"],
                         stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    p.stdin.write(b"wait 3.5\n")
    p.stdin.flush()
    time.sleep(5)
    started = time.monotonic()
    p.stdin.write(b"quit\n")
    p.stdin.close()
    p.wait()
    quits.append(time.monotonic() - started)

cpu_ms = median([cpu for cpu, _ in alone]) * 1000
peak_mb = max(rss for _, rss in alone)
inside_ms = median([cpu for cpu, _ in inside]) * 1000
quit_s = median(quits)
mem_ok, cpu_ok, quit_ok = peak_mb < 60, cpu_ms <= 80, quit_s <= 0.5
print("startup: peak RSS %.1f MB (target < 60 MB: %s)" % (peak_mb, "met" if mem_ok else "NOT met"))
print("startup: CPU time %.1f ms, median of %d runs (target <= 80 ms: %s)"
      % (cpu_ms, len(alone), "met" if cpu_ok else "NOT met"))
print("startup: of which loading the program and its libraries (hv --help) %.1f ms"
      % (median([cpu for cpu, _ in loading]) * 1000))
print("startup: with the sandbox inside hv, %.1f ms CPU, median of %d runs" % (inside_ms, len(inside)))
print("startup: quit %.2f s after the home page, median of %d runs (target <= 0.5 s: %s)"
      % (quit_s, len(quits), "met" if quit_ok else "NOT met"))
sys.exit(0 if mem_ok and cpu_ok and quit_ok else 1)
PY
