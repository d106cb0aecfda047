cmake_minimum_required(VERSION 3.25)
# Writes ROVodiVur.def, the C functions of ROVodiVur.dll's export table, and from it
# ROVodiVur.lib, an import library for Microsoft's linker and the compilers that share its
# format (Visual C++, clang-cl, lld-link). The C++ members stay out: their names are GCC's and
# no other compiler can call them.
#   cmake -DOBJDUMP=... -DDLLTOOL=... -DMACHINE=i386|i386:x86-64 -DDLL=... -DDEF=... -DLIB=...
#         -P MsvcImportLibrary.cmake
include(${CMAKE_CURRENT_LIST_DIR}/DllExportNames.cmake)

rovodivur_dll_export_names(${OBJDUMP} ${DLL} names)
# GCC's C++ names start with _Z; everything else is an extern "C" function (the library
# exports no data).
list(FILTER names EXCLUDE REGEX "^_Z")
if(NOT names)
    message(FATAL_ERROR "${DLL}: no C function in the export table")
endif()
get_filename_component(dll_name ${DLL} NAME)
list(JOIN names "\n    " exports)
# Written through a scratch file so that an unchanged list keeps its time stamp.
file(WRITE ${DEF}.new "LIBRARY ${dll_name}\nEXPORTS\n    ${exports}\n")
file(COPY_FILE ${DEF}.new ${DEF} ONLY_IF_DIFFERENT)
file(REMOVE ${DEF}.new)

# On i386 the library's symbols carry the leading underscore of Microsoft's cdecl names and
# import the undecorated names of the export table.
execute_process(COMMAND ${DLLTOOL} -m ${MACHINE} -D ${dll_name} -d ${DEF} -l ${LIB}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${DLLTOOL} failed: ${err}")
endif()
