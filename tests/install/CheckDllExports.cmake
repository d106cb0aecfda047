cmake_minimum_required(VERSION 3.25)
# Lists the export table of ROVodiVur.dll and checks it against the library's interface:
# every exported free function by its undecorated name, members of every exported class,
# and nothing else (no internal helper, nothing of the linked-in C++ runtime).
#   cmake -DOBJDUMP=... -DCXXFILT=... -DDLL=... -DINCLUDE_DIR=... -DWORK_DIR=... -P CheckDllExports.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/DllExportNames.cmake)

# The free functions: every ROVODIVUR_API declaration that starts a line of a public header
# (class members are indented); they are extern "C" and so exported undecorated.
set(required Version SelfTestIX3X LoadFEM FreeFEM ROVodiVurRedirect ROVodiVurTrace
    ROVodiVurAssertEx ROVodiVurVerifyEx ROVodiVurDump ROVodiVurGetVer)
file(GLOB headers ${INCLUDE_DIR}/*.h)
set(functions)
foreach(header ${headers})
    file(STRINGS ${header} lines REGEX "^ROVODIVUR_API [^(]*[ *&]([A-Za-z0-9_]+)\\(")
    foreach(line ${lines})
        string(REGEX MATCH "[ *&]([A-Za-z0-9_]+)\\(" _ "${line}")
        list(APPEND functions ${CMAKE_MATCH_1})
    endforeach()
endforeach()
foreach(fn ${required})
    if(NOT fn IN_LIST functions)
        message(FATAL_ERROR "${INCLUDE_DIR}: no ROVODIVUR_API declaration of ${fn}")
    endif()
endforeach()
set(classes CKzDict CKzDict2 CIXDict CZuVezaon CIXCommon CKzCache CKzCookies CByteStream
    CPolymer "CIXArray<unsigned short>" "CIXArray<tagFIELDINFO>" "CIXArray<tagIXSTRUCTINFO>"
    "CIXArray<tagIXSTRUCTRELOC>" "CIXArray<tagIXREMAPSTRUCT>")
# The exported plain records of the client product; the library defines their members inline,
# so they may or may not appear.
set(records tagHQINFO tagHQSCINFO tagHQSCINFO2 tagHKHQINFO tagL2HQINFO tagTCTASKSETINFO
    tagTCRAWCALL tagLOCALUINFO tagGLOBALUINFO tagTCNOTIFYINFO tagTCRAWNOTIFYINFO tagTCRELAYINFO)

rovodivur_dll_export_names(${OBJDUMP} ${DLL} names)
list(LENGTH names count)

set(faults)
foreach(fn ${functions})
    if(NOT fn IN_LIST names)
        list(APPEND faults "missing export: ${fn} (undecorated)")
    endif()
endforeach()

# Demangled, one per line, in the order of the names.
string(REPLACE ";" "\n" mangled "${names}")
file(WRITE ${WORK_DIR}/dll_exports.txt "${mangled}\n")
execute_process(COMMAND ${CXXFILT} INPUT_FILE ${WORK_DIR}/dll_exports.txt
                OUTPUT_VARIABLE demangled RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${CXXFILT} failed")
endif()
string(REPLACE ";" "\\;" demangled "${demangled}")
string(REPLACE "\n" ";" demangled "${demangled}")

set(owners ${classes} ${records})
foreach(owner ${owners})
    set(seen_${owner} 0)
endforeach()
foreach(symbol IN LISTS demangled)
    if(symbol STREQUAL "" OR symbol IN_LIST functions)
        continue()
    endif()
    set(known 0)
    foreach(owner ${owners})
        foreach(form "${owner}::" "vtable for ${owner}" "typeinfo for ${owner}"
                     "typeinfo name for ${owner}")
            string(FIND "${symbol}" "${form}" at)
            if(NOT at EQUAL 0)
                continue()
            endif()
            # The whole owner name: "typeinfo for CKzDict" is not "typeinfo for CKzDict2".
            string(LENGTH "${form}" formLen)
            string(LENGTH "${symbol}" symbolLen)
            set(next "")
            if(symbolLen GREATER formLen)
                string(SUBSTRING "${symbol}" ${formLen} 1 next)
            endif()
            if(form MATCHES "::$" OR next STREQUAL "" OR next STREQUAL " ")
                set(known 1)
                set(seen_${owner} 1)
            endif()
        endforeach()
    endforeach()
    if(NOT known)
        list(APPEND faults "exported but not part of the interface: ${symbol}")
    endif()
endforeach()
foreach(class ${classes})
    if(NOT seen_${class})
        list(APPEND faults "missing export: members of ${class}")
    endif()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "${DLL} (${count} exports):\n  ${text}")
endif()
message(STATUS "${DLL}: ${count} exports, all of the interface")
