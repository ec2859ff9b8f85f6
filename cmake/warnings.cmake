# The warnings every target of ours compiles with: link tavistra_warnings (PRIVATE) to a target.
# `make test` turns TAVISTRA_WERROR on, so a warning fails the test build and none creeps in.
option(TAVISTRA_WERROR "Treat compiler warnings as errors" OFF)

add_library(tavistra_warnings INTERFACE)
target_compile_options(tavistra_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                                   $<$<BOOL:${TAVISTRA_WERROR}>:-Werror>)
