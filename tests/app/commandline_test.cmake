# SPDX-License-Identifier: Apache-2.0
# k52-calculator --help and --version answer on standard output and exit without a window: the
# program runs with no display at all, where opening a window would abort it. The first of the
# two on the command line is answered; other arguments change nothing.
# Usage: cmake -DPROGRAM=<k52-calculator> -DVERSION=<x.y.z> -P commandline_test.cmake

set(help_start "Usage: k52-calculator [--help | --version] [FILE.k52site | REPORT.pdf]\n")
set(version_text "k52-calculator ${VERSION}\n")

# Runs the program with the arguments, separated by "|", where no display is set; sets status,
# out and err.
function(run_without_display arguments)
    string(REPLACE "|" ";" argument_list "${arguments}")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            QT_QPA_PLATFORM=xcb ${PROGRAM} ${argument_list}
        RESULT_VARIABLE status
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err
        TIMEOUT 20)
    set(status "${status}" PARENT_SCOPE)
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()

# Each case: the arguments, separated by "|", and what standard output must begin with.
set(cases
    "--version" "${version_text}"
    "--help" "${help_start}"
    "extra|-reverse|--version" "${version_text}"
    "site.k52site|--version" "${version_text}"
    "--version|--help" "${version_text}"
    "--help|--version" "${help_start}"
)

list(LENGTH cases count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
    list(GET cases ${i} arguments)
    math(EXPR j "${i} + 1")
    list(GET cases ${j} expected)
    run_without_display("${arguments}")
    string(FIND "${out}" "${expected}" at)
    if(NOT status EQUAL 0 OR NOT at EQUAL 0 OR NOT err STREQUAL "")
        message(SEND_ERROR "k52-calculator ${arguments}: exit status ${status}\n"
            "standard output:\n${out}\nstandard error:\n${err}")
    endif()
endforeach()

# Beyond the user's file size limit the answer fails with a status of 1, the program not ended by
# the signal that limit sends.
execute_process(
    COMMAND sh -c "ulimit -f 0 && exec \"$0\" --version > \"$1\"" ${PROGRAM}
        ${CMAKE_CURRENT_BINARY_DIR}/commandline-limited.txt
    RESULT_VARIABLE status
    TIMEOUT 20)
if(NOT status EQUAL 1)
    message(SEND_ERROR "k52-calculator --version beyond ulimit -f: exit status ${status}")
endif()

# The whole help text: every line fits a terminal of 80 columns.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help)
string(REGEX MATCHALL "[^\n]*\n" lines "${help}")
foreach(line IN LISTS lines)
    string(LENGTH "${line}" length)
    if(length GREATER 81)
        message(SEND_ERROR "help line longer than 80 columns: ${line}")
    endif()
endforeach()
string(FIND "${help}" "--version   show the version and exit" at)
if(at LESS 0)
    message(SEND_ERROR "the help does not list --version:\n${help}")
endif()

# An answer that cannot be written is a failure.
if(EXISTS /dev/full)
    execute_process(COMMAND ${PROGRAM} --version OUTPUT_FILE /dev/full RESULT_VARIABLE status)
    if(status EQUAL 0)
        message(SEND_ERROR "k52-calculator --version > /dev/full: exit status 0")
    endif()
endif()

# Without a display the window cannot open: one line says what is missing, and the status is 1
# (not Qt's abort). Each case: the environment, separated by "|".
set(no_display_line "k52-calculator: cannot open a display: set DISPLAY or WAYLAND_DISPLAY\n")
set(no_display_cases
    "--unset=QT_QPA_PLATFORM|--unset=DISPLAY|--unset=WAYLAND_DISPLAY"
    "QT_QPA_PLATFORM=xcb|DISPLAY=|WAYLAND_DISPLAY="
    "QT_QPA_PLATFORM=xcb|DISPLAY=:4711|--unset=WAYLAND_DISPLAY"
)
foreach(environment IN LISTS no_display_cases)
    string(REPLACE "|" ";" environment_list "${environment}")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env ${environment_list} ${PROGRAM}
        RESULT_VARIABLE status
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err
        TIMEOUT 20)
    string(FIND "${err}" "${no_display_line}" at)
    string(LENGTH "${err}" err_length)
    string(LENGTH "${no_display_line}" line_length)
    math(EXPR line_start "${err_length} - ${line_length}")
    if(NOT status EQUAL 1 OR NOT out STREQUAL "" OR NOT at EQUAL line_start)
        message(SEND_ERROR "k52-calculator with ${environment}: exit status ${status}\n"
            "standard output:\n${out}\nstandard error:\n${err}")
    endif()
endforeach()

# --verify answers without a display too: a report that is not there cannot be read (status 2),
# and --verify without a report says what it needs.
foreach(arguments "--verify|missing-report.pdf" "--verify")
    run_without_display("${arguments}")
    if(NOT status EQUAL 2 OR NOT "${out}${err}" MATCHES "cannot be read: not a file|needs a report")
        message(SEND_ERROR "k52-calculator ${arguments}: exit status ${status}\n"
            "standard output:\n${out}\nstandard error:\n${err}")
    endif()
endforeach()
