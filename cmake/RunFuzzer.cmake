# Runs one libFuzzer target for SECONDS from the seed corpus SEEDS, growing its own corpus in
# WORK (the committed seeds stay untouched). Fails on any crash, hang, leak, memory blow-up or
# sanitizer report, leaving the input in WORK/artifacts and the output in WORK.log; writes a
# one-line summary to WORK.summary either way.
#   cmake -DFUZZER=path -DNAME=name -DSEEDS=dir -DWORK=dir -DSECONDS=60 -P RunFuzzer.cmake
# The grown corpus carries over to the next run; what an earlier run found does not.
file(REMOVE_RECURSE "${WORK}/artifacts" "${WORK}/tmp")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/artifacts" "${WORK}/tmp")
set(log "${WORK}.log")

# Leak checks per input; a slow input is a hang, not a long test.
set(ENV{ASAN_OPTIONS} "detect_leaks=1:abort_on_error=1:allocator_may_return_null=1")
set(ENV{UBSAN_OPTIONS} "print_stacktrace=1:halt_on_error=1")
execute_process(
    COMMAND "${FUZZER}" -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2560 -print_final_stats=1
            "-artifact_prefix=${WORK}/artifacts/" "${WORK}/corpus" "${SEEDS}"
    RESULT_VARIABLE result
    OUTPUT_FILE "${log}"
    ERROR_FILE "${log}")

file(READ "${log}" output)
string(REGEX MATCH "stat::number_of_executed_units: *([0-9]+)" _ "${output}")
set(executions "${CMAKE_MATCH_1}")
file(GLOB corpus "${WORK}/corpus/*")
list(LENGTH corpus corpusSize)
file(GLOB found "${WORK}/artifacts/*")

if(result EQUAL 0)
    set(summary "${NAME}: ${executions} executions in ${SECONDS} s, nothing found; its grown corpus holds ${corpusSize} inputs")
    file(WRITE "${WORK}.summary" "${summary}\n")
    message(STATUS "${summary}")
else()
    string(LENGTH "${output}" length)
    math(EXPR start "${length} - 6000")
    if(start LESS 0)
        set(start 0)
    endif()
    string(SUBSTRING "${output}" ${start} -1 tail)
    set(summary "${NAME}: FAILED after ${executions} executions (exit ${result}); inputs: ${found}")
    file(WRITE "${WORK}.summary" "${summary}\n")
    message(FATAL_ERROR "${tail}\n${summary}\nAdd the input to the seed corpus once it is fixed: it then replays in the ordinary suite.")
endif()
