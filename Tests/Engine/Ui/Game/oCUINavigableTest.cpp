#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableListener.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/oNavigableGrid.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Four elements in a 2 x 2 grid ("A" "B" over "C" "D"), children of the
// zone, linked by name.
struct oSNavigationGrid
{
    oCUINavigableZone* m_pZone = new oCUINavigableZone;
    oCUINavigable* m_apElements[4] = {};

    oSNavigationGrid()
    {
        oCTVector<oCUINavigableDesc*> vpLinks;
        const char* const apNames[4] = {"A", "B", "C", "D"};
        for (int i = 0; i < 4; ++i)
        {
            m_apElements[i] = new oCUINavigable;
            m_apElements[i]->SetName(apNames[i]);
            m_apElements[i]->m_oLinks.m_sName = apNames[i];
            m_pZone->AddChild(m_apElements[i]);
            m_pZone->AddElement(m_apElements[i]);
            vpLinks.Add(&m_apElements[i]->m_oLinks);
        }
        oLinkNavigableGrid(vpLinks, 2);
        m_pZone->RefreshLinks();
    }
    ~oSNavigationGrid() { delete m_pZone; }
    oSNavigationGrid(const oSNavigationGrid&) = delete;
    oSNavigationGrid& operator=(const oSNavigationGrid&) = delete;

    std::string Current() const
    {
        return m_pZone->GetCurrent() ? m_pZone->GetCurrent()->GetName().GetText() : "-";
    }
};

struct oSValidateLog : oCUINavigableListener
{
    std::string* m_psLog = nullptr;
    char m_cTag = '?';
    oCUINavigable* m_pRemoveFrom = nullptr;
    oCUINavigableListener* m_pRemove = nullptr;

    void OnNavigableValidate(oCUINavigable& a_rElement) override
    {
        *m_psLog += m_cTag;
        *m_psLog += a_rElement.GetName().GetText();
        if (m_pRemoveFrom)
            m_pRemoveFrom->RemoveListener(m_pRemove);
    }
};
} // namespace

TEST(oCUINavigable, MovesFollowTheLinksByNameAndStopAtTheEdges)
{
    oSNavigationGrid oGrid;
    oCUINavigable& rNavigable = *oGrid.m_apElements[0];
    EXPECT_EQ(oGrid.Current(), "A"); // the first element added is current
    struct oSStep
    {
        oCUINavigable::EDirection m_eDirection;
        bool m_bMoved;
        const char* m_pcCurrent;
    };
    const oSStep aSteps[] = {
        {oCUINavigable::Up, false, "A"},    {oCUINavigable::Left, false, "A"}, {oCUINavigable::Right, true, "B"},
        {oCUINavigable::Right, false, "B"}, {oCUINavigable::Down, true, "D"},  {oCUINavigable::Down, false, "D"},
        {oCUINavigable::Left, true, "C"},   {oCUINavigable::Up, true, "A"},
    };
    for (const oSStep& rStep : aSteps)
    {
        const std::string sFrom = oGrid.Current();
        EXPECT_EQ(rNavigable.CanMove(rStep.m_eDirection), rStep.m_bMoved) << sFrom << " " << rStep.m_eDirection;
        EXPECT_EQ(rNavigable.Move(rStep.m_eDirection), rStep.m_bMoved) << sFrom << " " << rStep.m_eDirection;
        EXPECT_EQ(oGrid.Current(), rStep.m_pcCurrent) << sFrom << " " << rStep.m_eDirection;
    }
    // A disabled neighbour cannot be reached; an unknown name is no link.
    oGrid.m_apElements[1]->SetEnabled(false);
    EXPECT_FALSE(rNavigable.CanMoveRight());
    oGrid.m_apElements[0]->m_oLinks.m_sDown = "Z";
    oGrid.m_pZone->RefreshLinks();
    EXPECT_EQ(oGrid.m_apElements[0]->GetNeighbour(oCUINavigable::Down), nullptr);
    EXPECT_FALSE(rNavigable.MoveDown());
    // Set directly, a neighbour needs no name.
    oGrid.m_apElements[0]->SetNeighbour(oCUINavigable::Down, oGrid.m_apElements[3]);
    EXPECT_TRUE(rNavigable.MoveDown());
    EXPECT_EQ(oGrid.Current(), "D");
}

TEST(oCUINavigable, ZoneFocusesNextAndPreviousAndOnlyItsOwnElements)
{
    oSNavigationGrid oGrid;
    oCUINavigableZone& rZone = *oGrid.m_pZone;
    EXPECT_FALSE(rZone.CanFocusPrevious());
    EXPECT_FALSE(rZone.FocusPrevious());
    for (const char* pcExpected : {"B", "C", "D"})
    {
        EXPECT_TRUE(rZone.FocusNext());
        EXPECT_EQ(oGrid.Current(), pcExpected);
    }
    EXPECT_FALSE(rZone.CanFocusNext());
    EXPECT_TRUE(rZone.FocusPrevious());
    EXPECT_EQ(oGrid.Current(), "C");
    oCUINavigable oStranger;
    EXPECT_FALSE(rZone.FocusElement(&oStranger, true));
    EXPECT_EQ(oStranger.GetFocused(), nullptr); // outside a zone: no focus, no moves
    EXPECT_FALSE(oStranger.CanMoveDown());
    EXPECT_FALSE(oStranger.Validate());
    // An element destroyed takes itself out of the zone and out of the
    // links that named it.
    delete oGrid.m_apElements[2];
    EXPECT_EQ(rZone.GetCurrent(), nullptr);
    EXPECT_EQ(rZone.GetElements().Count(), 3u);
    EXPECT_EQ(oGrid.m_apElements[0]->GetNeighbour(oCUINavigable::Down), nullptr);
    EXPECT_EQ(oGrid.m_apElements[3]->GetNeighbour(oCUINavigable::Left), nullptr);
}

TEST(oCUINavigable, ValidateTellsTheFocusedElementsListenersInOrder)
{
    oSNavigationGrid oGrid;
    std::string sLog;
    oSValidateLog oFirst, oSecond, oThird, oOther;
    oFirst.m_cTag = '1';
    oSecond.m_cTag = '2';
    oThird.m_cTag = '3';
    oOther.m_cTag = 'x';
    for (oSValidateLog* pLog : {&oFirst, &oSecond, &oThird, &oOther})
        pLog->m_psLog = &sLog;
    oCUINavigable& rB = *oGrid.m_apElements[1];
    rB.AddListener(&oFirst);
    rB.AddListener(&oSecond);
    rB.AddListener(&oThird);
    oGrid.m_apElements[0]->AddListener(&oOther);
    // Validating through any element of the zone reaches the focused one.
    ASSERT_TRUE(oGrid.m_apElements[0]->MoveRight());
    EXPECT_TRUE(oGrid.m_apElements[3]->Validate());
    EXPECT_EQ(sLog, "1B2B3B");
    // The first takes itself out and the second takes out the third: only
    // the second is told after the first.
    sLog.clear();
    oFirst.m_pRemoveFrom = &rB;
    oFirst.m_pRemove = &oFirst;
    oSecond.m_pRemoveFrom = &rB;
    oSecond.m_pRemove = &oThird;
    EXPECT_TRUE(rB.Validate());
    EXPECT_EQ(sLog, "1B2B");
    sLog.clear();
    EXPECT_TRUE(rB.Validate());
    EXPECT_EQ(sLog, "2B");
}
