# The removal cmake/uninstall.sh does, as a CMake script:
#   cmake -D PENTAGON_BINARY_DIR=<build> [-D PREFIX=<prefix>] -P uninstall.cmake
# With PREFIX, only the install under that prefix.

cmake_policy(VERSION 3.25)

if(DEFINED PREFIX)
    execute_process(COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/uninstall.sh" "${PENTAGON_BINARY_DIR}" "${PREFIX}"
        RESULT_VARIABLE result)
else()
    execute_process(COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/uninstall.sh" "${PENTAGON_BINARY_DIR}"
        RESULT_VARIABLE result)
endif()
if(NOT result EQUAL 0)
    message(FATAL_ERROR "uninstall: failed, as said above")
endif()
