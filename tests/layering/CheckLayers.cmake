cmake_minimum_required(VERSION 3.25)
# Reads the floors table of SOURCE_DIR/src/README.md and checks every #include of the files
# below SOURCE_DIR/src against it; names each include that goes against the direction.
#   cmake -DSOURCE_DIR=<repo>/rovodivur -P CheckLayers.cmake

set(src ${SOURCE_DIR}/src)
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
            elseif(NOT EXISTS ${SOURCE_DIR}/include/${header})
                list(APPEND faults "${file}:${line_no}: \"${header}\" is neither a public header nor a folder path")
            endif()
        endif()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "includes against the floors:\n${text}")
endif()
list(LENGTH files count)
message(STATUS "layering: ${count} files keep the floors")
