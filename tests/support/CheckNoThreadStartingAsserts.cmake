cmake_minimum_required(VERSION 3.25)
# Names every use, in the test sources below TESTS_DIR, of the GoogleTest macros that keep
# state in a thread-local: on Windows its first use starts a watcher thread, and Wine 8
# sometimes crashes when a thread started shortly before the process exits. CASE_TRACE
# (support/CaseTrace.h) and HasFatalFailure() serve instead.
#   cmake -DTESTS_DIR=<repo>/tests -P CheckNoThreadStartingAsserts.cmake

file(GLOB_RECURSE files RELATIVE ${TESTS_DIR} ${TESTS_DIR}/*.h ${TESTS_DIR}/*.cpp)
set(pattern "(SCOPED_TRACE|ASSERT_NO_FATAL_FAILURE|EXPECT_NO_FATAL_FAILURE|_FATAL_FAILURE\\(|ScopedFakeTestPartResultReporter)")
set(found)
foreach(file ${files})
    file(STRINGS ${TESTS_DIR}/${file} hits REGEX "${pattern}")
    foreach(hit ${hits})
        string(STRIP "${hit}" hit)
        # Comments may name them.
        if(NOT hit MATCHES "^//")
            list(APPEND found "${file}: ${hit}")
        endif()
    endforeach()
endforeach()
if(found)
    list(JOIN found "\n  " text)
    message(FATAL_ERROR "thread-starting GoogleTest macros in the tests:\n  ${text}")
endif()
