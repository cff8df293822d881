# The checkers, for the framework's code and ours alike: HALVERN_SANITIZE names them, as -fsanitize= does.
#   address,undefined   g++ or clang; the whole test suite
#   thread              g++ or clang; the stress tests
#   realtime            clang 20 or later; a [[clang::nonblocking]] function reports every allocation, lock or
#                       system call made below it
#   fuzzer              clang; with address and undefined, the fuzz targets link libFuzzer's driver

set(HALVERN_SANITIZE "" CACHE STRING "Checkers to build with, as for -fsanitize=")

if(HALVERN_SANITIZE STREQUAL "")
    return()
endif()

if(MSVC OR WIN32)
    message(FATAL_ERROR "HALVERN_SANITIZE is for Linux builds")
endif()

set(sanitize "${HALVERN_SANITIZE}")
if(sanitize MATCHES "fuzzer")
    # Everything gets coverage for the fuzzer to steer by; only the fuzz targets get its main().
    string(REPLACE "fuzzer" "fuzzer-no-link" sanitize "${sanitize}")
endif()

# A checker wants frames to walk and no tail calls that hide them, and debug information to name them.
add_compile_options(-fsanitize=${sanitize} -fno-omit-frame-pointer -fno-optimize-sibling-calls -g)
add_link_options(-fsanitize=${sanitize})

if(sanitize MATCHES "undefined")
    # A finding fails the test instead of scrolling past.
    add_compile_options(-fno-sanitize-recover=undefined)
endif()

