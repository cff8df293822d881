# halvern_juce: the framework's modules, compiled once. Everything else links this and never a juce:: target, which
# would compile them again. CMAKE_PREFIX_PATH picks the installation.

find_package(JUCE CONFIG REQUIRED)
message(STATUS "JUCE ${JUCE_VERSION}")

if(MINGW)
    include(mingw/Accommodations)
endif()

add_library(halvern_juce STATIC)

# Hosting, audio files and the sound card serve tools/host and the tests; the linker leaves them out of the plug-in.
target_link_libraries(halvern_juce PRIVATE
    juce::juce_audio_devices
    juce::juce_audio_formats
    juce::juce_audio_processors)

target_compile_definitions(halvern_juce PUBLIC
    JUCE_PLUGINHOST_VST3=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_WINDOWS_MEDIA_FORMAT=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_WEB_BROWSER=0)

# Debian's JUCE uses the system's image libraries.
if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_link_libraries(halvern_juce PRIVATE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()

target_compile_definitions(halvern_juce INTERFACE $<TARGET_PROPERTY:halvern_juce,COMPILE_DEFINITIONS>)
target_include_directories(halvern_juce SYSTEM INTERFACE $<TARGET_PROPERTY:halvern_juce,INCLUDE_DIRECTORIES>)

# ---------------------------------------------------------------------------------------------------------------------
# Everything that the build does differently for one version of the framework than for another, and nowhere else.
# (The code's differences are in support/JuceCompat.h.)

# JUCE 8 has no splash screen; JUCE 7 shows one unless told not to.
if(JUCE_VERSION VERSION_LESS 8)
    target_compile_definitions(halvern_juce PUBLIC JUCE_DISPLAY_SPLASH_SCREEN=0)
endif()

# Clang 19 and later check the body of a template that JUCE 7 never instantiates (AudioPluginInstance's constructor
# from a channel table) and refuse it; parsed when used, it is never parsed at all. Only where the framework's
# headers are seen: elsewhere the option would upset other libraries' overloads (xsimd's sincos).
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 19
   AND JUCE_VERSION VERSION_LESS 8)
    target_compile_options(halvern_juce PUBLIC -fdelayed-template-parsing -Wno-delayed-template-parsing-in-cxx20)
endif()

# The VST3 SDK inside JUCE 8 spells its chunk IDs as multi-character constants, which g++ warns of.
if(NOT MSVC AND JUCE_VERSION VERSION_GREATER_EQUAL 8)
    target_compile_options(halvern_juce PRIVATE -Wno-multichar)
endif()

# The AAX category, as the framework's juce_add_plugin spells it: from 8.0.4 with the SDK's "AAX_" prefix, before that
# without it. Each version refuses the other's spelling.
if(JUCE_VERSION VERSION_LESS 8.0.4)
    set(HALVERN_AAX_CATEGORY ePlugInCategory_Harmonic)
else()
    set(HALVERN_AAX_CATEGORY AAX_ePlugInCategory_Harmonic)
endif()
# ---------------------------------------------------------------------------------------------------------------------
