cmake_minimum_required(VERSION 3.25)
# Compares the C interface of the built libROVodiVur.so with the baseline kept in the
# repository, or (UPDATE=ON) writes the baseline anew.
#   cmake -DABIDW=... -DABIDIFF=... -DLIBRARY=... -DHEADER=.../ROVodiVurC.h -DBASELINE=...
#         -DSOURCE_DIR=... -DWORK_DIR=... [-DUPDATE=ON] -P CheckAbi.cmake
# The dump holds the functions the header declares and the types they reach, nothing of the
# C++ classes. Any change to them fails (a removed function, another parameter or result
# type, a record laid out otherwise), except two that callers built against the baseline
# cannot notice: functions added, and members appended to a record that starts with its
# version cbSize (such records are filled only as far as the caller's cbSize says).
# abidw takes the types of HEADER as public only when it is named as the debug information
# names it, absolutely.
get_filename_component(HEADER ${HEADER} ABSOLUTE)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# The functions: each declaration starts a line with the export macro and names the function
# before its parenthesis.
file(STRINGS ${HEADER} lines REGEX "^ROVODIVUR_API [^(]*[ *]([A-Za-z0-9_]+)\\(")
set(functions)
foreach(line ${lines})
    string(REGEX MATCH "[ *]([A-Za-z0-9_]+)\\(" _ "${line}")
    list(APPEND functions ${CMAKE_MATCH_1})
endforeach()
if(NOT functions)
    message(FATAL_ERROR "${HEADER}: no function declared with ROVODIVUR_API")
endif()
file(READ ${HEADER} text)
string(REGEX MATCHALL "typedef struct [A-Za-z0-9_]+ {" records "${text}")
string(REGEX REPLACE "typedef struct ([A-Za-z0-9_]+) {" "\\1" records "${records}")
string(REGEX MATCHALL "typedef struct ([A-Za-z0-9_]+) {[ \t\r\n]*uint32_t cbSize;" heads "${text}")
set(versioned)
foreach(head ${heads})
    string(REGEX MATCH "typedef struct ([A-Za-z0-9_]+)" _ "${head}")
    list(APPEND versioned ${CMAKE_MATCH_1})
endforeach()

list(JOIN functions "|" names)
set(suppressions "[suppress_function]\n  symbol_name_not_regexp = ^(${names})$\n  drop = yes\n")
string(APPEND suppressions "[suppress_function]\n  name_not_regexp = ^(${names})$\n  drop = yes\n")
string(APPEND suppressions "[suppress_variable]\n  symbol_name_regexp = .*\n  drop = yes\n")
file(WRITE ${WORK_DIR}/dump.suppr "${suppressions}")
if(versioned)
    list(JOIN versioned "|" names)
    file(WRITE ${WORK_DIR}/diff.suppr
         "[suppress_type]\n  name_regexp = ^(${names})$\n  has_data_member_inserted_at = end\n")
else()
    file(WRITE ${WORK_DIR}/diff.suppr "")
endif()

set(current ${WORK_DIR}/ROVodiVurC.abi)
execute_process(COMMAND ${ABIDW} --suppressions ${WORK_DIR}/dump.suppr --header-file ${HEADER}
        --drop-private-types --exported-interfaces-only --no-show-locs --no-corpus-path
        --no-comp-dir-path --no-elf-needed --type-id-style hash --out-file ${current} ${LIBRARY}
    RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "abidw ${LIBRARY} failed: ${err}")
endif()
# Source files named relative to the repository, wherever it is checked out.
file(READ ${current} dump)
string(REPLACE "'${SOURCE_DIR}/" "'" dump "${dump}")
# and without the translation units that hold none of it.
string(REGEX REPLACE "  <abi-instr [^>]*>\n  </abi-instr>\n" "" dump "${dump}")
file(WRITE ${current} "${dump}")
# Every declared function must be in the dump (a missing one is not exported), and every
# record with its layout, not as a declaration: require(NAMES BEFORE AFTER WHY) fails with WHY
# (@ the name) unless each of NAMES stands in the dump between BEFORE and AFTER.
function(require names before after why)
    foreach(name ${names})
        string(FIND "${dump}" "${before}${name}${after}" at)
        if(at LESS 0)
            string(REPLACE "@" "${name}" why "${why}")
            message(FATAL_ERROR "${why}")
        endif()
    endforeach()
endfunction()
require("${functions}" "<elf-symbol name='" "'" "${LIBRARY}: @ is declared but not exported")
require("${records}" "<class-decl name='" "' size-in-bits=" "${current}: no layout of record @")
list(LENGTH functions count)

if(UPDATE)
    file(COPY_FILE ${current} ${BASELINE})
    message(STATUS "${BASELINE}: the C interface of ${count} functions written")
    return()
endif()
execute_process(COMMAND ${ABIDIFF} --no-added-syms --suppressions ${WORK_DIR}/diff.suppr
        ${BASELINE} ${current}
    RESULT_VARIABLE rc OUTPUT_VARIABLE report ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "The C interface changed incompatibly since ${BASELINE} "
        "(abidiff status ${rc}):\n${report}${err}\nOn a deliberate break, write the baseline "
        "anew: cmake --build BUILD --target capi_abi_baseline")
endif()
# What was added, for the log.
execute_process(COMMAND ${ABIDIFF} --suppressions ${WORK_DIR}/diff.suppr ${BASELINE} ${current}
    OUTPUT_VARIABLE report)
message(STATUS "${count} functions of the C interface, compatible with ${BASELINE}\n${report}")
