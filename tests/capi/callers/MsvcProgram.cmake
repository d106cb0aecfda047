# rovodivur_msvc_program(NAME SOURCES...) builds bin/NAME.exe as a program of Microsoft's C
# ABI would be built: clang for i686-pc-windows-msvc with Wine's C runtime headers, lld-link
# against ROVodiVur.lib and the import libraries of the Universal C Runtime and kernel32 (no
# Microsoft start-up object is at hand: msvc_entry.c stands in for it). Sets
# ROVODIVUR_MSVC_MISSING to what is missing instead when a tool is not installed.
find_program(ROVODIVUR_MSVC_CLANG NAMES clang-14 clang)
find_program(ROVODIVUR_LLD_LINK NAMES lld-link-14 lld-link)
# Wine's headers of its msvcrt/ucrtbase and Windows, not the target root's (MinGW's).
find_path(ROVODIVUR_WINE_CRT_INCLUDE corecrt_startup.h PATHS /usr/include/wine/wine/msvcrt
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_path(ROVODIVUR_WINE_WINDOWS_INCLUDE windef.h PATHS /usr/include/wine/wine/windows
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_library(ROVODIVUR_UCRTBASE_IMPLIB NAMES libucrtbase.a)
find_library(ROVODIVUR_KERNEL32_IMPLIB NAMES libkernel32.a)
set(ROVODIVUR_MSVC_MISSING)
foreach(tool ROVODIVUR_MSVC_CLANG ROVODIVUR_LLD_LINK ROVODIVUR_WINE_CRT_INCLUDE
             ROVODIVUR_WINE_WINDOWS_INCLUDE ROVODIVUR_UCRTBASE_IMPLIB ROVODIVUR_KERNEL32_IMPLIB)
    if(NOT ${tool})
        list(APPEND ROVODIVUR_MSVC_MISSING ${tool})
    endif()
endforeach()

function(rovodivur_msvc_program name)
    set(exe ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}.exe)
    file(GLOB headers ${PROJECT_SOURCE_DIR}/rovodivur/include/*.h)
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${name})
    set(objects)
    foreach(source ${ARGN} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/msvc_entry.c)
        get_filename_component(base ${source} NAME_WE)
        set(object ${CMAKE_CURRENT_BINARY_DIR}/${name}/${base}.obj)
        # _UCRT: the headers declare the Universal C Runtime's entry points, which
        # libucrtbase.a imports. No stack probes: their __chkstk is in Microsoft's static
        # runtime, not at hand; the program commits its whole stack at start instead (/stack).
        add_custom_command(OUTPUT ${object}
            COMMAND ${ROVODIVUR_MSVC_CLANG} --target=i686-pc-windows-msvc -std=c99 -O1
                -mno-stack-arg-probe
                -Wall -Wextra -Werror -nostdlibinc -isystem ${ROVODIVUR_WINE_CRT_INCLUDE}
                -isystem ${ROVODIVUR_WINE_WINDOWS_INCLUDE} -D_UCRT
                -I${PROJECT_SOURCE_DIR}/rovodivur/include -c ${source} -o ${object}
            DEPENDS ${source} ${headers}
            COMMENT "clang (Microsoft's ABI): ${name}/${base}.obj")
        list(APPEND objects ${object})
    endforeach()
    get_target_property(implib_dir ROVodiVur BINARY_DIR)
    add_custom_command(OUTPUT ${exe}
        COMMAND ${ROVODIVUR_LLD_LINK} /nologo /machine:x86 /safeseh:no /subsystem:console
            /nodefaultlib /entry:rovodivur_msvc_entry /stack:1048576,1048576 /out:${exe} ${objects}
            ${implib_dir}/ROVodiVur.lib ${ROVODIVUR_UCRTBASE_IMPLIB}
            ${ROVODIVUR_KERNEL32_IMPLIB}
        DEPENDS ${objects} ROVodiVur_msvc_lib ${implib_dir}/ROVodiVur.lib
        COMMENT "lld-link against ROVodiVur.lib: ${name}.exe")
    add_custom_target(${name} ALL DEPENDS ${exe})
endfunction()
