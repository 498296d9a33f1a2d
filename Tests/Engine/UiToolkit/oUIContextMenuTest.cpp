/*
 * Follows a context menu from collected commands to its freeing: an _oCPopupMenu gathers tagged
 * descriptions, oSUIContextMenu turns them into rows through Begin, Fill and Show in that order,
 * and running a row calls the handlers of its group. The menu pointer has to be read before Show,
 * which clears it. The fixture replaces the window manager's deletion by a queue, so a closed menu
 * stays readable until the test or the fixture deletes it. One test also checks which commands a
 * collection offers for its element.
 */
#include "Common/Reflection/oCRecSubject.h"
#include "Common/Reflection/oIDeleteAccess.h"
#include "Common/Reflection/oIDuplicateAccess.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIMenu.h"
#include "Engine/UiToolkit/oUIContextMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The deletion hook is a plain function that gets only the window, so it reaches the running
// fixture's queue through this static.
std::vector<oCUIWindow*>* s_pContextQueue = nullptr;
void ContextQueueDelete(oCUIWindow* a_pWindow)
{
    s_pContextQueue->push_back(a_pWindow);
}
// a_pRuns is the handler object set in Command, a vector of tags, so a test sees for which objects
// a command ran and in what order.
void RecordRun(void* a_pRuns, const oSUIPopupDescription& a_rDescription)
{
    static_cast<std::vector<const void*>*>(a_pRuns)->push_back(a_rDescription.m_pTag);
}

// Installs the window manager and input hooks around each test. The destructor deletes the windows
// left in the queue, so a test that deletes a queued window itself must also take it out of
// m_vpQueue.
struct oSContextFixture : ::testing::Test
{
    oSContextFixture()
    {
        s_pContextQueue = &m_vpQueue;
        oSUIWindowManagerCalls oManager;
        oManager.m_pfnQueueDelete = &ContextQueueDelete;
        oSetUIWindowManagerCalls(&oManager);
        oSUIWindowInputState oState;
        oState.m_ppFocus = &m_pFocus;
        oSetUIWindowInputState(&oState);
        m_oDesktop.SetSize(800, 600);
    }
    ~oSContextFixture() override
    {
        // The input state was given the address of m_pFocus, a member, so it is withdrawn before
        // the fixture goes.
        m_pFocus = nullptr;
        oSetUIWindowInputState(nullptr);
        for (oCUIWindow* pWindow : m_vpQueue)
            delete pWindow;
        oSetUIWindowManagerCalls(nullptr);
        s_pContextQueue = nullptr;
    }
    // Builds a command that records its runs in m_vpRuns. A non-empty a_pReason also disables it:
    // "No mesh" gives a disabled command, the default "" an enabled one. Key and help text are the
    // same for all, so commands differ by label, id, multi-selection and reason.
    oSUIPopupDescription Command(const char* a_pLabel, int32_t a_iId, bool a_bMulti, const char* a_pReason = "")
    {
        oSUIPopupDescription oDescription;
        oDescription.m_sLabel.AssignCStr(a_pLabel);
        oDescription.m_iCommandId = a_iId;
        oDescription.m_iCommandKey = 7;
        oDescription.m_bMultiSelection = a_bMulti;
        oDescription.m_sDisabledReason.AssignCStr(a_pReason);
        oDescription.m_bEnabled = a_pReason[0] == 0;
        oDescription.m_sHelp.AssignCStr("Help text");
        oDescription.m_pHandlerObject = &m_vpRuns;
        oDescription.m_pfnHandler = &RecordRun;
        return oDescription;
    }

    std::vector<oCUIWindow*> m_vpQueue;
    std::vector<const void*> m_vpRuns;
    oCUIWindow* m_pFocus = nullptr;
    oCUIDesktop m_oDesktop;
};

TEST_F(oSContextFixture, CommandsOfSeveralObjectsShareARow)
{
    oCTVector<oSUIPopupCategory> vCategories;
    oCTVector<oSUIPopupDescription> vDescriptions;
    _oCPopupMenu oCollected(&vCategories, &vDescriptions, nullptr);
    int aiObjects[3] = {};
    oSUIPopupCategory oCategory;
    oCategory.m_asTexts[0].AssignCStr("Edit");
    oCollected.AddCategory(oCategory);
    // Three objects offer "Rename", one without multi-selection; the first
    // one alone offers "Tools/Bake", twice the same reason.
    for (int i = 0; i < 3; ++i)
    {
        // Items added from here on carry this tag, which RecordRun later sees as m_pTag.
        oCollected.SetTag(&aiObjects[i]);
        oCollected.AddItem(Command("Rename", 5, i != 1));
        if (i == 0)
            oCollected.AddItem(Command("Tools/Bake", 6, true, "No mesh"));
    }
    // The third object offers Bake too, which makes that row a group of objects 0 and 2. Their
    // equal reason appears once in the tooltip.
    oCollected.SetTag(&aiObjects[2]);
    oCollected.AddItem(Command("Tools/Bake", 6, true, "No mesh"));
    oSUIContextMenu oContext;
    oContext.Begin();
    oContext.Fill(oCollected);
    oCUIMenu* pMenu = oContext.m_pMenu;
    ASSERT_NE(pMenu, nullptr);
    // The category becomes a disabled header row. Rename counts its 3 objects and is disabled
    // because object 1 does not allow multi-selection. The part of "Tools/Bake" before the slash
    // becomes a row with a submenu.
    const struct
    {
        const char* m_pText;
        bool m_bHeader, m_bDisabled;
        const char* m_pTooltip;
    } aRows[] = {
        {"Edit", true, true, ""},
        {"Rename [3]", false, true,
         "Applies to 3 elements\n\nHelp text\n\nDisabled because of :\nDoes not support multi-selection"},
        {"Tools", false, false, ""},
    };
    ASSERT_EQ(pMenu->GetRowCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
    {
        const oSUIMenuItem& rRow = *pMenu->GetRow(i);
        EXPECT_STREQ(rRow.m_sText.GetText(), aRows[i].m_pText);
        EXPECT_EQ(rRow.m_bHeader, aRows[i].m_bHeader) << i;
        EXPECT_EQ(rRow.m_bDisabled, aRows[i].m_bDisabled) << i;
        EXPECT_STREQ(rRow.m_sSecondText.GetText(), aRows[i].m_pTooltip) << i;
    }
    oCUIMenu* pTools = pMenu->GetRow(2)->m_pSubMenu;
    ASSERT_NE(pTools, nullptr);
    ASSERT_EQ(pTools->GetRowCount(), 1u);
    const oSUIMenuItem& rBake = *pTools->GetRow(0);
    EXPECT_STREQ(rBake.m_sText.GetText(), "Bake [2]");
    EXPECT_TRUE(rBake.m_bDisabled);
    EXPECT_STREQ(rBake.m_sSecondText.GetText(),
                 "Applies to 2 elements\n\nHelp text\n\nDisabled because of :\nNo mesh");
    // Choosing a row runs the command for every object of its group.
    pTools->SetHighlight(0);
    // The reason has disabled the row, so the test enables it by hand and highlights it again
    // before Run, which takes no row of its own.
    pTools->GetRow(0)->m_bDisabled = false;
    pTools->SetHighlight(0);
    EXPECT_TRUE(pTools->Run());
    ASSERT_EQ(m_vpRuns.size(), 2u);
    EXPECT_EQ(m_vpRuns[0], &aiObjects[0]);
    EXPECT_EQ(m_vpRuns[1], &aiObjects[2]);
    // Shown, then closed: the groups go with the close (the leak check sees
    // them otherwise).
    oContext.Show(&m_oDesktop, nullptr);
    // Show gives the menu away and clears m_pMenu, which is why the test took its own pointer
    // earlier.
    EXPECT_EQ(oContext.m_pMenu, nullptr);
    EXPECT_TRUE(pMenu->IsVisible());
    pMenu->CloseAll();
}

TEST_F(oSContextFixture, AnEmptyContextMenuIsNotShown)
{
    oCTVector<oSUIPopupCategory> vCategories;
    oCTVector<oSUIPopupDescription> vDescriptions;
    _oCPopupMenu oCollected(&vCategories, &vDescriptions, nullptr);
    oSUIContextMenu oContext;
    oContext.Begin();
    oContext.Fill(oCollected);
    oCUIMenu* pMenu = oContext.m_pMenu;
    // Without rows, Show gives the menu no parent and queues it for deletion at once. The queue
    // only records it, so pMenu can still be read below.
    oContext.Show(&m_oDesktop, nullptr);
    EXPECT_EQ(pMenu->GetParent(), nullptr);
    ASSERT_EQ(m_vpQueue.size(), 1u);
    EXPECT_EQ(m_vpQueue[0], pMenu);
}
// What the collection's accesses were asked to do.
struct oSCollectionLog
{
    std::vector<std::string> m_vCalls;
    // The answer CanDelete gives. The command's handler has to ask for it before it calls Delete.
    bool m_bMayDelete = true;
};

// Logs the index of the source subject, which shows the element the command was aimed at.
class oCLoggedDuplicate : public oIDuplicateAccess
{
public:
    void Duplicate(oCSubject&, oCSubject& a_rSource) override
    {
        m_pLog->m_vCalls.push_back("duplicate " + std::to_string(static_cast<oCRecSubject&>(a_rSource).m_iIndex));
    }
    oSCollectionLog* m_pLog = nullptr;
};

class oCLoggedDelete : public oIDeleteAccess
{
public:
    bool CanDelete(oCSubject&) override { return m_pLog->m_bMayDelete; }
    // Logs each call whatever CanDelete would answer, so a handler that did not ask would show up
    // as an extra entry.
    bool Delete(oCSubject& a_rSubject) override
    {
        m_pLog->m_vCalls.push_back("delete " + std::to_string(static_cast<oCRecSubject&>(a_rSubject).m_iIndex));
        return true;
    }
    oSCollectionLog* m_pLog = nullptr;
};

// A subject whose class offers the accesses the test gives it (none for the
// element itself).
class oCOfferingSubject : public oCRecSubject
{
public:
    // The caller gets a void pointer and has to cast it back to the interface, so the members are
    // pointers to the interfaces and not to the logging classes.
    void* GetAccess(oIMetaClass* a_pInterface, bool) override
    {
        if (a_pInterface == oIDuplicateAccess::GetStaticMetaClass())
            return m_pDuplicate;
        if (a_pInterface == oIDeleteAccess::GetStaticMetaClass())
            return m_pDelete;
        return nullptr;
    }
    oIDuplicateAccess* m_pDuplicate = nullptr;
    oIDeleteAccess* m_pDelete = nullptr;
};

TEST_F(oSContextFixture, ACollectionElementOffersDuplicateAndDeleteWhenTheSubjectsAgree)
{
    oSCollectionLog oLog;
    oCLoggedDuplicate oDuplicate;
    oCLoggedDelete oDelete;
    oDuplicate.m_pLog = oDelete.m_pLog = &oLog;
    int aiOwners[2] = {};
    int aiContainers[2] = {};
    oCRecSubject aoOwners[2];
    aoOwners[0].m_oValue = oCVariant(&aiOwners[0], nullptr);
    aoOwners[1].m_oValue = oCVariant(&aiOwners[1], nullptr);
    oCOfferingSubject oElement, oCollection;
    aoOwners[0].AddChild(&oElement);
    // The containers are only compared, never read.
    oElement.m_pAccessMember = reinterpret_cast<oIMetaField*>(&aiContainers[0]);
    oElement.m_iIndex = 2;

    // The element stays at owner 0, container 0 and index 2, while each case moves the collection.
    // {0, 0, 3, ...} thus differs by the index alone and must give no rows.
    struct oSCase
    {
        int m_iOwner, m_iContainer, m_iIndex;
        bool m_bDuplicate, m_bDelete, m_bTargets;
        const char* m_pRows;
    };
    const oSCase aCases[] = {
        {0, 0, 2, true, true, true, "Duplicate,Delete,"},
        {0, 0, 2, true, false, true, "Duplicate,"},
        {0, 0, 2, false, true, true, "Delete,"},
        {0, 0, 2, false, false, true, ""},
        {1, 0, 2, true, true, true, ""},  // another owner
        {0, 1, 2, true, true, true, ""},  // another container
        {0, 0, 3, true, true, true, ""},  // another index
        {0, 0, 2, true, true, false, ""}, // nowhere to keep the target
    };
    for (const oSCase& rCase : aCases)
    {
        // Takes the collection away from the owner of the previous case. In the first round it has
        // no parent yet.
        if (oCollection.GetParent())
            oRemoveHierarchyChild<0, oCRecSubject>(oCollection.GetParent(), &oCollection);
        oAddHierarchyChild<0, oCRecSubject>(&aoOwners[rCase.m_iOwner], &oCollection);
        oCollection.m_pAccessMember = reinterpret_cast<oIMetaField*>(&aiContainers[rCase.m_iContainer]);
        oCollection.m_iIndex = rCase.m_iIndex;
        oCollection.m_pDuplicate = rCase.m_bDuplicate ? &oDuplicate : nullptr;
        oCollection.m_pDelete = rCase.m_bDelete ? &oDelete : nullptr;
        oCTVector<oSUIPopupCategory> vCategories;
        oCTVector<oSUIPopupDescription> vDescriptions;
        oCTVector<oSUIElementCommandTarget*> vTargets;
        _oCPopupMenu oCollected(&vCategories, &vDescriptions, &oElement);
        if (rCase.m_bTargets)
            oCollected.m_pTargets = &vTargets;
        oUICollectElementCommands(oElement, &oCollection, 0, oCollected);
        std::string sRows;
        for (const oSUIPopupDescription& rDescription : vDescriptions)
            sRows += std::string(rDescription.m_sLabel.GetText()) + ",";
        EXPECT_EQ(sRows, rCase.m_pRows) << rCase.m_iOwner << rCase.m_iContainer << rCase.m_iIndex;
        // Both rows share one target, so Duplicate and Delete together still count 1.
        EXPECT_EQ(vTargets.Count(), sRows.empty() ? 0u : 1u);
        // No menu takes the targets over in this loop, so each round frees its own.
        oUIFreeElementCommandTargets(vTargets);
    }

    // Both offered: the rows run the collection's accesses on the element;
    // Delete first asks whether it may.
    oRemoveHierarchyChild<0, oCRecSubject>(oCollection.GetParent(), &oCollection);
    oAddHierarchyChild<0, oCRecSubject>(&aoOwners[0], &oCollection);
    oCollection.m_pAccessMember = oElement.m_pAccessMember;
    oCollection.m_iIndex = 2;
    oCollection.m_pDuplicate = &oDuplicate;
    oCollection.m_pDelete = &oDelete;
    oCTVector<oSUIPopupCategory> vCategories;
    oCTVector<oSUIPopupDescription> vDescriptions;
    oCTVector<oSUIElementCommandTarget*> vTargets;
    _oCPopupMenu oCollected(&vCategories, &vDescriptions, &oElement);
    oCollected.m_pTargets = &vTargets;
    oUICollectElementCommands(oElement, &oCollection, 0, oCollected);
    ASSERT_EQ(vDescriptions.Count(), 2u);
    EXPECT_EQ(vDescriptions[0].m_iCommandId, 321717592);
    EXPECT_STREQ(vDescriptions[0].m_sIcon.GetText(), "Editor\\Icon\\icon-duplicate.png");
    EXPECT_EQ(vDescriptions[1].m_iCommandId, 321717591);
    EXPECT_STREQ(vDescriptions[1].m_sIcon.GetText(), "Editor\\Icon\\delete.png");
    // With deletion refused, both handlers run but only "duplicate 2" is logged. The later call,
    // with deletion allowed, adds the single "delete 2".
    oLog.m_bMayDelete = false;
    for (const oSUIPopupDescription& rDescription : vDescriptions)
        rDescription.m_pfnHandler(rDescription.m_pHandlerObject, rDescription);
    oLog.m_bMayDelete = true;
    vDescriptions[1].m_pfnHandler(vDescriptions[1].m_pHandlerObject, vDescriptions[1]);
    EXPECT_EQ(oLog.m_vCalls, (std::vector<std::string>{"duplicate 2", "delete 2"}));
    // The context menu takes the target over and frees it when it closes
    // (the leak check sees it otherwise).
    oSUIContextMenu oContext;
    oContext.Begin();
    oContext.Fill(oCollected);
    // The emptied vector shows that the pointers have moved to the menu, so the test must not free
    // them as well.
    EXPECT_EQ(vTargets.Count(), 0u);
    oCUIMenu* pMenu = oContext.m_pMenu;
    ASSERT_EQ(pMenu->GetRowCount(), 2u);
    oContext.Show(&m_oDesktop, nullptr);
    pMenu->CloseAll();
}
} // namespace

// A command that closes the menu frees the row's group and the targets of
// the commands not run yet: the run stops with it (run under
// AddressSanitizer).
TEST_F(oSContextFixture, ACommandThatClosesTheMenuEndsTheRunOfItsRow)
{
    // A handler that closes the menu it is run from. It reads the tag before Close, since the
    // close frees the row's group and the description may go with it.
    struct oSCloser
    {
        oCUIMenu* m_pMenu = nullptr;
        std::vector<const void*>* m_pRuns = nullptr;
        static void Run(void* a_pSelf, const oSUIPopupDescription& a_rDescription)
        {
            oSCloser& rSelf = *static_cast<oSCloser*>(a_pSelf);
            rSelf.m_pRuns->push_back(a_rDescription.m_pTag);
            rSelf.m_pMenu->Close(false);
        }
    } oCloser;
    oCloser.m_pRuns = &m_vpRuns;
    oCTVector<oSUIPopupCategory> vCategories;
    oCTVector<oSUIPopupDescription> vDescriptions;
    _oCPopupMenu oCollected(&vCategories, &vDescriptions, nullptr);
    int aiObjects[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        oCollected.SetTag(&aiObjects[i]);
        oSUIPopupDescription oCommand = Command("Rename", 5, true);
        // The other two objects keep RecordRun, which writes to the same vector, so a run that
        // went on would leave more than the one entry expected below.
        if (i == 0)
        {
            oCommand.m_pHandlerObject = &oCloser;
            oCommand.m_pfnHandler = &oSCloser::Run;
        }
        oCollected.AddItem(oCommand);
    }
    oSUIContextMenu oContext;
    oContext.Begin();
    oContext.Fill(oCollected);
    oCUIMenu* pMenu = oContext.m_pMenu;
    ASSERT_NE(pMenu, nullptr);
    ASSERT_EQ(pMenu->GetRowCount(), 1u);
    EXPECT_STREQ(pMenu->GetRow(0)->m_sText.GetText(), "Rename [3]");
    // The menu is known only after Begin and Fill. The command holds the address of oCloser, so it
    // sees the pointer set here.
    oCloser.m_pMenu = pMenu;
    oContext.Show(&m_oDesktop, nullptr);
    pMenu->SetHighlight(0);
    // Run returns true although it stops after 1 of 3 commands. The closed menu is only queued, so
    // its visibility can still be asked.
    EXPECT_TRUE(pMenu->Run());
    ASSERT_EQ(m_vpRuns.size(), 1u);
    EXPECT_EQ(m_vpRuns[0], &aiObjects[0]);
    EXPECT_FALSE(pMenu->IsVisible());
}

// The groups and targets a context menu holds go once: at its first close,
// however often it is closed before its queued deletion, or at its deletion
// when it was never closed (run under AddressSanitizer and the leak check).
TEST_F(oSContextFixture, AContextMenuLetsGoOfItsGroupsOnceClosedTwiceOrDeletedOpen)
{
    for (bool bDelete : {false, true})
    {
        SCOPED_TRACE(bDelete ? "deleted while open" : "closed twice");
        oCTVector<oSUIPopupCategory> vCategories;
        oCTVector<oSUIPopupDescription> vDescriptions;
        _oCPopupMenu oCollected(&vCategories, &vDescriptions, nullptr);
        int aiObjects[2] = {};
        for (int i = 0; i < 2; ++i)
        {
            oCollected.SetTag(&aiObjects[i]);
            oCollected.AddItem(Command("Rename", 5, true));
        }
        oSUIContextMenu oContext;
        oContext.Begin();
        oContext.Fill(oCollected);
        oCUIMenu* pMenu = oContext.m_pMenu;
        // Counts the closed callbacks. The subscription keeps the address of this loop variable,
        // so the menu has to be gone before the round ends.
        int iGone = 0;
        (void)oSubscribeCallback(pMenu->m_voClosedCallbacks, &iGone, +[](void* a_pCount, void*) -> intptr_t {
            ++*static_cast<int*>(a_pCount);
            return 0;
        });
        oContext.Show(&m_oDesktop, nullptr);
        // Deleting an open menu must report the close once. Two CloseAll calls must report it once
        // as well and queue the menu once, as a second entry would be deleted twice below.
        if (bDelete)
            delete pMenu;
        else
        {
            pMenu->CloseAll();
            pMenu->CloseAll();
            ASSERT_EQ(m_vpQueue.size(), 1u);
        }
        EXPECT_EQ(iGone, 1);
        // Deletes the queued menu while iGone is still alive, then empties the queue so that the
        // fixture's destructor does not delete it again.
        for (oCUIWindow* pWindow : m_vpQueue)
            delete pWindow;
        m_vpQueue.clear();
    }
}
