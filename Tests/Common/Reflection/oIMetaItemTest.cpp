#include "TestClasses.h"
#include "TestMetaMembers.h"

#include "Common/Reflection/oIMetaAspect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
class oCTestItem : public oIMetaItem
{
public:
    oCTestItem(bool a_bUi, bool a_bScript, std::uint32_t a_uId) : oIMetaItem(a_bUi, a_bScript, a_uId) {}
    oEMetaItemKind GetKind() const override { return oEMetaItemKind::EnumValue; }
};
} // namespace

TEST(oIMetaItem, ConstructionOptionsSetOnlyTheirBits)
{
    EXPECT_EQ(oCTestItem(false, true, 0).GetFlags(), 4u);
    EXPECT_EQ(oCTestItem(true, false, 0).GetFlags(), 2u);
    EXPECT_EQ(oCTestItem(false, false, 9).GetFlags(), 0u);
    EXPECT_EQ(oCTestItem(false, false, 9).GetId(), 9u);
    oCTestProperty oProperty(true, true);
    EXPECT_EQ(oProperty.GetFlags(), 6u);
    oCTestAttribute oAttribute(nullptr, 0);
    EXPECT_EQ(oAttribute.GetFlags(), 0x12u);
    oCTestMethod oMethod;
    EXPECT_EQ(oMethod.GetFlags(), 4u);
    EXPECT_EQ(oCMetaClass().GetFlags(), 2u);
}

TEST(oIMetaItem, EveryFlagSetterChangesExactlyItsBit)
{
    const oEMetaItemFlag aFlags[] = {oEMetaItemFlag::Static,        oEMetaItemFlag::UiVisible,
                                     oEMetaItemFlag::ScriptExposed, oEMetaItemFlag::Const,
                                     oEMetaItemFlag::DefaultAspectReady, oEMetaItemFlag::Native,
                                     oEMetaItemFlag::Abstract,      oEMetaItemFlag::Hidden};
    for (std::uint32_t i = 0; i < std::size(aFlags); ++i)
    {
        oCTestItem oItem(false, false, 0);
        oItem.SetFlag(aFlags[i], true);
        EXPECT_EQ(oItem.GetFlags(), 1u << i);
        EXPECT_TRUE(oItem.HasFlag(aFlags[i]));
        oItem.SetFlag(aFlags[i], false);
        EXPECT_EQ(oItem.GetFlags(), 0u);
    }
}

TEST(oIMetaItem, ItemKindsHaveTheirFixedValues)
{
    EXPECT_EQ(static_cast<std::uint32_t>(oCMetaClass().GetKind()), 0u);
    EXPECT_EQ(static_cast<std::uint32_t>(oCTestProperty(true, true).GetKind()), 4u);
    EXPECT_EQ(static_cast<std::uint32_t>(oCTestAttribute(nullptr, 0).GetKind()), 5u);
    EXPECT_EQ(static_cast<std::uint32_t>(oCTestMethod().GetKind()), 7u);
    EXPECT_EQ(static_cast<std::uint32_t>(oCBasicMetaAspect().GetKind()), 10u);
}

TEST(oIMetaItem, DisplayNameIsTheLabelUnlessItIsEmpty)
{
    oCTestItem oItem(true, false, 0);
    oItem.SetName("m_fHalfAngle");
    EXPECT_STREQ(oItem.GetDisplayNameText(), "m_fHalfAngle");
    oItem.SetLabel("Half angle");
    EXPECT_STREQ(oItem.GetDisplayNameText(), "Half angle");
    oItem.SetLabel("");
    EXPECT_STREQ(oItem.GetDisplayNameText(), "m_fHalfAngle");
}

TEST(oIMetaItem, NamesShareLiteralsAndCopyOtherTexts)
{
    oCTestItem oItem(true, false, 0);
    oItem.SetName("Literal");
    EXPECT_FALSE(oItem.GetName().IsOwned());
    char acBuffer[] = "Buffer";
    oItem.SetName(oSStringRef(acBuffer));
    acBuffer[0] = 'X';
    EXPECT_STREQ(oItem.GetNameText(), "Buffer");
}

TEST(oIMetaItem, ResetCallsEveryResetHookInOrderThenDeletes)
{
    std::vector<std::string> vLog;
    oCTestItem oItem(true, true, 33);
    oItem.SetName("Name");
    oItem.SetLabel("Label");
    oItem.SetFlag(oEMetaItemFlag::Hidden, true);
    for (const char* szName : {"a", "b", "c"})
        oItem.AddUserData(oMetaNew<oCTestUserData>(1u, &vLog, szName));
    oItem.Reset();
    EXPECT_EQ(vLog, (std::vector<std::string>{"reset a", "delete a", "reset b", "delete b", "reset c", "delete c"}));
    EXPECT_STREQ(oItem.GetNameText(), "");
    EXPECT_STREQ(oItem.GetLabelText(), "");
    EXPECT_EQ(oItem.GetUserDataCount(), 0u);
    EXPECT_EQ(oItem.GetId(), 33u);
    EXPECT_TRUE(oItem.HasFlag(oEMetaItemFlag::Hidden));
}

TEST(oIMetaItem, DestructionDeletesRecordsWithoutResetHooks)
{
    std::vector<std::string> vLog;
    {
        oCTestItem oItem(true, true, 0);
        oItem.AddUserData(oMetaNew<oCTestUserData>(1u, &vLog, "a"));
        oItem.AddUserData(oMetaNew<oCTestUserData>(2u, &vLog, "b"));
        EXPECT_EQ(oItem.FindUserData(2), oItem.FindUserData(2));
        EXPECT_EQ(static_cast<oCTestUserData*>(oItem.FindUserData(2))->m_sName, "b");
        EXPECT_EQ(oItem.FindUserData(3), nullptr);
    }
    EXPECT_EQ(vLog, (std::vector<std::string>{"delete a", "delete b"}));
}

TEST(oIMetaItem, FormatFollowsThePattern)
{
    oCTestItem oItem(true, false, 1754);
    oItem.SetName("oIEnumSuperType");
    oItem.SetLabel("Enum super type");
    oCTString<char16_t> sOut;
    oItem.Format(sOut);
    EXPECT_EQ(std::u16string(sOut.GetText(), sOut.Length()), u"Enum super type(1754)");
    oCTString<char16_t> sNamed;
    oItem.Format(sNamed, "n-i");
    EXPECT_EQ(std::u16string(sNamed.GetText(), sNamed.Length()), u"oIEnumSuperType-1754");
    oCTString<char16_t> sAddress;
    oItem.Format(sAddress, "x");
    EXPECT_GE(sAddress.Length(), 8u);
}

TEST(oIMetaItem, DisplayNameOrderComparesUnsignedBytes)
{
    oCTestItem oA(true, false, 0), oB(true, false, 0);
    oA.SetName("zeta");
    oA.SetLabel("Alpha");
    oB.SetName("Beta");
    EXPECT_EQ(oCompareMetaItemsByDisplayName(&oA, &oB), -1);
    EXPECT_EQ(oCompareMetaItemsByDisplayName(&oB, &oA), 1);
    EXPECT_EQ(oCompareMetaItemsByDisplayName(&oA, &oA), 0);
    oCTestItem oHigh(true, false, 0);
    oHigh.SetName("\xE9t\xE9");
    EXPECT_EQ(oCompareMetaItemsByDisplayName(&oB, &oHigh), -1);
    oCTestItem oPrefix(true, false, 0);
    oPrefix.SetName("Bet");
    EXPECT_EQ(oCompareMetaItemsByDisplayName(&oPrefix, &oB), -1);
}

TEST(oIMetaType, ScriptTypeNamesMapTheNativeNames)
{
    const std::pair<const char*, const char*> aCases[] = {
        {"oSz", "string"}, {"oInt", "int"},   {"oUInt", "int"},     {"oFloat", "float"},
        {"oBool", "bool"}, {"oInt&", "int"},  {"oCVec3*", "oCVec3"}, {"oCVec3&", "oCVec3"},
        {"oSzW", "oSzW"},  {"oIntX", "oIntX"},
    };
    for (const auto& [szName, szExpected] : aCases)
    {
        oCTString<char> sName(szName);
        oScriptTypeName(sName);
        EXPECT_STREQ(sName.GetText(), szExpected) << szName;
    }
}
