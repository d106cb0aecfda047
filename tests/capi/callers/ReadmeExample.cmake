# The README's C example as written: the one fenced ```c block of README.md, written to
# ROVODIVUR_README_EXAMPLE in the build tree at configure time (an edit of the README
# configures again). A README without it, or with a second one, stops the configuration:
# this test would not know which to build.
set(readme ${PROJECT_SOURCE_DIR}/README.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme})
file(READ ${readme} text)
set(open "\n```c\n")
string(FIND "${text}" "${open}" start)
string(FIND "${text}" "${open}" last REVERSE)
if(start LESS 0 OR NOT start EQUAL last)
    message(FATAL_ERROR "${readme}: the C example must be its one fenced c block")
endif()
string(LENGTH "${open}" openLen)
math(EXPR start "${start} + ${openLen}")
string(SUBSTRING "${text}" ${start} -1 text)
string(FIND "${text}" "\n```" end)
math(EXPR end "${end} + 1")
string(SUBSTRING "${text}" 0 ${end} example)
set(ROVODIVUR_README_EXAMPLE ${CMAKE_CURRENT_BINARY_DIR}/readme_example.c)
file(WRITE ${ROVODIVUR_README_EXAMPLE}.new "${example}")
file(COPY_FILE ${ROVODIVUR_README_EXAMPLE}.new ${ROVODIVUR_README_EXAMPLE} ONLY_IF_DIFFERENT)
file(REMOVE ${ROVODIVUR_README_EXAMPLE}.new)
