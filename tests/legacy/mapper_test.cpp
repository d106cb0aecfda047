// The field mapper: loading mapper files and the mapped view the dictionary then shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DictTestSupport.h"
#include "KzDict.h"

using dict_test::ExamplePath;
using dict_test::OwnList;
using dict_test::ShownList;
using IDs = std::vector<unsigned short>;

namespace {

class MapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(1, m_dict.ImportFromXML(ExamplePath("dictionary.xml").c_str()));
    }
    int Load(const std::string& text, int bEnable = 1) {
        return m_dict.LoadFieldsMapper(dict_test::WriteFile("mapper_test.xml", text).c_str(),
                                       bEnable);
    }
    static std::string Mapper(const std::string& names, const std::string& orders) {
        return "<FielderMapper><NamesMapper>" + names + "</NamesMapper><OrdersMapper>" + orders +
               "</OrdersMapper></FielderMapper>";
    }
    unsigned short MappedIndex(unsigned short wStructID, unsigned short wIndex) {
        EXPECT_EQ(1, m_dict.MappingFieldIndex(wStructID, wIndex));
        return wIndex;
    }
    // A structure 20 with the fields 100, 101, 102 (hidden), 103.
    void AddWideStructure() {
        tagFIELDINFO more[] = {dict_test::RegistryField(102, "hidden").Hidden(1), dict_test::RegistryField(103)};
        ASSERT_EQ(1, m_dict.RegisterFieldInfoNonStd(more, 2));
        unsigned short id = 20;
        IDs list{100, 101, 102, 103};
        ASSERT_EQ(1, m_dict.RegisterStructNonStd(&id, 1));
        ASSERT_EQ(1, m_dict.RegisterStructField(20, list.data(), 4));
    }

    CKzDict2 m_dict;
};

TEST_F(MapperTest, ExampleMapperGivesTheDescribedView) {
    ASSERT_EQ(1, m_dict.LoadFieldsMapper(ExamplePath("fields_mapper.xml").c_str(), 1));
    ASSERT_NE(nullptr, m_dict.GetMappedFieldInfo(101));
    EXPECT_STREQ("amount", m_dict.GetMappedFieldInfo(101)->m_szDesc);
    EXPECT_STREQ("amount", m_dict.GetFieldInfo(101)->m_szDesc);
    EXPECT_EQ(12, +m_dict.GetFieldInfo(101)->m_wWidth);  // the rest is the base record's
    EXPECT_STREQ("quantity", m_dict.GetFieldInfoNoMapping(101)->m_szDesc);
    EXPECT_EQ(101, m_dict.GetMappedFieldID(11, 0));
    EXPECT_EQ((IDs{101, 100}), ShownList(m_dict, 11));
    EXPECT_EQ((IDs{100, 101}), OwnList(m_dict, 11));
    EXPECT_EQ(1, MappedIndex(11, 0));
    EXPECT_EQ(0, MappedIndex(11, 1));
    EXPECT_EQ(101, m_dict.GetStructInfo(11)->m_pwFieldIDs[0]);
    // Structure 10 is not mapped: the dictionary answers, indexes stay.
    EXPECT_EQ((IDs{100}), ShownList(m_dict, 10));
    EXPECT_EQ(0, MappedIndex(10, 0));
    EXPECT_EQ(m_dict.GetStructInfoNoMapping(10), m_dict.GetStructInfo(10));
}

TEST_F(MapperTest, DisabledMapperLeavesTheDictionaryView) {
    ASSERT_EQ(1, m_dict.LoadFieldsMapper(ExamplePath("fields_mapper.xml").c_str(), 0));
    EXPECT_STREQ("quantity", m_dict.GetMappedFieldInfo(101)->m_szDesc);
    EXPECT_EQ((IDs{100, 101}), ShownList(m_dict, 11));
    EXPECT_EQ(0, MappedIndex(11, 0));
}

TEST_F(MapperTest, NullPathEmptiesTheMapper) {
    ASSERT_EQ(1, m_dict.LoadFieldsMapper(ExamplePath("fields_mapper.xml").c_str(), 1));
    EXPECT_EQ(1, m_dict.LoadFieldsMapper(nullptr, 1));
    EXPECT_STREQ("quantity", m_dict.GetFieldInfo(101)->m_szDesc);
    EXPECT_EQ((IDs{100, 101}), ShownList(m_dict, 11));
}

TEST_F(MapperTest, UnloadableFileFailsWithAnEmptyMapper) {
    ASSERT_EQ(1, m_dict.LoadFieldsMapper(ExamplePath("fields_mapper.xml").c_str(), 1));
    EXPECT_EQ(0, Load("<FielderMapper><!-- x --></FielderMapper>"));
    EXPECT_EQ((IDs{100, 101}), ShownList(m_dict, 11));
    EXPECT_EQ(1, Load("<Other/>"));  // nothing to map is no error
    EXPECT_EQ((IDs{100, 101}), ShownList(m_dict, 11));
}

TEST_F(MapperTest, SeqRepeatsAndForeignFieldsMapOnceOrNotAtAll) {
    AddWideStructure();
    ASSERT_EQ(1, Load(Mapper("", "<Mapper ID='20' Seq=' 103, 999,103 ,  101'/>")));
    EXPECT_EQ((IDs{103, 101, 100, 102}), ShownList(m_dict, 20));
    EXPECT_EQ(3, MappedIndex(20, 0));
    EXPECT_EQ(1, MappedIndex(20, 1));
    EXPECT_EQ(0, MappedIndex(20, 2));
    EXPECT_EQ(2, MappedIndex(20, 3));
    EXPECT_EQ(0, m_dict.GetMappedFieldID(20, 4));  // past the mapped list: no fallback
    unsigned short past = 4;
    EXPECT_EQ(1, m_dict.MappingFieldIndex(20, past));
    EXPECT_EQ(4, past);
}

TEST_F(MapperTest, RepeatedDictionaryFieldsAreTakenInTheirOrder) {
    unsigned short id = 30;
    IDs list{100, 101, 100, 101};
    ASSERT_EQ(1, m_dict.RegisterStructNonStd(&id, 1));
    ASSERT_EQ(1, m_dict.RegisterStructField(30, list.data(), 4));
    ASSERT_EQ(1, Load(Mapper("<Mapper ID='700' As='101'/><Mapper ID='700' As='100'/>",
                             "<Mapper ID='30' Seq='100,700,100,100,700,700'/>")));
    // 700 stands for 101, the base of its first rename.
    EXPECT_EQ((IDs{100, 700, 100, 700}), ShownList(m_dict, 30));
    EXPECT_EQ(0, MappedIndex(30, 0));
    EXPECT_EQ(1, MappedIndex(30, 1));
    EXPECT_EQ(2, MappedIndex(30, 2));
    EXPECT_EQ(3, MappedIndex(30, 3));
    EXPECT_EQ(2, m_dict.GetFieldInfo(700)->m_cType);  // the first record of 700: QTY's
}

TEST_F(MapperTest, HideOtherKeepsOnlyListedAndHiddenFields) {
    AddWideStructure();
    ASSERT_EQ(1, Load(Mapper("",
                             "<Mapper ID='20' Seq='101' HideOther='1'/>"
                             "<Mapper ID='11' HideOther='1'/>")));
    EXPECT_EQ((IDs{101, 102}), ShownList(m_dict, 20));
    EXPECT_EQ(0, m_dict.GetFieldNum(11));  // all fields visible: an empty view, no fallback
    EXPECT_NE(nullptr, m_dict.GetStructInfo(11));
    EXPECT_EQ(0, +m_dict.GetStructInfo(11)->m_wFieldNum);
}

TEST_F(MapperTest, RenamedFieldsStandForTheirBase) {
    ASSERT_EQ(1, Load(Mapper("<Mapper ID='500' As='101' Name='volume' Hidden='1'/>"
                             "<Mapper ID='600' As='999' Name='nothing'/>"
                             "<Mapper ID='0'/><Mapper Name='no id'/>",
                             "<Mapper ID='11' Seq='500'/>")));
    const tagFIELDINFO* renamed = m_dict.GetFieldInfo(500);
    ASSERT_NE(nullptr, renamed);
    EXPECT_STREQ("volume", renamed->m_szDesc);
    EXPECT_EQ(1, renamed->m_cHidden);
    EXPECT_EQ(2, renamed->m_cType);
    EXPECT_EQ(nullptr, m_dict.GetFieldInfo(600));
    EXPECT_STREQ("quantity", m_dict.GetFieldInfo(101)->m_szDesc);
    EXPECT_EQ((IDs{500, 100}), ShownList(m_dict, 11));
    EXPECT_EQ(1, MappedIndex(11, 0));
}

TEST_F(MapperTest, OnlyEmptyMapperElementsCount) {
    ASSERT_EQ(1, Load(Mapper("text<Mapper ID='101' Name='x'>y</Mapper><Other ID='100' Name='z'/>"
                             "<mapper id='100' name='ok'/>",
                             "<Mapper ID='11' Seq='101'></Mapper><Mapper ID='99' Seq='1'/>"
                             "<MAPPER ID='11' SEQ='101'/>")));
    EXPECT_STREQ("quantity", m_dict.GetFieldInfo(101)->m_szDesc);
    EXPECT_STREQ("ok", m_dict.GetFieldInfo(100)->m_szDesc);
    EXPECT_EQ((IDs{101, 100}), ShownList(m_dict, 11));
    EXPECT_EQ(nullptr, m_dict.GetStructInfo(99));
}

TEST_F(MapperTest, ResetAndImportEmptyTheMapper) {
    ASSERT_EQ(1, m_dict.LoadFieldsMapper(ExamplePath("fields_mapper.xml").c_str(), 1));
    m_dict.ResetContent();
    ASSERT_EQ(1, m_dict.ImportFromXML(ExamplePath("dictionary.xml").c_str()));
    // The import keeps the mapper; the reset before it emptied it.
    EXPECT_STREQ("quantity", m_dict.GetFieldInfo(101)->m_szDesc);
}

TEST_F(MapperTest, CopiesOwnTheirMapper) {
    ASSERT_EQ(1, m_dict.LoadFieldsMapper(ExamplePath("fields_mapper.xml").c_str(), 1));
    CKzDict2 copy(m_dict);
    CKzDict2 assigned;
    assigned = m_dict;
    ASSERT_EQ(1, m_dict.LoadFieldsMapper(nullptr, 1));
    for (CKzDict2* d : {&copy, &assigned}) {
        EXPECT_STREQ("amount", d->GetFieldInfo(101)->m_szDesc);
        EXPECT_EQ((IDs{101, 100}), ShownList(*d, 11));
        // The copy's mapper reads the copy's own records.
        ASSERT_EQ(1, d->LoadFieldsMapper(ExamplePath("fields_mapper.xml").c_str(), 1));
        EXPECT_EQ(12, +d->GetFieldInfo(101)->m_wWidth);
    }
}

}  // namespace

namespace {

TEST(TradingSample, MapperGivesTheOrderQueryView) {
    CKzDict2 d;
    ASSERT_EQ(1, d.ImportFromXML(ExamplePath("trading_session.xml").c_str()));
    ASSERT_EQ(1, d.LoadFieldsMapper(ExamplePath("trading_mapper.xml").c_str(), 1));
    EXPECT_EQ((IDs{1023, 1011, 1012, 1020, 1022, 1026, 2001, 1025, 1032}), ShownList(d, 109));
    unsigned short index = 6;
    d.MappingFieldIndex(109, index);
    EXPECT_EQ(5, index);  // the order price, shown as field 2001
    EXPECT_STREQ("\xCE\xAF\xCD\xD0\xBC\xDB", d.GetFieldInfo(2001)->m_szDesc);
    EXPECT_EQ(1, d.GetFieldInfo(1004)->m_cHidden);
    EXPECT_EQ((IDs{1011, 1012, 1013, 1016, 1014, 1015}), ShownList(d, 103));
}

}  // namespace
