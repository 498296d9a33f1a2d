/*
 * Checks intrusive lists: the links sit in the records themselves, so a list refers to its entries
 * without owning them. A serial class refuses an entry that already belongs to a class, and clears
 * the links and owner of its remaining entries when it is destroyed. An event keeps its own copy
 * of its name and can be in two lists at once, one per link number.
 */
#include "Engine/World/GameObjects/oCSerialClass.h"
#include "Engine/World/GameObjects/oIEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(oCSerialClass, TypesAnswerTheTypeQueryAndStartWithTheirIdAlone)
{
    const oISerialItem oItem;
    const oISerialType oType(0x1234);
    const oCSerialClass oClass(77);
    EXPECT_FALSE(oItem.IsSerialType());
    EXPECT_TRUE(oType.IsSerialType());
    EXPECT_TRUE(oClass.IsSerialType());
    EXPECT_EQ(oType.GetId(), 0x1234u);
    for (std::uint32_t uWord : oType.m_auWords)
        EXPECT_EQ(uWord, 0u);
    EXPECT_TRUE(oClass.GetSerialNodes().IsEmpty());
}

TEST(oCSerialClass, EntriesJoinAtTheFrontAndAreLetGoWhenTheClassGoes)
{
    // The nodes are declared before both classes, so they outlive them: oOther still holds
    // aNodes[0] at the end and must let go of it first.
    oSSerialNode aNodes[3];
    auto pClass = std::make_unique<oCSerialClass>(1);
    for (oSSerialNode& rNode : aNodes)
        EXPECT_TRUE(pClass->AddSerialNode(&rNode));
    // A linked entry is refused by its own class as well as by another, so the count stays at 3.
    EXPECT_FALSE(pClass->AddSerialNode(&aNodes[1]));
    oCSerialClass oOther(2);
    EXPECT_FALSE(oOther.AddSerialNode(&aNodes[1]));
    EXPECT_EQ(pClass->GetSerialNodes().GetCount(), 3u);
    EXPECT_EQ(pClass->GetSerialNodes().GetFirst(), &aNodes[2]);
    EXPECT_EQ(aNodes[0].m_pOwner, pClass.get());

    // Removing through another class changes nothing.
    oOther.RemoveSerialNode(&aNodes[1]);
    EXPECT_EQ(pClass->GetSerialNodes().GetCount(), 3u);
    pClass->RemoveSerialNode(&aNodes[1]);
    EXPECT_EQ(pClass->GetSerialNodes().GetCount(), 2u);
    EXPECT_FALSE(aNodes[1].IsLinked());
    EXPECT_EQ(aNodes[1].m_pOwner, nullptr);
    EXPECT_EQ(aNodes[1].GetList(), nullptr);

    // Entries 0 and 2 are still linked here and entry 1 is already out; afterwards all three must
    // look the same.
    pClass.reset();
    for (const oSSerialNode& rNode : aNodes)
    {
        EXPECT_FALSE(rNode.IsLinked());
        EXPECT_EQ(rNode.GetList(), nullptr);
        EXPECT_EQ(rNode.m_pOwner, nullptr);
    }
    EXPECT_TRUE(oOther.AddSerialNode(&aNodes[0]));
}

namespace
{
class oCTestEvent : public oIEvent
{
public:
    using oIEvent::oIEvent;
    void Raise() override { ++m_iRaised; }
    int m_iRaised = 0;
};
} // namespace

TEST(oIEvent, NamesAreCopiedAndCutTo255Characters)
{
    const struct
    {
        std::string m_sName;
        std::uint32_t m_uExpectedLength;
    } aCases[] = {{"", 0}, {"Door opened", 11}, {std::string(255, 'a'), 255}, {std::string(300, 'b'), 255}};
    for (const auto& rCase : aCases)
    {
        std::string sSource = rCase.m_sName;
        oCTestEvent oEvent(7, oSStringRef(sSource));
        // Overwriting the source in place shows up an event that merely points at the caller's
        // text.
        sSource.assign(sSource.size(), 'z');
        EXPECT_EQ(oEvent.GetKind(), 7u);
        EXPECT_EQ(oEvent.GetNameLength(), rCase.m_uExpectedLength);
        EXPECT_EQ(oEvent.GetName().AsStdView(), rCase.m_sName.substr(0, rCase.m_uExpectedLength));
        EXPECT_EQ(oEvent.GetName().GetText()[oEvent.GetNameLength()], '\0');
        EXPECT_TRUE(oEvent.GetData().IsEmpty());
    }
}

TEST(oIEvent, ARecordRunsThroughItsTwoListsAtOnce)
{
    oCTestEvent oFirst(1, oSStringRef("A"));
    oCTestEvent oSecond(2, oSStringRef("B"));
    oCTNodeList<oIEvent, 1> lOne;
    oCTNodeList<oIEvent, 2> lTwo;
    oPushListNodeBack<1>(lOne, static_cast<oIEvent*>(&oFirst));
    oPushListNodeBack<1>(lOne, static_cast<oIEvent*>(&oSecond));
    // Pushing at the front reverses the order: list one runs A, B and list two runs B, A.
    oPushListNodeFront<2>(lTwo, static_cast<oIEvent*>(&oFirst));
    oPushListNodeFront<2>(lTwo, static_cast<oIEvent*>(&oSecond));
    EXPECT_EQ(lOne.GetFirst(), &oFirst);
    EXPECT_EQ(lTwo.GetFirst(), &oSecond);
    for (oIEvent* pEvent : lOne)
        pEvent->Raise();
    EXPECT_EQ(oFirst.m_iRaised + oSecond.m_iRaised, 2);
    // Leaving list one must not disturb the links of list two, which still counts both records.
    oUnlinkListNode<1>(lOne, static_cast<oIEvent*>(&oFirst));
    EXPECT_EQ(lTwo.GetCount(), 2u);
    oClearListNodes<1>(lOne);
    oClearListNodes<2>(lTwo);
}
