# Sourced after common.sh: the checkers that .ci/run adds to the everyday tests.

CHECK_PACKAGES=(clang-format clang-tidy)
REALTIME_PACKAGES=(clang-22 libclang-rt-22-dev llvm-22)
DAW_PACKAGES=(ardour)

# What a stage returns when it could not run here; .ci/run reports it without failing.
skipped=77
# What a stage returns that found something for its owners to mend, but nothing that stops a release.
has_findings=78

# Our sources, not the framework's nor what a build generated.
our_sources() {
    git -C "$ROOT" ls-files '*.cpp' '*.h' | grep -v '^build/'
}

check_format() {
    local files
    mapfile -t files < <(our_sources)
    # Each step says how it went itself: a stage runs where a failing command does not end the function.
    (cd "$ROOT" && clang-format --dry-run -Werror "${files[@]}") || return 1
    echo "${#files[@]} files are formatted as .clang-format says"
}

# clang-tidy, by .clang-tidy, on the rooms that everything else stands on, and on the checks' own tests: plain code,
# quick to check. Findings fail the stage with HALVERN_STRICT=1; otherwise they are listed and the stage is reported
# as having findings.
check_tidy() {
    local files findings
    mapfile -t files < <(cd "$ROOT" && git ls-files 'support/*.cpp' 'platform/*Linux.cpp' 'presets/store/*.cpp' \
        'midimap/*.cpp' 'engine/*.cpp' 'tests/fuzz/*.cpp' 'tests/stress/*.cpp' 'tests/daw/*.cpp')
    [[ -f $ROOT/build/release/compile_commands.json ]] || build release || return 1
    findings=$(cd "$ROOT" && printf '%s\n' "${files[@]}" |
        xargs -P "$JOBS" -n 1 clang-tidy -p build/release --quiet 2>/dev/null | grep -E '(error|warning):' || true)

    if [[ -z $findings ]]; then
        echo "clang-tidy found nothing in ${#files[@]} files"
        return 0
    fi

    echo "$findings"
    echo "clang-tidy: $(wc -l <<<"$findings") findings in ${#files[@]} files"
    [[ ${HALVERN_STRICT:-0} == 1 ]] && return 1
    return $has_findings
}

# RealtimeSanitizer comes with clang 20 and later; Debian 12 may offer clang-22.
install_realtime_checker() {
    local policy
    policy=$(apt-cache policy clang-22 2>/dev/null || true)
    if [[ $policy != *'Candidate: '[0-9]* ]]; then
        echo "clang-22 is not to be had here: the audio thread is not checked by RealtimeSanitizer"
        return $skipped
    fi
    install_packages "${REALTIME_PACKAGES[@]}"
}

# checked_tests <preset> [target...]: builds the preset (those targets only, when named) and runs its tests, on a
# private display for those that open windows.
checked_tests() {
    local preset=$1
    shift
    build "$preset" "$@" || return 1
    run_tests "$preset"
}

# Anything on the audio thread that allocates, locks, waits or calls into the system fails the stage; the framework's
# calls that are safe by design are named, each with its reason, in cmake/sanitizers/rtsan.supp.
realtime_tests() {
    command -v clang++-22 >/dev/null || return $skipped
    build rtsan realtime_tests || return 1
    run_tests rtsan
}
