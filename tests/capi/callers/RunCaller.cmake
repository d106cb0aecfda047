cmake_minimum_required(VERSION 3.25)
# Runs one caller of the C interface: first the rovodivur tool writes into WORK_DIR the
# requests the caller must produce byte for byte (msg encode --raw) and the field key they are
# encrypted with, then the caller runs from the repository root with WORK_DIR as its argument.
#   cmake -DTOOL=tool[;...] -DCALLER=program[;args] -DSOURCE_DIR=... -DWORK_DIR=...
#         -P RunCaller.cmake
# TOOL and CALLER may start with an emulator (Wine). The field key (key.bin, and key.hex for
# the tool) is a stand-in of the tests.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(key "ROVodiVur callers' key")
file(WRITE ${WORK_DIR}/key.bin "${key}")
string(HEX "${key}" key_hex)
file(WRITE ${WORK_DIR}/key.hex "${key_hex}\n")
# A key file is its owner's alone, or the tool refuses it as the library does.
file(CHMOD ${WORK_DIR}/key.hex PERMISSIONS OWNER_READ OWNER_WRITE)

set(dict ${SOURCE_DIR}/examples/trading_session.xml)
macro(encode out)
    execute_process(COMMAND ${TOOL} msg encode --dict ${dict} ${ARGN} --raw
                    OUTPUT_FILE ${WORK_DIR}/${out} RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "rovodivur msg encode ${ARGN}: ${err}")
    endif()
endmacro()
# The legacy request of the demo: query orders, the account secret, the session token that
# the caller fills in from the cache of the login answer.
encode(legacy_request.bin --struct 108 1001=12345678 1030=20240101 1031=20240131 1033=3
       1003=8A3F2C9D --secret 1001 --key-file ${WORK_DIR}/key.hex)
# The IX request of the demo: a quote, a version 2 package with keys.
encode(ix_request.bin --ix --struct 102 code=600000 market=SH session=8A3F2C9D)

execute_process(COMMAND ${CALLER} ${WORK_DIR} WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${CALLER} failed (${rc})")
endif()
