# The checkers: HALVERN_SANITIZE names them, as -fsanitize= does.
#   address,undefined   g++ or clang; the whole test suite
#   thread              g++ or clang; the stress tests
#   realtime            clang 20 or later; a [[clang::nonblocking]] function reports every allocation, lock or
#                       system call made below it
#   fuzzer              clang; with address and undefined, the fuzz targets link libFuzzer's driver
# The framework's code gets every checker but UndefinedBehaviorSanitizer, which would take minutes more to compile it
# and report only the framework's own habits; ours gets them all.

set(HALVERN_SANITIZE "" CACHE STRING "Checkers to build with, as for -fsanitize=")
set(HALVERN_OWN_SANITIZE_OPTIONS "")

if(HALVERN_SANITIZE STREQUAL "")
    return()
endif()

if(WIN32)
    message(FATAL_ERROR "HALVERN_SANITIZE is for Linux builds")
endif()

set(sanitize "${HALVERN_SANITIZE}")
if(sanitize MATCHES "fuzzer")
    # Everything gets coverage for the fuzzer to steer by; only the fuzz targets get its main().
    string(REPLACE "fuzzer" "fuzzer-no-link" sanitize "${sanitize}")
endif()

string(REPLACE "," ";" everywhere "${sanitize}")
list(REMOVE_ITEM everywhere undefined)
list(JOIN everywhere "," everywhere)

# A checker wants frames to walk, and no tail calls that hide them; line tables name them.
if(everywhere)
    add_compile_options(-fsanitize=${everywhere})
endif()
add_compile_options(-fno-omit-frame-pointer -fno-optimize-sibling-calls -g1)
add_link_options(-fsanitize=${sanitize})

if(sanitize MATCHES "undefined")
    # A finding fails the test instead of scrolling past.
    set(HALVERN_OWN_SANITIZE_OPTIONS -fsanitize=undefined -fno-sanitize-recover=undefined -g)
endif()
