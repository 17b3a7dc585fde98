# One switch for the whole tree: VANTREL_SANITIZE=address (ASan+UBSan) or thread (TSan).
set(VANTREL_SANITIZE "" CACHE STRING "Sanitizer build: empty, address or thread")

if(VANTREL_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
elseif(VANTREL_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT VANTREL_SANITIZE STREQUAL "")
    message(FATAL_ERROR "VANTREL_SANITIZE must be empty, address or thread")
endif()
