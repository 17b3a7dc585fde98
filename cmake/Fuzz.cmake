# Fuzzing the readers of outside text. With VANTREL_FUZZ=ON (clang only) the whole tree is
# instrumented for libFuzzer with ASan+UBSan, and each target becomes a fuzzer that ctest runs for
# VANTREL_FUZZ_SECONDS from its seed corpus (label "fuzz"). Without it, each target is built as a
# replayer that ctest runs over its committed corpus, so every input that once crashed stays an
# ordinary regression test (label "fuzz-replay").
option(VANTREL_FUZZ "Build the fuzz targets as libFuzzer fuzzers (clang, ASan+UBSan)" OFF)
set(VANTREL_FUZZ_SECONDS 60 CACHE STRING "How long ctest runs each fuzzer")

if(VANTREL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "VANTREL_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
    endif()
    if(VANTREL_SANITIZE)
        message(FATAL_ERROR "VANTREL_FUZZ brings its own sanitizers; leave VANTREL_SANITIZE empty")
    endif()
    # Coverage feedback everywhere, JUCE's parser included; any report is fatal.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# Every fuzz target of this build (fuzzers or replayers), so a build can name them all at once.
add_custom_target(fuzz_targets)

# vantrel_add_fuzzer(name SOURCES ... CORPUS dir [LIBS ...]): one fuzz target whose sources define
# LLVMFuzzerTestOneInput, seeded from `dir` (relative to the calling folder). LIBS defaults to the
# plug-in's shared code.
function(vantrel_add_fuzzer name)
    cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_LIBS)
        set(ARG_LIBS vantrel_plugin)
    endif()
    get_filename_component(corpus "${ARG_CORPUS}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")

    if(VANTREL_FUZZ)
        add_executable(${name} ${ARG_SOURCES})
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        set(work "${CMAKE_CURRENT_BINARY_DIR}/runs/${name}")
        add_test(NAME ${name}
            COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${name}> -DNAME=${name} -DSEEDS=${corpus}
                    -DWORK=${work} -DSECONDS=${VANTREL_FUZZ_SECONDS}
                    -P "${PROJECT_SOURCE_DIR}/cmake/RunFuzzer.cmake")
        set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 900 ENVIRONMENT "TMPDIR=${work}/tmp")
    else()
        add_executable(${name} ${ARG_SOURCES} "${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp")
        add_test(NAME ${name}_replay COMMAND ${name} "${corpus}")
        # A run cut short leaves its private home folder behind: in the build tree, not in /tmp.
        set(scratch "${CMAKE_CURRENT_BINARY_DIR}/tmp/${name}")
        file(MAKE_DIRECTORY "${scratch}")
        set_tests_properties(${name}_replay PROPERTIES LABELS fuzz-replay ENVIRONMENT "TMPDIR=${scratch}")
    endif()
    add_dependencies(fuzz_targets ${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} vantrel_warnings)
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/fuzz")
endfunction()
