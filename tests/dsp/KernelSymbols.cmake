# Fails when the AVX2 kernels define a symbol outside their own namespace. The linker keeps one copy of an inline
# function that several objects define, and an AVX2 copy of a shared one would crash every processor without AVX2.
#
# cmake -D NM=<nm> -D OBJECTS=<object files> -P KernelSymbols.cmake

execute_process(COMMAND "${NM}" --defined-only -C ${OBJECTS} OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${NM} could not read ${OBJECTS}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(checked 0)
foreach(line IN LISTS lines)
    # Local symbols (lower-case types) cannot be shared; neither can the exception personality's reference.
    if(NOT line MATCHES "^[0-9a-f]+ ([A-Z]) (.*)$")
        continue()
    endif()
    set(symbol "${CMAKE_MATCH_2}")
    math(EXPR checked "${checked} + 1")
    # AddressSanitizer marks each global with an indicator of its own name, which is as unshared as the global.
    if(NOT symbol MATCHES "^(void |bool |[A-Za-z]+Events )?avx2Set::" AND NOT symbol MATCHES "^DW\\.ref\\.__gxx_personality_v0$"
       AND NOT symbol MATCHES "^__odr_asan\\._ZN7avx2Set")
        message(FATAL_ERROR "The AVX2 kernels export a symbol that other objects may share: ${symbol}")
    endif()
endforeach()

if(checked EQUAL 0)
    message(FATAL_ERROR "No symbols found in ${OBJECTS}")
endif()
message(STATUS "${checked} symbols, all of the AVX2 kernels' own")
