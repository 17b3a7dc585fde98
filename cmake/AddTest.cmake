include(GoogleTest)
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)

# vantrel_add_test(NAME SOURCES... LIBS... [LABELS...]) builds one GoogleTest executable and
# registers its cases with ctest.
function(vantrel_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest vantrel_warnings)
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    set(labels ${ARG_LABELS})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES LABELS "${labels}" ${ARG_PROPERTIES})
endfunction()
