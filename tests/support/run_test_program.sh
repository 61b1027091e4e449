#!/bin/bash
# Runs one test program as ctest's test for it (the sanitizer build runs each program
# once, in one process). A crash or a sanitizer report ends the process inside a test,
# which would hide every later test's result; so the test it died in is named, and the
# tests that had not run yet are run in a new process, until one ends on its own.
# Usage: run_test_program.sh PROGRAM [GTEST_ARGS...]
set -u
program=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: > "$work/done"     # every test started so far, one a line
# The share's tests: `tests` is the list to cut, `costs` names files of "Suite.Name
# milliseconds" lines (later files win). The costliest tests are dealt first, each to the
# share that holds the least cost so far, so that no share holds the two slowest tests
# and the shares end near one another; a test no file names costs what a named one does
# on average. Every share's process cuts the same list the same way.
cut_share() {
    local tests=$1 costs=$2
    local -a files=()
    local file
    IFS=: read -ra names <<< "$costs"
    for file in "${names[@]}"; do [ -n "$file" ] && [ -s "$file" ] && files+=("$file"); done
    awk '
        FNR == 1 { file++ }
        file <= last && NF == 2 { cost[$1] = $2; next }
        file > last { n++; name[n] = $0 }
        END {
            for (t in cost) { known++; total += cost[t] }
            mean = known ? total / known : 1
            for (i = 1; i <= n; i++) print ((name[i] in cost) ? cost[name[i]] : mean), i, name[i]
        }' last="${#files[@]}" "${files[@]}" "$tests" |
        sort -k1,1gr -k2,2n |
        awk -v index_="$index" -v count="$count" '
            { best = 1
              for (s = 2; s <= count; s++) if (load[s] < load[best]) best = s
              load[best] += $1
              if (best == index_) print $2, $3 }' |
        sort -k1,1n | cut -d" " -f2-
}
list_tests() {
    # "Suite." (maybe "  # TypeParam = ...") heads its tests' lines, "  Name  # GetParam() = ...".
    "$program" --gtest_list_tests | awk '
        /^[A-Za-z_][A-Za-z0-9_\/]*\.( .*)?$/ { suite = $1; next }
        /^  [^ ]/ && suite != "" { print suite $1 }'
}
[ -z "${HV_TEST_SHARD:-}${HV_ONLY_CLOCK_READERS:-}" ] || list_tests > "$work/all"
# HV_ONLY_CLOCK_READERS=FILE runs only the tests FILE names (the tests that read the
# machine's calendar time or zone when HV_CLOCK_READERS=FILE last ran the program, or
# its zone when HV_ZONE_READERS=FILE did, at an instant that differs from the others only
# in the machine's zone): the others cannot tell it apart. A list older than the program may miss
# a test that reads the clock now, so it is not used then. The shares are cut from what
# is left.
readers=${HV_ONLY_CLOCK_READERS:-}
if [ -n "$readers" ] && [ -f "$readers" ] && [ "$readers" -nt "$program" ]; then
    grep -xF -f "$readers" "$work/all" > "$work/readers" || true
    echo "*** $(basename "$program"): $(wc -l < "$work/readers") of $(wc -l < "$work/all") tests are named in $(basename "$readers"); only they run"
    mv "$work/readers" "$work/all"
elif [ -n "$readers" ]; then
    echo "*** $(basename "$program"): no list of the tests that read the clock newer than the program ($readers); every test runs"
fi
# HV_TEST_SHARD=I/N runs only the I-th of N shares of those tests, cut by the costs that
# HV_SHARE_COSTS names (FILE:FILE...), so that ctest can run the shares side by side.
if [ -n "${HV_TEST_SHARD:-}" ]; then
    index=${HV_TEST_SHARD%/*}
    count=${HV_TEST_SHARD#*/}
    cut_share "$work/all" "${HV_SHARE_COSTS:-}" > "$work/share"
    if [ ! -s "$work/share" ]; then
        echo "*** $(basename "$program"): share $HV_TEST_SHARD holds no test"
        exit 0
    fi
elif [ -n "$readers" ]; then
    [ -s "$work/all" ] || exit 0
    mv "$work/all" "$work/share"
fi
crashed=()
status=0
round=1
while :; do
    args=("$@")
    if [ -s "$work/share" ]; then
        # The share less the tests already started.
        left=$(grep -vxF -f "$work/done" "$work/share" | paste -sd:)
        [ -n "$left" ] || break
        printf -- '--gtest_filter=%s\n' "$left" > "$work/flags"
        args+=("--gtest_flagfile=$work/flags")
    elif [ -s "$work/done" ]; then
        # A flag file has no length limit, unlike one argument on the command line.
        printf -- '--gtest_filter=-%s\n' "$(paste -sd: "$work/done")" > "$work/flags"
        args+=("--gtest_flagfile=$work/flags")
    fi
    "$program" "${args[@]}" 2>&1 | tee "$work/log"
    rc=${PIPESTATUS[0]}
    [ "$rc" -eq 0 ] || status=$rc
    # A test's last line: "[       OK ] Suite.Name (5 ms)", "[  FAILED  ] Suite/P.Name/0, where ... (5 ms)".
    sed -n 's/^\[  FAILED  \] \([^ ,]*\).* ([0-9]* ms)$/\1/p' "$work/log" >> "$work/failed"
    sed -n 's/^\[ RUN      \] \([^ ]*\)$/\1/p' "$work/log" > "$work/started"
    sed -n 's/^\[ *\(OK\|FAILED\|SKIPPED\) *\] \([^ ,]*\).* ([0-9]* ms)$/\2/p' "$work/log" > "$work/ended"
    last=$(grep -vxF -f "$work/ended" "$work/started" | tail -n 1)
    cat "$work/started" >> "$work/done"
    # Ended inside a test: run what is left; otherwise every test has had its run.
    [ "$rc" -ne 0 ] && [ -n "$last" ] || break
    crashed+=("$last")
    round=$((round + 1))
    echo
    echo "*** $(basename "$program") ended (status $rc) inside $last; running the tests that had not run (run $round)"
    echo
done
if [ ${#crashed[@]} -gt 0 ] || [ -s "$work/failed" ]; then
    echo
    echo "*** $(basename "$program"): in all runs"
    for t in "${crashed[@]}"; do echo "*** CRASHED $t"; done
    sort -u "$work/failed" | sed 's/^/*** FAILED  /'
fi
[ ${#crashed[@]} -eq 0 ] || [ "$status" -ne 0 ] || status=1
exit "$status"
