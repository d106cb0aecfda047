// Every allocation of the dictionary's operations is failed in turn: each failure gives the
// documented result and state, and nothing leaks (checked under the sanitizers).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "DictTestSupport.h"
#include "KzDict.h"
#include "util/Alloc.h"

namespace alloc_fault = rovodivur::alloc_fault;
using dict_test::ExamplePath;
using dict_test::OwnList;
using dict_test::ShownList;
using IDs = std::vector<unsigned short>;

namespace {

// Runs op with the n-th allocation failing, for n = 0, 1, ... until op runs without any
// failure; check(result) is called after each failed run.
void FailEachAllocation(const std::function<int()>& op, const std::function<void(int)>& check) {
    for (long n = 0; n < 10000; ++n) {
        alloc_fault::FailAfter(n, true);
        int result = op();
        bool triggered = alloc_fault::Triggered();
        alloc_fault::Disarm();
        if (!triggered) return;
        check(result);
    }
    ADD_FAILURE() << "operation never completed";
}

class AllocFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(1, m_dict.ImportFromXML(ExamplePath("dictionary.xml").c_str()));
        ASSERT_EQ(1, m_dict.LoadFieldsMapper(ExamplePath("fields_mapper.xml").c_str(), 1));
    }
    void TearDown() override { alloc_fault::Disarm(); }
    CKzDict2 m_dict;
};

TEST_F(AllocFaultTest, FailedRegistrationsChangeNothing) {
    tagFIELDINFO f = dict_test::RegistryField(300);
    unsigned short s = 40;
    IDs list{100, 101};
    FailEachAllocation([&] { return m_dict.RegisterFieldInfoNonStd(&f, 1); },
                       [&](int r) {
                           EXPECT_EQ(0, r);
                           EXPECT_EQ(nullptr, m_dict.GetFieldInfoNoMapping(300));
                       });
    FailEachAllocation([&] { return m_dict.RegisterStructNonStd(&s, 1); },
                       [&](int r) {
                           EXPECT_EQ(0, r);
                           EXPECT_EQ(nullptr, m_dict.GetStructInfoNoMapping(40));
                       });
    FailEachAllocation([&] { return m_dict.OverrideRequestStructField(10, list.data(), 2, 1); },
                       [&](int r) {
                           EXPECT_EQ(0, r);
                           EXPECT_EQ((IDs{100}), OwnList(m_dict, 10));
                       });
    FailEachAllocation([&] { return m_dict.OverrideAnswerStructField(11, list.data(), 1); },
                       [&](int r) {
                           EXPECT_EQ(0, r);
                           EXPECT_EQ((IDs{100, 101}), OwnList(m_dict, 11));
                       });
    const unsigned short structs = m_dict.GetStructNum();
    FailEachAllocation([&] { return m_dict.CompressDict(); },
                       [&](int r) {
                           EXPECT_EQ(0, r);
                           EXPECT_EQ(structs, m_dict.GetStructNum());
                       });
}

TEST_F(AllocFaultTest, FailedCopiesAreEmptyAndFailedAssignmentsChangeNothing) {
    FailEachAllocation(
        [&] {
            CKzDict2 copy(m_dict);
            bool empty = copy.GetStructNum() == 0 && copy.GetFieldInfo(101) == nullptr;
            bool full = ShownList(copy, 11) == IDs{101, 100};
            EXPECT_TRUE(empty || full);
            return 0;
        },
        [](int) {});
    CKzDict2 target(1, 2);
    FailEachAllocation(
        [&] {
            target = m_dict;
            return target.GetVersion() == m_dict.GetVersion() ? 1 : 0;
        },
        [&](int r) {
            if (r) return;
            EXPECT_EQ(1, target.GetVersion());
            EXPECT_EQ(0, target.GetStructNum());
        });
    EXPECT_EQ((IDs{101, 100}), ShownList(target, 11));
}

TEST_F(AllocFaultTest, FailedLoadsReportFailure) {
    FailEachAllocation(
        [&] { return m_dict.ImportFromXML(ExamplePath("trading_session.xml").c_str()); },
        [](int r) { EXPECT_EQ(0, r); });
    ASSERT_EQ(1, m_dict.ImportFromXML(ExamplePath("dictionary.xml").c_str()));
    FailEachAllocation(
        [&] { return m_dict.LoadFieldsMapper(ExamplePath("fields_mapper.xml").c_str(), 1); },
        [&](int r) {
            EXPECT_EQ(0, r);
            EXPECT_EQ((IDs{100, 101}), ShownList(m_dict, 11));  // an empty mapper
        });
    EXPECT_EQ((IDs{101, 100}), ShownList(m_dict, 11));
}

TEST_F(AllocFaultTest, FailedImageImportsReportFailure) {
    std::vector<unsigned char> image(4096);
    unsigned long len = image.size();
    ASSERT_EQ(1, m_dict.ExportCommon(image.data(), len));
    image.resize(len);
    CKzDict2 back;
    FailEachAllocation([&] { return back.ImportCommon(image.data(), len); },
                       [](int r) { EXPECT_EQ(0, r); });
    EXPECT_EQ((IDs{101, 100}), ShownList(back, 11));
}

TEST(KzDictAllocFault, DictionaryWithoutMapperAnswersFromItsTables) {
    alloc_fault::FailAfter(0, true);
    CKzDict2 d;
    alloc_fault::Disarm();
    ASSERT_EQ(1, d.ImportFromXML(ExamplePath("dictionary.xml").c_str()));
    EXPECT_EQ((IDs{100, 101}), ShownList(d, 11));
    std::vector<unsigned char> image(4096);
    unsigned long len = image.size();
    ASSERT_EQ(1, d.ExportCommon(image.data(), len));
    ASSERT_EQ(1, d.LoadFieldsMapper(ExamplePath("fields_mapper.xml").c_str(), 1));
    EXPECT_EQ((IDs{101, 100}), ShownList(d, 11));
}

}  // namespace
