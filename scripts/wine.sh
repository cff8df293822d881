# Sourced after common.sh: a private Wine for the cross-built programs.

WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest)
WINE_PACKAGES=(wine wine64)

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
