// What SCOPED_TRACE gives, for the test programs that also run under Wine: CASE_TRACE(message)
// names the case being checked, and every failure reported while it is in scope is followed
// by the line "  case: message" (innermost first). GoogleTest keeps SCOPED_TRACE's stack in a
// thread-local whose first use starts a watcher thread on Windows, and a thread started
// shortly before the process exits sometimes crashes Wine 8 there, after every test passed
// (ASSERT_NO_FATAL_FAILURE and EXPECT_FATAL_FAILURE use such a thread-local too: a case checks
// HasFatalFailure() instead).
// These traces live in one process-wide stack: they are for the thread that runs the cases.
#ifndef ROVODIVUR_TESTS_SUPPORT_CASETRACE_H
#define ROVODIVUR_TESTS_SUPPORT_CASETRACE_H

#include <gtest/gtest.h>
#include "CaseTrace.h"

namespace rovodivur_test {

class CaseTrace {
public:
    explicit CaseTrace(const ::testing::Message& message);
    ~CaseTrace();
    CaseTrace(const CaseTrace&) = delete;
    CaseTrace& operator=(const CaseTrace&) = delete;
};

}  // namespace rovodivur_test

#define ROVODIVUR_CASE_TRACE_NAME(line) rovodivurCaseTrace##line
#define ROVODIVUR_CASE_TRACE_AT(line, message) \
    ::rovodivur_test::CaseTrace ROVODIVUR_CASE_TRACE_NAME(line)(::testing::Message() << message)
#define CASE_TRACE(message) ROVODIVUR_CASE_TRACE_AT(__LINE__, message)

#endif  // ROVODIVUR_TESTS_SUPPORT_CASETRACE_H
