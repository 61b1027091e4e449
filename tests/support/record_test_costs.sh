#!/bin/bash
# Keeps with the sources what each test of the programs run in shares took in the last
# `make test` (BUILD/test-costs/, written by the test programs), so that a clean clone
# cuts its shares by measured cost too (tests/costs/<program>.txt, read by
# run_test_program.sh). A test that ran more than once keeps its last time.
# Usage: tests/support/record_test_costs.sh [BUILD [PROGRAM...]]  (build-test, tests_app tests_sandbox)
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build-test}
shift || true
[ $# -gt 0 ] || set -- tests_app tests_sandbox
for program in "$@"; do
    measured=$build/test-costs/$program.txt
    [ -s "$measured" ] || { echo "no costs of $program in $measured: run make test first" >&2; exit 1; }
    awk 'NF == 2 { cost[$1] = $2 } END { for (t in cost) print t, cost[t] }' "$measured" |
        LC_ALL=C sort > "tests/costs/$program.txt"
    echo "tests/costs/$program.txt: $(wc -l < "tests/costs/$program.txt") tests"
done
