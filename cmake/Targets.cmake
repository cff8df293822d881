# How the project's own code is compiled.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT MSVC)
    # With the source tree as its base, the cache serves every checkout.
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CMAKE_COMMAND}" -E env
        "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 "${CCACHE_PROGRAM}")
endif()

if(MSVC)
    add_compile_options(/utf-8 /bigobj /permissive-)
else()
    # The signal path asks for more where it gains from it.
    set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
    if(NOT WIN32)
        add_compile_options(-ffunction-sections -fdata-sections)
        add_link_options(LINKER:--gc-sections LINKER:--as-needed)
    endif()
endif()

include(Sanitizers)

# Makes <target> one of ours: includes start at the repository's root, and warnings are errors.
function(halvern_own_code target)
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_compile_options(${target} PRIVATE ${HALVERN_OWN_SANITIZE_OPTIONS})
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /WX)
    else()
        target_compile_options(${target} PRIVATE
            -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Woverloaded-virtual -Werror)
        if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
            # Clang blames the caller for what libstdc++ 12 deprecates inside std::stable_sort; g++ still reports
            # every deprecation that is ours.
            target_compile_options(${target} PRIVATE -Wno-deprecated-declarations)
        endif()
    endif()
endfunction()

# halvern_library(<name> SOURCES <file>... [USES <target>...])
function(halvern_library name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;USES")
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC ${ARG_USES})
    halvern_own_code(${name})
endfunction()

# halvern_program(<name> SOURCES <file>... [USES <target>...]); all of them land in <build>/bin.
function(halvern_program name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;USES")
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_USES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
    halvern_own_code(${name})
endfunction()
