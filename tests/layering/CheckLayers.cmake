cmake_minimum_required(VERSION 3.25)
# Reads the floors table of rovodivur/src/README.md and checks every #include of the files
# below rovodivur/src against it, the shared pieces (rovodivur/shared) and the clients of the
# public API; names each include that goes against the direction.
#   cmake -DREPO_DIR=<repo> -P CheckLayers.cmake

set(SOURCE_DIR ${REPO_DIR}/rovodivur)
set(src ${SOURCE_DIR}/src)
set(shared ${SOURCE_DIR}/shared)
file(STRINGS ${src}/README.md rows REGEX "^\\| [0-9]+ \\| `[a-z]+` \\|")
set(folders)
foreach(row ${rows})
    string(REGEX MATCH "^\\| ([0-9]+) \\| `([a-z]+)`" _ "${row}")
    set(floor_${CMAKE_MATCH_2} ${CMAKE_MATCH_1})
    list(APPEND folders ${CMAKE_MATCH_2})
endforeach()
if(NOT folders)
    message(FATAL_ERROR "${src}/README.md: no floors table")
endif()

# What every folder may include in angle brackets: the C++ standard library. The operating
# system is the platform folder's alone; the compiler's intrinsics and CPU checks are the
# scanning kernel's (util/scan), and compiler-specific attributes are spelled there and in
# util/Attributes.h only.
set(standard_headers
    algorithm any array atomic bitset cassert cctype cerrno cfenv cfloat charconv chrono
    cinttypes climits clocale cmath complex condition_variable csetjmp csignal cstdarg cstddef
    cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution
    filesystem forward_list fstream functional future initializer_list iomanip ios iosfwd
    iostream istream iterator limits list locale map memory memory_resource mutex new numeric
    optional ostream queue random ratio regex scoped_allocator set shared_mutex sstream stack
    stdexcept streambuf string string_view system_error thread tuple type_traits typeindex
    typeinfo unordered_map unordered_set utility valarray variant vector)

file(GLOB_RECURSE files RELATIVE ${src} ${src}/*.h ${src}/*.cpp)
list(SORT files)
set(faults)
foreach(file ${files})
    string(REGEX MATCH "^[^/]+" folder "${file}")
    if(NOT DEFINED floor_${folder})
        list(APPEND faults "${file}: folder ${folder} is not in the floors table")
        continue()
    endif()
    set(kernel OFF)
    if(file MATCHES "^util/scan/" OR file STREQUAL "util/Attributes.h")
        set(kernel ON)
    endif()
    file(STRINGS ${src}/${file} lines)
    set(line_no 0)
    foreach(line IN LISTS lines)
        math(EXPR line_no "${line_no} + 1")
        if(NOT kernel AND line MATCHES "__attribute__|\\[\\[gnu::|__builtin_cpu|__declspec")
            list(APPEND faults "${file}:${line_no}: compiler-specific code belongs to util/scan or util/Attributes.h")
        endif()
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
            set(header ${CMAKE_MATCH_1})
            if(header MATCHES "^[a-z0-9]*intrin\\.h$")
                if(NOT kernel)
                    list(APPEND faults "${file}:${line_no}: <${header}> belongs to the scanning kernel (util/scan)")
                endif()
            elseif(NOT folder STREQUAL "platform" AND NOT header IN_LIST standard_headers)
                list(APPEND faults "${file}:${line_no}: <${header}> belongs to the platform folder")
            endif()
        elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
            set(header ${CMAKE_MATCH_1})
            if(header MATCHES "^([^/]+)/")
                set(target ${CMAKE_MATCH_1})
                if(NOT DEFINED floor_${target})
                    list(APPEND faults "${file}:${line_no}: \"${header}\" names no library folder")
                elseif(NOT target STREQUAL folder
                       AND NOT floor_${target} LESS floor_${folder})
                    list(APPEND faults "${file}:${line_no}: ${folder} (floor ${floor_${folder}}) includes \"${header}\" (floor ${floor_${target}})")
                endif()
            elseif(NOT EXISTS ${SOURCE_DIR}/include/${header} AND NOT EXISTS ${shared}/${header})
                list(APPEND faults "${file}:${line_no}: \"${header}\" is neither a public header, a shared piece nor a folder path")
            endif()
        endif()
    endforeach()
endforeach()

# Every source below src is in the library's list of sources (rovodivur/CMakeLists.txt), a
# platform folder's as src/platform/${ROVODIVUR_PLATFORM}/NAME.
file(READ ${SOURCE_DIR}/CMakeLists.txt library_lists)
foreach(file ${files})
    if(NOT file MATCHES "\\.cpp$")
        continue()
    endif()
    string(REGEX REPLACE "^platform/[a-z0-9]+/" "platform/\${ROVODIVUR_PLATFORM}/" listed "${file}")
    string(FIND "${library_lists}" "    src/${listed}\n" at)
    if(at LESS 0)
        string(FIND "${library_lists}" "    src/${listed})" at)
    endif()
    if(at LESS 0)
        list(APPEND faults "${file}: not in the sources of rovodivur/CMakeLists.txt")
    endif()
endforeach()

# The shared pieces stand on the C++ standard library and on each other alone.
file(GLOB shared_files RELATIVE ${shared} ${shared}/*.h)
foreach(file ${shared_files})
    file(STRINGS ${shared}/${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        if(line MATCHES "<([^>]+)>" AND NOT CMAKE_MATCH_1 IN_LIST standard_headers)
            list(APPEND faults "shared/${file}: <${CMAKE_MATCH_1}> is not the C++ standard library")
        elseif(line MATCHES "\"([^\"]+)\"" AND NOT EXISTS ${shared}/${CMAKE_MATCH_1})
            list(APPEND faults "shared/${file}: \"${CMAKE_MATCH_1}\" is not a shared piece")
        endif()
    endforeach()
endforeach()

# The clients of the public API: each quoted include names a file of the client's own folder,
# a public header, a shared piece or, for the tool and the Python module, a header of the
# model. Nothing of rovodivur/src.
set(client_dirs model tools/rovodivur python/module)
set(client_uses_model_model OFF)
set(client_uses_model_tools/rovodivur ON)
set(client_uses_model_python/module ON)
set(client_count 0)
foreach(client ${client_dirs})
    file(GLOB_RECURSE client_files RELATIVE ${REPO_DIR}/${client}
         ${REPO_DIR}/${client}/*.h ${REPO_DIR}/${client}/*.cpp)
    list(SORT client_files)
    foreach(file ${client_files})
        math(EXPR client_count "${client_count} + 1")
        get_filename_component(file_dir ${REPO_DIR}/${client}/${file} DIRECTORY)
        file(STRINGS ${REPO_DIR}/${client}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS lines)
            string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
            set(header ${CMAKE_MATCH_1})
            if(EXISTS ${file_dir}/${header} OR EXISTS ${REPO_DIR}/${client}/${header}
               OR EXISTS ${SOURCE_DIR}/include/${header} OR EXISTS ${shared}/${header}
               OR (client_uses_model_${client} AND EXISTS ${REPO_DIR}/model/${header}))
                continue()
            endif()
            list(APPEND faults "${client}/${file}: \"${header}\" is not for a client of the public API")
        endforeach()
    endforeach()
endforeach()

# The C++ examples are what a program that installed the library can build: they include the
# C++ standard library and the public headers alone.
file(GLOB example_files RELATIVE ${REPO_DIR}/examples/cpp ${REPO_DIR}/examples/cpp/*.cpp)
foreach(file ${example_files})
    math(EXPR client_count "${client_count} + 1")
    file(STRINGS ${REPO_DIR}/examples/cpp/${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        string(REGEX MATCH "[<\"]([^>\"]+)[>\"]" _ "${line}")
        if(NOT CMAKE_MATCH_1 IN_LIST standard_headers
           AND NOT EXISTS ${SOURCE_DIR}/include/${CMAKE_MATCH_1})
            list(APPEND faults "examples/cpp/${file}: ${CMAKE_MATCH_1} is not a public header")
        endif()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "includes against the floors:\n${text}")
endif()
list(LENGTH files count)
message(STATUS "layering: ${count} files keep the floors, ${client_count} client files the public API")
