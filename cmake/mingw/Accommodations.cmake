# What Debian's JUCE 7 and libraries need to build for Windows. Included once JUCE has been found.

# Header-only libraries sit among Linux's own headers, which this compiler must not see: link them in elsewhere.
set(portable_headers "${PROJECT_BINARY_DIR}/portable-headers")
file(MAKE_DIRECTORY "${portable_headers}")
foreach(library stb xsimd)
    file(CREATE_LINK "/usr/include/${library}" "${portable_headers}/${library}" SYMBOLIC)
endforeach()
include_directories(SYSTEM "${portable_headers}")

# Debian's JUCE wants the system's libpng and libjpeg, and Debian has neither for Windows. A copy of the module's one
# source file in the build tree finds the two loaders of this folder beside it, in place of its own.
set(graphics "${PROJECT_BINARY_DIR}/juce_graphics")
configure_file("${JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp" "${graphics}/juce_graphics.cpp" COPYONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/PngOverStb.inl" "${graphics}/image_formats/juce_PNGLoader.cpp" COPYONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/NoJpeg.inl" "${graphics}/image_formats/juce_JPEGLoader.cpp" COPYONLY)
set_target_properties(juce_graphics PROPERTIES INTERFACE_SOURCES "${graphics}/juce_graphics.cpp")
set_source_files_properties("${graphics}/juce_graphics.cpp" PROPERTIES
    INCLUDE_DIRECTORIES "${JUCE_MODULES_DIR}/juce_graphics")

# Debian ships GoogleTest's sources, but a library for Linux only.
if(HALVERN_BUILD_TESTS)
    set(INSTALL_GTEST OFF)
    add_subdirectory(/usr/src/googletest "${PROJECT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
endif()
