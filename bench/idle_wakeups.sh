#!/bin/sh
# Wake-ups of an idle hv: the home page stands with nothing typed, and the voluntary
# context switches of every thread of the process (from /proc/PID/task/*/status) are
# counted over 5 s. Measured twice: with the sandbox inside hv, and with the app alone
# against hv-sandbox in its own process. Prints wake-ups per second in all and the
# busiest threads. Target (sandbox inside): <= 20 a second.
# Usage: bench/idle_wakeups.sh BUILD_DIR [SECONDS]
set -eu
build="${1:-build}"
seconds="${2:-5}"
hv="$build/bin/hv"
sandbox="$build/bin/hv-sandbox"
for program in "$hv" "$sandbox"; do
  if [ ! -x "$program" ]; then
    echo "idle_wakeups: $program is not built (cmake --build $build --target hv hv-sandbox)" >&2
    exit 1
  fi
done
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

python3 - "$hv" "$sandbox" "$home" "$seconds" <<'PY'
import glob, os, pty, subprocess, sys, time
hv, sandbox_program, home, seconds = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
app_home = os.path.join(home, "app")
SETTLE = 8.0  # the 3 s launch screen, the home page's requests and pictures

def switches(pid):
    """Voluntary context switches per thread (id -> (name, count)) of a running process."""
    out = {}
    for task in glob.glob("/proc/%d/task/*" % pid):
        try:
            with open(task + "/comm") as f:
                name = f.read().strip()
            with open(task + "/status") as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        out[os.path.basename(task)] = (name, int(line.split()[1]))
        except OSError:
            pass  # a thread that ended meanwhile
    return out

def measure(args):
    # On a terminal of its own hv waits for keys the way a person leaves it; from a pipe
    # it would read a script and sit in the read between lines, its loop not running.
    controller, terminal = pty.openpty()
    p = subprocess.Popen([hv, "--home", app_home] + args,
                         stdin=terminal, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(terminal)
    try:
        time.sleep(SETTLE)
        before = switches(p.pid)
        time.sleep(seconds)
        after = switches(p.pid)
    finally:
        os.write(controller, b"quit\r")
        try:
            p.wait(timeout=10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
        os.close(controller)
    per_thread = []
    for tid, (name, count) in after.items():
        per_thread.append((count - before.get(tid, (name, 0))[1], name, tid))
    per_thread.sort(reverse=True)
    total = sum(n for n, _, _ in per_thread)
    return total / seconds, per_thread

def report(label, result):
    rate, per_thread = result
    print("idle_wakeups: %s: %.1f wake-ups a second over %.0f s" % (label, rate, seconds))
    for n, name, tid in per_thread[:4]:
        if n:
            print("idle_wakeups:     thread %s (%s): %.1f a second" % (tid, name, n / seconds))
    return rate

# A first run makes the home and the session the sandbox hands out.
inside = measure([])
server = subprocess.Popen([sandbox_program, "--port", "0", "--sessions", os.path.join(app_home, "sandbox-sessions.json")],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
try:
    line = server.stdout.readline()
    if "listening on " not in line:
        sys.exit("idle_wakeups: hv-sandbox did not start")
    origin = line.split("listening on ", 1)[1].split()[0]
    alone = measure(["--server", origin])
finally:
    server.terminate()
    server.wait()
report("the app alone (hv-sandbox apart)", alone)
rate = report("hv with its sandbox inside", inside)
ok = rate <= 20
print("idle_wakeups: target <= 20 a second with the sandbox inside: %s" % ("met" if ok else "NOT met"))
sys.exit(0 if ok else 1)
PY
