/*
 * Checks that a string format drops placeholders whose number lies past its last entry and keeps
 * the text around them, with HearText storing the published text in the string the receiver points
 * to.
 */
#include "oEntityFlowTestKit.h"

#include "Engine/Entities/oCEntityCpntStringFormatValue.h"

#include <gtest/gtest.h>

#include <string>

using namespace oEntityFlowTestKit;

namespace oStringFormatPlaceholderTest
{
void HearText(void* a_pText, const oCEntityValueUnion& a_rValue)
{
    *static_cast<std::string*>(a_pText) = a_rValue.GetText().GetText();
}
} // namespace oStringFormatPlaceholderTest

// Six entries are {0} to {5}; a placeholder past them writes nothing, the
// text around it stays.
TEST(oCEntityCpntStringFormatValue, PlaceholdersPastTheSixEntriesWriteNothing)
{
    oSFlowEntity o;
    auto* p = o.Add<oCEntityCpntStringFormatValueSettings>("Text");
    // Of the placeholders, {0} and {5} have entries and {6} and {9} have none, so "c{6}d{9}e"
    // shrinks to "cde".
    p->m_sFormat = oCString("a{0}b{5}c{6}d{9}e");
    p->m_bActivatedOnStart = false;
    for (std::uint32_t i = 0; i < oCEntityCpntStringFormatValueSettings::EntryCount; ++i)
    {
        p->m_aEntries[i].m_eType = std::uint32_t(oCEntityValueUnion::oEType::Int);
        // Entry i holds i + 10, so the digits in the result tell which entry was used: 10 for {0},
        // 15 for {5}.
        p->m_aEntries[i].m_oValue.m_oDefaultValue.SetInt(std::int32_t(i) + 10);
    }
    p->SetOwner(p->GetOwner());
    o.Spawn();
    auto* pText = o.Named<oCEntityCpntStringFormatValue>("Text");
    std::string sText;
    pText->m_oTextOutput.Add(oSEntityCpntOutputReceiver{&sText, &oStringFormatPlaceholderTest::HearText});
    pText->RequestActivate();
    EXPECT_EQ(sText, "a10b15cde");
}
