# JUCE 8 from the source tree that scripts/setup.sh unpacks (Debian's repack: the system's
# zlib, libpng and libjpeg replace JUCE's bundled copies; FLAC and Vorbis are not used).
set(VANTREL_JUCE_DIR "${PROJECT_SOURCE_DIR}/.deps/juce" CACHE PATH "JUCE 8 source tree")
if(NOT EXISTS "${VANTREL_JUCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "JUCE not found at ${VANTREL_JUCE_DIR}: run scripts/setup.sh first")
endif()
add_subdirectory("${VANTREL_JUCE_DIR}" "${CMAKE_BINARY_DIR}/juce" EXCLUDE_FROM_ALL)

find_package(PkgConfig REQUIRED)
pkg_check_modules(VANTREL_SYSTEM_LIBS REQUIRED IMPORTED_TARGET zlib libpng libjpeg)

# Settings shared by every target that compiles JUCE modules.
add_library(vantrel_juce_settings INTERFACE)
target_compile_definitions(vantrel_juce_settings INTERFACE
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0)
target_link_libraries(vantrel_juce_settings INTERFACE PkgConfig::VANTREL_SYSTEM_LIBS)

set(VANTREL_VALIDATOR "${PROJECT_SOURCE_DIR}/.deps/validator/bin/Release/validator" CACHE FILEPATH
    "Steinberg's VST3 validator")
