# rovodivur_fuzz_executables(PREFIX SUPPORT): one executable PREFIX_NAME for every fuzz target
# fuzz/targets/NAME.cpp, linked with the SUPPORT objects and the library's objects. Sets
# ROVODIVUR_FUZZ_NAMES to the targets' names.
function(rovodivur_fuzz_executables prefix support)
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/targets/*.cpp)
    set(names)
    foreach(source ${sources})
        get_filename_component(name ${source} NAME_WE)
        add_executable(${prefix}_${name} ${source})
        target_link_libraries(${prefix}_${name} PRIVATE ${support} rovodivur_objects)
        # The field records are built as the tests build them (tests/support/FieldRecord.h).
        target_include_directories(${prefix}_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
        target_compile_options(${prefix}_${name} PRIVATE ${ROVODIVUR_WARNINGS})
        target_compile_definitions(${prefix}_${name} PRIVATE
            ROVODIVUR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
        list(APPEND names ${name})
    endforeach()
    set(ROVODIVUR_FUZZ_NAMES ${names} PARENT_SCOPE)
endfunction()
