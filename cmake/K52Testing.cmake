# SPDX-License-Identifier: Apache-2.0
# Every test carries a time limit, so that a test that hangs fails instead of stalling the run.

set(K52_TEST_TIMEOUT 120 CACHE STRING "Seconds a test may run before it fails")

# k52_add_test(NAME name COMMAND ... [other add_test arguments] [ENVIRONMENT env] [TIMEOUT s])
function(k52_add_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;TIMEOUT" "ENVIRONMENT")
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT ${K52_TEST_TIMEOUT})
    endif()
    add_test(NAME ${arg_NAME} ${arg_UNPARSED_ARGUMENTS})
    set_tests_properties(${arg_NAME} PROPERTIES TIMEOUT ${arg_TIMEOUT})
    if(arg_ENVIRONMENT)
        set_tests_properties(${arg_NAME} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
    endif()
endfunction()

# k52_add_qtest(name [LIBRARIES lib...] [DEFINITIONS def...] [DEPENDS target...]
#               [WORKING_DIRECTORY dir])
# The Qt test app.<name> from <name>.cpp, linked to k52windowtesting unless LIBRARIES names
# others, on the offscreen platform.
function(k52_add_qtest name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "WORKING_DIRECTORY" "LIBRARIES;DEFINITIONS;DEPENDS")
    if(NOT arg_LIBRARIES)
        set(arg_LIBRARIES k52windowtesting)
    endif()
    add_executable(${name} ${name}.cpp)
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
    if(k52windowtesting IN_LIST arg_LIBRARIES)
        target_precompile_headers(${name} REUSE_FROM k52windowtesting)
    endif()
    if(arg_DEFINITIONS)
        target_compile_definitions(${name} PRIVATE ${arg_DEFINITIONS})
    endif()
    if(arg_DEPENDS)
        add_dependencies(${name} ${arg_DEPENDS})
    endif()
    if(arg_WORKING_DIRECTORY)
        set(directory WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
    endif()
    k52_add_test(NAME app.${name} COMMAND ${name} ${directory}
        ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()

# k52_gtest_discover_tests(target prefix): the GoogleTest program's cases as CTest tests, one per
# case named <prefix><suite>.<case> (so that ctest -R runs one row), each with the time limit;
# or, with K52_TESTS_PER_PROGRAM, one test <prefix>all that runs every case in one process: the
# same cases without a process start each, which the sanitizer build and the Windows build under
# Wine take far longer over.
option(K52_TESTS_PER_PROGRAM "One CTest test per GoogleTest program instead of one per case" OFF)
function(k52_gtest_discover_tests target prefix)
    if(K52_TESTS_PER_PROGRAM)
        k52_add_test(NAME ${prefix}all COMMAND ${target} TIMEOUT 900)
    else()
        gtest_discover_tests(${target} TEST_PREFIX "${prefix}" DISCOVERY_TIMEOUT 60
            PROPERTIES TIMEOUT ${K52_TEST_TIMEOUT})
    endif()
endfunction()
