# The warnings every target of ours compiles with: link tavistra_warnings (PRIVATE) to a target.
# `make test` turns TAVISTRA_WERROR on, so a warning fails the test build and none creeps in.
option(TAVISTRA_WERROR "Treat compiler warnings as errors" OFF)

set(TAVISTRA_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(TAVISTRA_WERROR)
    list(APPEND TAVISTRA_WARNING_FLAGS -Werror)
endif()

add_library(tavistra_warnings INTERFACE)
target_compile_options(tavistra_warnings INTERFACE ${TAVISTRA_WARNING_FLAGS})
