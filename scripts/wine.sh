# Sourced after common.sh: a private Wine for the cross-built programs, and the checks on what they build.

WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest)
WINE_PACKAGES=(wine wine64 python3)

# with_wine <command>...: a prefix links its Documents to $HOME, so both are private. The server stays up meanwhile,
# which makes a program start ten times sooner.
with_wine() (
    export HOME=$ROOT/build/wine WINEPREFIX=$ROOT/build/wine/prefix WINEDEBUG=${WINEDEBUG:--all} LC_ALL=C.UTF-8
    export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d'
    unset XDG_CACHE_HOME XDG_CONFIG_HOME XDG_DATA_HOME

    mkdir -p "$WINEPREFIX"
    wineserver -p >/dev/null 2>&1
    trap 'wineserver -k; wineserver -w' EXIT
    wineboot --init >/dev/null 2>&1
    "$@"
)

# check_module <module>: what a Windows host asks of the file, and that it needs nothing that Windows lacks.
check_module() {
    local module=$1 exports imports symbol dll
    exports=$(x86_64-w64-mingw32-objdump -p "$module")
    for symbol in GetPluginFactory InitDll ExitDll; do
        grep -qE "\] $symbol\$" <<<"$exports" || fail "$module does not export $symbol"
    done

    # Every DLL it imports comes with Windows; the compiler's own would have to ship beside it.
    imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$exports")
    for dll in $imports; do
        [[ ${dll,,} =~ ^(advapi32|comdlg32|dxgi|gdi32|imm32|kernel32|msvcrt|ole32|oleaut32|shell32|shlwapi|user32|version|wininet|winmm|ws2_32|wsock32|d2d1|dwrite|d3d11|dwmapi|uxtheme|comctl32|opengl32|setupapi|shcore)\.dll$ ]] ||
            fail "$module needs $dll, which does not come with Windows"
    done

    strings -el "$module" | grep -qx FileVersion || fail "$module has no version resource"
    echo "$module: exports the VST3 entry points, needs only Windows' own DLLs, has a version resource"
}

# compare_renders <module>: the same sound through the Linux and the Windows build, both in double precision.
compare_renders() {
    local module=$1 folder=$ROOT/build/windows/null settings=(Drive=9 Bias=30 "Tube Mismatch=40" Sag=50 Mix=80)
    mkdir -p "$folder"
    "$ROOT/build/release/bin/halvern_host" "${settings[@]}" --out "$folder/linux.f64" >/dev/null
    with_wine wine "$ROOT/build/windows/bin/halvern_host.exe" "${settings[@]}" \
        --module "$(winepath_of "$module")" --out "$(winepath_of "$folder/windows.f64")" >/dev/null
    python3 "$ROOT/scripts/null.py" "$folder/linux.f64" "$folder/windows.f64" -160
}

# winepath_of <path>: the same file as a Windows program names it; Wine maps / to Z:.
winepath_of() {
    echo "Z:${1//\//\\}"
}

# photograph_window <module> <png>: the editor in the cross-built host, on a private display.
photograph_window() {
    local module=$1 png=$2
    with_display with_wine wine "$ROOT/build/windows/bin/halvern_host.exe" --module "$(winepath_of "$module")" \
        --screenshot "$(winepath_of "$png")" >/dev/null
    [[ -s $png ]] || fail "The window under Wine left no screenshot"
    echo "The window under Wine: $png"
}

# build_what_builds <preset> [target...]: builds all it can of those targets that exist (of everything when none is
# named); build/<preset>/keep-going.log says what did not build.
build_what_builds() {
    local preset=$1 known wanted=() target
    shift
    known=$(cmake --build "$ROOT/build/$preset" --target help 2>/dev/null | sed -n 's/^\([A-Za-z0-9_]*\): .*/\1/p')
    for target in "$@"; do
        grep -qx "$target" <<<"$known" && wanted+=("$target")
    done
    (($# == 0)) || ((${#wanted[@]})) || return 0
    cmake --build "$ROOT/build/$preset" -j "$JOBS" ${wanted[0]:+--target} "${wanted[@]}" -- -k 0 \
        >"$ROOT/build/$preset/keep-going.log" 2>&1 || true
}

# not_built <preset> <label regex>: the test programs with those labels that did not build.
not_built() {
    local program
    for program in $(cd "$ROOT" && ctest --preset "$1" -N 2>/dev/null | sed -n 's/.*Test *#[0-9]*: \(.*\)_NOT_BUILT$/\1/p'); do
        [[ $program =~ $2 ]] && echo -n "$program "
    done
    return 0
}
