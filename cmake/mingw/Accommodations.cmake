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

# The version resource that Windows shows in a file's properties, and that installers and hosts read. JUCE 7 gives
# one only to applications, so the VST3 gets it here once plugin/ has defined it. A custom command would only serve
# targets of its own folder; a custom target serves them all.
enable_language(RC)
function(halvern_add_version_resource)
    if(NOT TARGET Halvern_VST3)
        return()
    endif()
    get_target_property(library_code Halvern JUCE_GENERATED_SOURCES_DIRECTORY)
    set(rc_file "${library_code}/resources.rc")
    add_custom_target(Halvern_version_resource
        COMMAND juce::juceaide rcfile "$<TARGET_PROPERTY:Halvern,JUCE_INFO_FILE>" "${rc_file}"
        BYPRODUCTS "${rc_file}"
        VERBATIM)
    target_sources(Halvern_VST3 PRIVATE "${rc_file}")
    add_dependencies(Halvern_VST3 Halvern_version_resource)
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL halvern_add_version_resource)
