# Warnings for our own targets; never -ffast-math, it would drop our finite checks.
add_library(vantrel_warnings INTERFACE)
if(MSVC)
    target_compile_options(vantrel_warnings INTERFACE /W4)
else()
    target_compile_options(vantrel_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)
endif()
