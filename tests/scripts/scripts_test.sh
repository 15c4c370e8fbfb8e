#!/usr/bin/env bash
# The commands of scripts/, run in a copy of that folder beside stand-ins for the tools that they call and the programs
# that they build, which write down how they were called:
#
#     tests/scripts/scripts_test.sh <source folder> <test>
#
# A test ends with exit code 0 when it passes, 77 when it cannot be run here, and 1 with what went wrong otherwise.
set -euo pipefail
source_dir=$(realpath "$1")
test_name=$2

scratch=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$scratch"' EXIT
repo=$scratch/repo
calls=$scratch/calls
real_ctest=$(command -v ctest)
failures=0

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# A program that writes its name and arguments down, then runs the given lines.
stand_in() {
    local path=$1 name=${1##*/}
    mkdir -p "$(dirname "$path")"
    printf '#!/usr/bin/env bash\necho "%s $*" >>"%s"\n%s\n' "$name" "$calls" "${2:-}" >"$path"
    chmod +x "$path"
}

make_repository() {
    local name
    mkdir -p "$repo"/{fuzz,src,tests,bench,tools}
    cp -r "$source_dir/scripts" "$repo/"
    for name in "$source_dir"/fuzz/fuzz_*.cpp; do touch "$repo/fuzz/${name##*/}"; done
    touch "$repo/src/one.cpp"

    for name in cmake ninja clang-format apt-get sudo Xvfb xdotool; do stand_in "$scratch/bin/$name"; done
    # Its help tells the options that it takes.
    stand_in "$scratch/bin/ctest"
    sed -i "2i [ \"\$*\" != --help ] || exec $real_ctest --help" "$scratch/bin/ctest"
    # Every package is there.
    printf '#!/bin/sh\necho installed\n' >"$scratch/bin/dpkg-query"
    chmod +x "$scratch/bin/dpkg-query"

    mkdir -p "$repo/build/default" "$repo/build/fuzz"
    touch "$repo/build/default/build.ninja" "$repo/build/fuzz/build.ninja"
    echo "QB_INSTALL_DIR:PATH=$scratch/installation" >"$repo/build/default/CMakeCache.txt"
    stand_in "$scratch/installation/quarkblitz"
    stand_in "$repo/build/default/bench/bench_core"
    stand_in "$repo/build/default/bench/long_run"
    for name in "$repo"/fuzz/fuzz_*.cpp; do
        name=${name##*/}
        stand_in "$repo/build/fuzz/fuzz/${name%.cpp}" \
            '[ -n "${QB_SEED_FOLDER:-}" ] || printf "#2 INITED\nstat::number_of_executed_units: 5\n"'
    done
}

# Runs the command line from the scratch folder, outside CI and with no preset or number of jobs chosen, and keeps its
# exit code, output and errors: the environment of the suite, `JOBS=4 .ci/run` say, is not the command line's.
run() {
    : >"$calls"
    set +e
    (cd "$scratch" &&
        eval "env -u CI -u PRESET -u JOBS PATH=\"$scratch/bin:\$PATH\" $1" >"$scratch/out" 2>"$scratch/err")
    code=$?
    set -e
}

# The calls in their order, or in any with "unordered".
expect() {
    local command=$1 expected_code=$2 expected_calls=$3 order=${4:-}
    run "$command"
    [ "$code" = "$expected_code" ] ||
        fail "$command: exit code $code, not $expected_code; it said $(cat "$scratch/err")"
    [ -z "$order" ] || {
        sort -o "$calls" "$calls"
        expected_calls=$(sort <<<"$expected_calls")
    }
    [ "$(cat "$calls")" = "$expected_calls" ] ||
        fail "$command: called"$'\n'"$(cat "$calls")"$'\n'"instead of"$'\n'"$expected_calls"
}

# Asked how it is used, a command says so and does nothing else; given what it does not take, it says what and how it
# is used, with exit code 2, and does nothing either.
EveryCommandSaysHowItIsUsedAndRefusesWhatItDoesNotTake() {
    local path name word command
    for path in "$repo"/scripts/*; do
        [ -x "$path" ] || continue
        name=${path##*/}
        for word in -h --help -help; do
            # The game's own -help, which the game answers.
            [ "$name $word" != "play -help" ] || continue
            command="repo/scripts/$name $word"
            expect "$command" 0 ""
            grep -q "scripts/$name" "$scratch/out" || fail "$command: no usage in $(cat "$scratch/out")"
            [ ! -s "$scratch/err" ] || fail "$command: said $(cat "$scratch/err")"
        done
    done

    # An option that needs a value and has none, and a number of jobs that is none, are refused as well.
    local refused=(
        "build --no-such-option" "build -v quarkblitz" "build -j" "build -j0" "build -j four quarkblitz"
        "build -j4x"
        "bench --no-such-option" "bench -benchmark_filter=Ghost" "bench --benchmark_filter=Ghost tests"
        "bench --benchmark_filter" "bench --benchmark_filter=" "bench --benchmark_repetitions --benchmark_list_tests"
        "bench --v" "bench --benchmark_list_tests="
        "test --no-such-option" "test -R Name --rerun-failures" "test -R" "test -j2 -E" "test --tests-regex"
        "test -j" "test -j 0" "test --parallel" "test --parallel=many"
        "fuzz --no-such-option" "fuzz -60" "fuzz 0" "fuzz 60s" "fuzz 60 level no_such_reader"
        "format --no-such-option" "format --check src"
        "soak --no-such-option" "soak 0" "soak 10 20" "soak ten"
        "server_load --no-such-option" "server_load -x ./exe" "server_load -r" "server_load"
        "server_load ./no_such_executable" "server_load -r -w ./exe" "server_load -a '' ./exe"
        "start_time --no-such-option" "start_time -n" "start_time" "start_time -n -a ./exe"
        "mix_levels --no-such-option" "mix_levels -t 5" "mix_levels -t -a ./exe"
    )
    touch "$scratch/exe"
    chmod +x "$scratch/exe"
    for command in "${refused[@]/#/repo/scripts/}" "JOBS=0 repo/scripts/build" "JOBS= repo/scripts/test" \
        "JOBS=2x repo/scripts/format"; do
        name=${command#*repo/scripts/}
        name=${name%% *}
        expect "$command" 2 ""
        grep -q "scripts/$name" "$scratch/err" || fail "$command: no usage in $(cat "$scratch/err")"
        [ ! -s "$scratch/out" ] || fail "$command: printed $(cat "$scratch/out")"
    done
    run "repo/scripts/test -R"
    grep -q "option -R needs a value" "$scratch/err" || fail "test -R: said $(cat "$scratch/err")"
    run "repo/scripts/bench --benchmark_filter"
    grep -q "option --benchmark_filter needs a value" "$scratch/err" || fail "bench --benchmark_filter: said $(cat "$scratch/err")"
}

# What README.md and docs/ show still builds and starts what it did.
DocumentedUsesStillDoTheirWork() {
    local n
    n=$(nproc)
    expect "repo/scripts/build" 0 "ninja -C build/default quarkblitz"
    expect "repo/scripts/build benchmarks soak" 0 "ninja -C build/default benchmarks soak"
    expect "repo/scripts/build -j4" 0 "ninja -C build/default -j 4 quarkblitz"
    expect "JOBS=2 repo/scripts/build -j 3 benchmarks" 0 "ninja -C build/default -j 3 benchmarks"
    expect "JOBS=2 repo/scripts/build benchmarks" 0 "ninja -C build/default -j 2 benchmarks"
    expect "repo/scripts/test" 0 "ninja -C build/default
ctest --test-dir build/default --parallel $n --output-on-failure --no-tests=error"
    expect "repo/scripts/test -R Name -j3" 0 "ninja -C build/default -j 3
ctest --test-dir build/default --parallel 3 --output-on-failure --no-tests=error -R Name"
    expect "repo/scripts/test --parallel 5 -E Slow" 0 "ninja -C build/default -j 5
ctest --test-dir build/default --parallel 5 --output-on-failure --no-tests=error -E Slow"
    expect "JOBS=4 repo/scripts/test --parallel=2" 0 "ninja -C build/default -j 2
ctest --test-dir build/default --parallel 2 --output-on-failure --no-tests=error"
    expect "PRESET=asan repo/scripts/test" 0 "cmake --preset asan -DQB_WERROR=OFF
ninja -C build/asan
ctest --test-dir build/asan --parallel $n --output-on-failure --no-tests=error"
    expect "repo/scripts/play -dedicated -hostname 'My server'" 0 "ninja -C build/default quarkblitz
quarkblitz -dedicated -hostname My server"
    expect "repo/scripts/play -help" 0 "ninja -C build/default quarkblitz
quarkblitz -help"
    expect "repo/scripts/format --check" 0 "clang-format --dry-run --Werror src/one.cpp"
    expect "repo/scripts/format" 0 "clang-format -i src/one.cpp"
    expect "repo/scripts/bench --benchmark_filter=Ghost" 0 "ninja -C build/default benchmarks
bench_core --benchmark_filter=Ghost"
    expect "repo/scripts/bench --benchmark_list_tests --benchmark_filter=Ghost" 0 "ninja -C build/default benchmarks
bench_core --benchmark_list_tests --benchmark_filter=Ghost"
    expect "repo/scripts/soak 5" 0 "ninja -C build/default soak
long_run 5"
    expect "repo/scripts/soak" 0 "ninja -C build/default soak
long_run "
    expect "repo/scripts/bench --servers --help" 0 ""
    grep -q "scripts/server_load" "$scratch/out" || fail "bench --servers --help: $(cat "$scratch/out")"

    expect "repo/scripts/fuzz 60 level ini" 0 "ninja -C build/fuzz fuzz_level fuzz_ini
fuzz_level 
fuzz_level corpus -max_total_time=60 -timeout=25 -detect_leaks=0 -close_fd_mask=1 -print_final_stats=1
fuzz_ini 
fuzz_ini corpus -max_total_time=60 -timeout=25 -detect_leaks=0 -close_fd_mask=1 -print_final_stats=1" unordered
    grep -qx "level: 5 runs, clean" "$scratch/out" || fail "fuzz 60 level ini: $(cat "$scratch/out")"
}

# A real fuzzer whose corpus takes far longer to replay than the run's seconds is stopped at them; one whose corpus
# is soon replayed fuzzes until its own time ends.
FuzzingKeepsToItsSeconds() {
    local compiler fuzzer=$repo/build/fuzz/fuzz/fuzz_slow corpus=$repo/build/fuzz/runs/slow/corpus start elapsed i
    # Inputs that begin with "slow" take it 0.2 s.
    printf '%s\n' '#include <cstdlib>' '#include <cstring>' '#include <unistd.h>' \
        'extern "C" int LLVMFuzzerInitialize(int*, char***) { if (getenv("QB_SEED_FOLDER")) _Exit(0); return 0; }' \
        'extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size)' \
        '{ if (size >= 4 && !memcmp(data, "slow", 4)) usleep(200000); return 0; }' >"$scratch/slow.cpp"
    for compiler in clang++-19 clang++ ''; do
        [ -n "$compiler" ] || {
            echo "Skipped: no clang here that links libFuzzer"
            exit 77
        }
        ! "$compiler" -fsanitize=fuzzer -o "$fuzzer" "$scratch/slow.cpp" 2>/dev/null || break
    done
    touch "$repo/fuzz/fuzz_slow.cpp"

    mkdir -p "$corpus"
    for i in $(seq 60); do echo "slow input $i" >"$corpus/$i"; done
    start=$(date +%s%N)
    expect "repo/scripts/fuzz 2 slow" 0 "ninja -C build/fuzz fuzz_slow"
    elapsed=$((($(date +%s%N) - start) / 1000000))
    # The corpus alone takes 12 s.
    [ "$elapsed" -lt 8000 ] || fail "the run of 2 s took $elapsed ms"
    grep -q "slow: [0-9]* runs, clean, but its time ended before it had replayed its corpus of 60 inputs" \
        "$scratch/out" || fail "it said $(cat "$scratch/out")"

    rm "$corpus"/*
    echo "slow" >"$corpus/1"
    start=$(date +%s%N)
    expect "repo/scripts/fuzz 2 slow" 0 "ninja -C build/fuzz fuzz_slow"
    elapsed=$((($(date +%s%N) - start) / 1000000))
    [ "$elapsed" -ge 2000 ] && [ "$elapsed" -lt 8000 ] || fail "the run of 2 s took $elapsed ms"
    grep -qE "^slow: [0-9]{3,} runs, clean$" "$scratch/out" || fail "it said $(cat "$scratch/out")"
}

make_repository
"$test_name"
[ $failures -eq 0 ] || exit 1
echo "Passed"
