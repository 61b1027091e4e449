#!/bin/sh
# Records the requests the hv walk-throughs send to their in-process sandbox and keeps a
# few of each route in walkthrough-requests.jsonl, for the write sweep (WriteSweepTest) to
# replay. Run from the source tree after building tests_shell in BUILD (build-test by default):
#     tests/sandbox/data/record-walkthrough-requests.sh [BUILD]
set -eu
build=${1:-build-test}
here=$(cd "$(dirname "$0")" && pwd)
taken=$(mktemp -d)
trap 'rm -rf "$taken"' EXIT
(cd "$build" && HV_RECORD_REQUESTS="$taken" ctest -R HvScript -j "${TEST_JOBS:-4}" --output-on-failure) || true
python3 - "$taken" "$here/walkthrough-requests.jsonl" <<'PY'
import json, os, sys
taken, out = sys.argv[1], sys.argv[2]
kept, seen, per_route = [], set(), {}
for name in sorted(os.listdir(taken)):
    for line in open(os.path.join(taken, name), encoding="utf-8"):
        line = line.rstrip("\n")
        # Each line starts with the log's time of day.
        request = json.loads(line[line.index("{"):])
        key = (request["path"], request["userNo"], json.dumps(request["body"], sort_keys=True),
               json.dumps(request["form"], sort_keys=True))
        if key in seen:
            continue
        seen.add(key)
        # A few of each route: writes for the sweep, reads for what the screens show.
        route = (request["path"], request["userNo"])
        if per_route.get(route, 0) >= (3 if request["write"] else 2):
            continue
        per_route[route] = per_route.get(route, 0) + 1
        kept.append(request)
with open(out, "w", encoding="utf-8") as f:
    for request in kept:
        f.write(json.dumps(request, ensure_ascii=False, sort_keys=True) + "\n")
print(f"{len(kept)} requests kept in {out}")
PY
