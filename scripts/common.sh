# Shared by the scripts of this folder. PRESET chooses the CMake preset: default, dev, asan or tsan. JOBS=N keeps
# what a script runs side by side (the build's jobs, and the tests' or the formatter's) to N; every core by default.
# A script that needs more than scripts/packages.txt lists it in `extra_packages` first.
#
# A script's opening comment is its usage: `-h`, `--help` and `-help` print it and do nothing else, and an argument
# that the script does not take is refused with the reason and the usage, with exit code 2. Paths that the caller
# gives are read from where the script was started, in `invoked_from`: the scripts work from the repository's root.

set -euo pipefail
script=$(realpath "${BASH_SOURCE[1]:-$0}")
invoked_from=$PWD
cd "$(dirname "${BASH_SOURCE[0]}")/.."

preset=${PRESET:-default}
build_dir=build/$preset

usage() {
    sed -n '2,${/^#/!q; s/^# \{0,1\}//p}' "$script"
}

# Ends the script with its usage when any argument asks for it; -help too, in the form that the game and CTest take.
take_help() {
    local argument
    for argument in "$@"; do
        if [[ $argument == -h || $argument == --help || $argument == -help ]]; then
            usage
            exit 0
        fi
    done
}

refuse() {
    {
        echo "${script##*/}: $1"
        echo
        usage
    } >&2
    exit 2
}

# The number of jobs, from JOBS or a script's -j: empty for every core.
job_count=
take_job_count() {
    [[ $1 =~ ^[1-9][0-9]*$ ]] || refuse "the jobs are a whole number from 1, not \"$1\""
    job_count=$1
}
[ -z "${JOBS+set}" ] || take_job_count "$JOBS"

# Sets `arguments` to the arguments but -j N or -jN, which set the number of jobs; and but --<long> N or
# --<long>=N when a long name is given, as in `take_jobs_option parallel "$@"`, or "" for none.
take_jobs_option() {
    local long=${1:+--$1}
    shift
    arguments=()
    while [ $# -gt 0 ]; do
        if [[ $1 == -j || ($1 == "$long" && -n $long) ]]; then
            [ $# -ge 2 ] || refuse "option $1 needs a number of jobs"
            take_job_count "$2"
            shift
        elif [[ $1 == -j* ]]; then
            take_job_count "${1#-j}"
        elif [[ -n $long && $1 == "$long"=* ]]; then
            take_job_count "${1#*=}"
        else
            arguments+=("$1")
        fi
        shift
    done
}

# For the scripts that take no options: any argument that looks like one is refused.
refuse_options() {
    local argument
    for argument in "$@"; do
        [[ $argument != -* ]] || refuse "unknown option $argument"
    done
}

# The scripts' own getopts loops end here on an option that they do not take. An option's value is never one that
# begins with a dash: that is the next option, and the value was left out.
refuse_missing_value() {
    [[ -n $2 && $2 != -* ]] || refuse "option -$1 needs a value"
}
refuse_getopts() {
    local option=$1 value=$2
    [ "$option" != : ] || refuse "option -$value needs a value"
    [ "$value" != - ] || refuse "there are no long options: each is a dash and one letter"
    refuse "unknown option -$value"
}

# Sets `executables` to the absolute paths of the executables given, which the scripts that compare builds take.
take_executables() {
    local executable
    refuse_options "$@"
    [ $# -ge 1 ] || refuse "no executable given"
    executables=()
    for executable in "$@"; do
        executable=$(cd "$invoked_from" && realpath -m -- "$executable")
        [[ -f $executable && -x $executable ]] || refuse "$executable is not an executable"
        executables+=("$executable")
    done
}

install_packages() {
    local packages package missing=() as_root=()
    mapfile -t packages < <(grep -vE '^(#|$)' scripts/packages.txt)
    packages+=("${extra_packages[@]}")

    if ! command -v apt-get >/dev/null; then
        echo "There is no apt here. Make sure that your system has its own form of these Debian packages:"
        echo "  ${packages[*]}"
        return
    fi

    for package in "${packages[@]}"; do
        dpkg-query -W -f '${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    echo "Installing: ${missing[*]}"
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Builds the given targets, or everything. Warnings are errors in CI only.
build() {
    install_packages
    [ -f "$build_dir/build.ninja" ] || cmake --preset "$preset" -DQB_WERROR="${CI:-OFF}"
    ninja -C "$build_dir" ${job_count:+-j "$job_count"} "$@"
}
