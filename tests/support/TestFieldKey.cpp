#include "TestFieldKey.h"

#include <gtest/gtest.h>

namespace rovodivur_test {
namespace {

class TestFieldKeyEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(UseTestFieldKey()); }
    void TearDown() override { ROVodiVurClearFieldKey(); }
};

// Registered before main; gtest runs SetUp once the tests start.
::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new TestFieldKeyEnvironment);

}  // namespace
}  // namespace rovodivur_test
