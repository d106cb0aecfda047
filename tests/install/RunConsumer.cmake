file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

macro(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "failed: ${ARGN}\n${out}\n${err}")
    endif()
endmacro()

# A cross-build's consumer is built with the same toolchain file and run through its
# emulator, with the installed DLL beside it as a Windows application ships it.
set(toolchain)
if(TOOLCHAIN_FILE)
    # The toolchain confines package searches to the target's root; the package is named.
    set(toolchain -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}
        -DROVodiVur_DIR=${prefix}/lib/cmake/ROVodiVur)
endif()
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")

run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix})
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/consumer -DCMAKE_PREFIX_PATH=${prefix}
    ${toolchain})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
file(GLOB dlls ${prefix}/bin/*.dll)
if(dlls)
    file(COPY ${dlls} DESTINATION ${WORK_DIR}/consumer)
    file(COPY ${dlls} DESTINATION ${WORK_DIR})
    # Beside the MinGW import library, the C functions' one for Microsoft's linker.
    foreach(file lib/libROVodiVur.dll.a lib/ROVodiVur.def lib/ROVodiVur.lib)
        if(NOT EXISTS ${prefix}/${file})
            message(FATAL_ERROR "the install has no ${file}")
        endif()
    endforeach()
endif()
run(${emulator} ${WORK_DIR}/consumer/consumer${EXE_SUFFIX})
if(NOT out MATCHES "3.00")
    message(FATAL_ERROR "consumer printed: ${out}")
endif()

# The same through pkg-config.
find_program(PKG_CONFIG pkg-config)
if(PKG_CONFIG)
    file(GLOB pcdir ${prefix}/lib*/pkgconfig)
    set(ENV{PKG_CONFIG_PATH} ${pcdir})
    # The file carries the release's version.
    run(${PKG_CONFIG} --modversion rovodivur)
    string(STRIP "${out}" pc_version)
    if(NOT pc_version STREQUAL VERSION)
        message(FATAL_ERROR "rovodivur.pc has version ${pc_version}, the project ${VERSION}")
    endif()
    run(${PKG_CONFIG} --cflags --libs rovodivur)
    string(STRIP "${out}" flags)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    separate_arguments(cxx UNIX_COMMAND "${CXX}")
    run(${cxx} ${CONSUMER_DIR}/consumer.cpp ${flags}
        -o ${WORK_DIR}/consumer-pc${EXE_SUFFIX})
    file(GLOB libdir ${prefix}/lib*)
    set(ENV{LD_LIBRARY_PATH} ${libdir})
    run(${emulator} ${WORK_DIR}/consumer-pc${EXE_SUFFIX})
    if(NOT out MATCHES "3.00")
        message(FATAL_ERROR "pkg-config consumer printed: ${out}")
    endif()
endif()
