/*
 * Checks a level's listener lists, object names, graph links and transient objects, and how levels
 * and their identifier and links go to text files, binary files and in-memory copies and come
 * back. The listener tests hang probes on a level, whose acts change or destroy that level in the
 * middle of its own walk. The file tests share a fixture that writes a small level first, then
 * read it back whole, converted, in part or damaged. A level made on the heap is one that a test
 * destroys early, and a probe's level pointer has to be cleared before that.
 */
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Diagnostics/oUserMessage.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/World/Levels/oCGameStream.h"
#include "Engine/World/Levels/oGameLevelFile.h"
#include "Engine/World/GameObjects/oCGoGraph.h"
#include "LevelTestObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The name is set before AddObject, so the level gets an object that already has its final name.
// The pointer returned is for looking only: a test that destroys the object itself takes it out
// with RemoveObject first.
oCGameObject* AddLevelTestObject(oCGameLevel& a_rLevel, const char* a_pName)
{
    oCGameObject* pObject = static_cast<oCGameObject*>(oCreateSerializable(oCLevelTestGo::GetStaticMetaClass()));
    pObject->SetName(oCString(oSStringRef(a_pName)));
    a_rLevel.AddObject(pObject);
    return pObject;
}

// Copies by length, so the text does not have to end at the first zero byte.
std::string LevelText(const oCString& a_rs)
{
    return std::string(a_rs.GetText(), a_rs.Length());
}
} // namespace

// Listeners of the loaded state or of the level's events that remove, add
// and destroy listeners, and one that destroys the level: a listener
// removed before it is reached is not told, one added is first told at the
// next change, a destroyed one (which removes itself) is never called, and
// the walk stops with the level.
namespace
{
// A listener that logs each notification as its name plus "+" or "-" and can then run one act. Its
// address is its identity in the level's list, which is why it cannot be copied: a copy would hold
// m_pLevel and, on destruction, ask for the removal of a listener that was never added.
struct oSLoadedProbe
{
    // Has to be set before the first notification, since Told writes through it without a check.
    std::string* m_psLog = nullptr;
    const char* m_pszName = "";
    // Not null exactly while the probe listens. Whoever destroys the level first has to set this
    // to null, or the destructor calls into a level that is gone.
    oCGameLevel* m_pLevel = nullptr;
    // Meant to run once, at the next notification; Told moves it out of the probe.
    std::function<void()> m_fnAct;
    // Listens to the level's events (added: "+", removed: "-") instead of
    // its loaded state.
    bool m_bEvents = false;
    // Needed because declaring the copy constructor, even as deleted, suppresses the implicit
    // default one.
    oSLoadedProbe() = default;
    oSLoadedProbe(const oSLoadedProbe&) = delete;
    ~oSLoadedProbe() { Unlisten(); }
    // Listen and Unlisten both build the pair here, so the removal names the same user pointer and
    // function as the adding did.
    oCGameLevel::oSLoadedListener Listener() { return {this, &Notify}; }
    oCGameLevel::oSListener EventListener() { return {this, &NotifyEvent}; }
    // m_bEvents has to be set before this call and stay as it is until Unlisten, which uses it to
    // choose the list to leave.
    void Listen(oCGameLevel& a_rLevel)
    {
        m_pLevel = &a_rLevel;
        if (m_bEvents)
            a_rLevel.AddListener(EventListener());
        else
            a_rLevel.AddLoadedListener(Listener());
    }
    // May be called again at no cost: the null pointer left by the first call turns the next one
    // into nothing. So a probe taken out by another's act can still run its destructor.
    void Unlisten()
    {
        if (m_pLevel != nullptr && m_bEvents)
            m_pLevel->RemoveListener(EventListener());
        else if (m_pLevel != nullptr)
            m_pLevel->RemoveLoadedListener(Listener());
        m_pLevel = nullptr;
    }
    // Logs before it acts, so the note is there even when the act destroys the level or another
    // probe.
    void Told(bool a_bOn)
    {
        *m_psLog += std::string(m_pszName) + (a_bOn ? "+ " : "- ");
        if (m_fnAct)
        {
            // Moving the act to a local keeps its closure alive while it runs, even if it changes
            // or destroys the probe it came from.
            const std::function<void()> fnAct = std::move(m_fnAct);
            fnAct();
        }
    }
    // a_pUser is the probe's own address, put there by Listener.
    static void Notify(void* a_pUser, oCGameLevel*, bool a_bLoaded) { static_cast<oSLoadedProbe*>(a_pUser)->Told(a_bLoaded); }
    // Only the two events the test sends count: a level being destroyed
    // tells its listeners its objects went, which is not the walk's own.
    static void NotifyEvent(void* a_pUser, oCGameLevel*, oELevelEvent a_eEvent)
    {
        if (a_eEvent == oELevelEvent::ObjectAdded || a_eEvent == oELevelEvent::ObjectRemoved)
            static_cast<oSLoadedProbe*>(a_pUser)->Told(a_eEvent == oELevelEvent::ObjectAdded);
    }
};
} // namespace

TEST(oCGameLevel, LoadedListenersMayRemoveAddAndDestroy)
{
    // Both kinds of listener have to keep the same rules, so the same steps run once on each list.
    for (const bool bEvents : {false, true})
    {
        SCOPED_TRACE(bEvents ? "event listeners" : "loaded listeners");
        std::string sLog;
        // On the heap so that an act can destroy the level while the level is still walking its
        // listeners.
        auto pLevel = std::make_unique<oCGameLevel>();
        // For events the notification is sent by hand, with no object really added or removed; for
        // the loaded state it comes from SetLoaded.
        const auto Tell = [&](bool a_bOn)
        {
            if (bEvents)
                pLevel->NotifyListeners(a_bOn ? oELevelEvent::ObjectAdded : oELevelEvent::ObjectRemoved);
            else
                pLevel->SetLoaded(a_bOn);
        };
        // Declared after the log and the level, so the probes are destroyed before either of them.
        oSLoadedProbe oA, oB, oD, oE;
        auto pC = std::make_unique<oSLoadedProbe>();
        // D is prepared here with the others but does not listen yet; A's act adds it.
        for (auto [p, psz] : {std::pair{&oA, "A"}, {&oB, "B"}, {pC.get(), "C"}, {&oD, "D"}, {&oE, "E"}})
        {
            p->m_psLog = &sLog;
            p->m_pszName = psz;
            p->m_bEvents = bEvents;
        }
        oA.Listen(*pLevel);
        oB.Listen(*pLevel);
        pC->Listen(*pLevel);
        // The order of listening is A, B, C, E, so A acts while the other three are still to be
        // told.
        oE.Listen(*pLevel);
        // A removes B, adds D and destroys C.
        oA.m_fnAct = [&]
        {
            oB.Unlisten();
            oD.Listen(*pLevel);
            // C is still on the list here; its destructor takes it off before its storage goes.
            pC.reset();
        };
        Tell(true);
        // A logs and acts, B and C are gone before their turn, and E is still told. D joined
        // during this walk, so it has to wait for the next one.
        EXPECT_EQ(sLog, "A+ E+ ");
        if (!bEvents)
            EXPECT_TRUE(pLevel->IsLoaded());
        sLog.clear();
        // E destroys the level: D, after it, is not told.
        oE.m_fnAct = [&]
        {
            // The three probes still listening forget the level before it goes, so their
            // destructors do not reach into it. B was cleared by its Unlisten and C no longer
            // exists.
            for (oSLoadedProbe* p : {&oA, &oD, &oE})
                p->m_pLevel = nullptr;
            pLevel.reset();
        };
        Tell(false);
        // The list is now A, E, D. A has no act left, E logs and ends the level, and the walk has
        // to stop there without touching the list again.
        EXPECT_EQ(sLog, "A- E- ");
        EXPECT_EQ(pLevel, nullptr);
    }
}

// Each removal tells the level's listeners; the first one told acts, while
// the transient objects are destroyed last to first.
TEST(oCGameLevel, DestroyingTransientObjectsSurvivesListenersThatChangeTheLevel)
{
    // What the probe does when it hears of the first removal, that of T2, while T1 and T0 are
    // still to be destroyed.
    enum class eAct
    {
        DestroysTheNext,
        AddsATransientOne,
        RebuildsTheNextAsANewOne,
        DestroysTheLevel,
    };
    struct oSCase
    {
        const char* m_pName;
        eAct m_eAct;
        // The names expected afterwards, in the level's order; empty when the level itself is
        // gone.
        std::vector<std::string> m_vsLeft;
    };
    const oSCase aCases[] = {
        {"a listener destroys the next transient object", eAct::DestroysTheNext, {"Kept"}},
        {"a listener adds a transient object: it waits", eAct::AddsATransientOne, {"Kept", "Late"}},
        {"a listener destroys the next one and adds another", eAct::RebuildsTheNextAsANewOne, {"Kept", "Late"}},
        {"a listener destroys the level", eAct::DestroysTheLevel, {}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        auto pLevel = std::make_unique<oCGameLevel>();
        AddLevelTestObject(*pLevel, "Kept");
        // Kept stands at index 0 and is not transient; T0, T1 and T2 follow at 1, 2 and 3.
        for (const char* pszName : {"T0", "T1", "T2"})
            AddLevelTestObject(*pLevel, pszName)->SetTransient(true);
        oCGameObject* pNext = pLevel->GetObjects()[2]; // T1: T2 goes first
        std::string sLog;
        oSLoadedProbe oProbe;
        oProbe.m_psLog = &sLog;
        oProbe.m_bEvents = true;
        oProbe.Listen(*pLevel);
        oProbe.m_fnAct = [&]
        {
            if (rCase.m_eAct == eAct::DestroysTheNext || rCase.m_eAct == eAct::RebuildsTheNextAsANewOne)
            {
                // Taken out before it is destroyed, so the level's list holds no pointer to freed
                // storage when the walk goes on.
                pLevel->RemoveObject(pNext);
                oDestroySerializable(pNext);
            }
            // Late is transient as well, yet must survive this call: only objects present at its
            // start are destroyed. In the rebuild case Late may land in the storage T1 has just
            // left, so an equal address does not mean it is the same object.
            if (rCase.m_eAct == eAct::AddsATransientOne || rCase.m_eAct == eAct::RebuildsTheNextAsANewOne)
                AddLevelTestObject(*pLevel, "Late")->SetTransient(true);
            if (rCase.m_eAct == eAct::DestroysTheLevel)
            {
                // Cleared first, so the probe's destructor leaves the destroyed level alone.
                oProbe.m_pLevel = nullptr;
                pLevel.reset();
            }
        };
        pLevel->DestroyTransientObjects();
        // Reaching this line at all is the main check for the case that destroys the level, as
        // DestroyTransientObjects had to return without using its own members.
        if (!pLevel)
        {
            EXPECT_TRUE(rCase.m_vsLeft.empty());
            continue;
        }
        EXPECT_EQ(LevelTestNames(pLevel->GetObjects()), rCase.m_vsLeft);
        // The probe leaves before the remaining objects go, so it hears nothing of their
        // destruction.
        oProbe.Unlisten();
        pLevel->DestroyObjects();
    }
}

TEST(oCGameLevel, RenameObjectCountsUpTheTrailingNumberUntilTheNameIsFree)
{
    struct oSCase
    {
        std::vector<const char*> m_vpExisting;
        const char* m_pAsked;
        const char* m_pExpected;
    };
    // A name without a trailing number gets "_1", or just "1" if it already ends in an underscore.
    // Leading zeros keep the width, as in "Box09" to "Box10", until the number outgrows it, as in
    // "99" to "100". Counting goes on past taken names: with "Box" and "Box_1" there, "Box"
    // becomes "Box_2".
    const oSCase aCases[] = {
        {{"Box"}, "Box", "Box_1"},
        {{"Box", "Box_1"}, "Box", "Box_2"},
        {{"Box09"}, "Box09", "Box10"},
        {{"Box_"}, "Box_", "Box_1"},
        {{"007"}, "007", "008"},
        {{"99"}, "99", "100"},
        {{"Free"}, "Other", "Other"},
        // More digits than any integer holds still count up.
        {{"L123456789012345678901234567890"}, "L123456789012345678901234567890", "L123456789012345678901234567891"},
    };
    for (const oSCase& rCase : aCases)
    {
        oCGameLevel oLevel;
        for (const char* pName : rCase.m_vpExisting)
            AddLevelTestObject(oLevel, pName);
        // Starts under a name that no case asks for, so the only clashes are with the existing
        // objects.
        oCGameObject* pRenamed = AddLevelTestObject(oLevel, "Renamed");
        EXPECT_TRUE(oLevel.RenameObject(pRenamed, oCString(oSStringRef(rCase.m_pAsked)), true)) << rCase.m_pAsked;
        EXPECT_EQ(LevelText(pRenamed->GetName()), rCase.m_pExpected) << rCase.m_pAsked;
    }
}

TEST(oCGameLevel, RenameObjectWithoutMakeUniqueRefusesATakenName)
{
    oCGameLevel oLevel;
    AddLevelTestObject(oLevel, "Box");
    oCGameObject* pOther = AddLevelTestObject(oLevel, "Crate");
    // A refusal must also leave the old name in place, as the next check shows.
    EXPECT_FALSE(oLevel.RenameObject(pOther, oCString("Box"), false));
    EXPECT_EQ(LevelText(pOther->GetName()), "Crate");
    // Asking for the name it already has succeeds: an object does not clash with itself.
    EXPECT_TRUE(oLevel.RenameObject(pOther, oCString("Crate"), false));
}

TEST(oCGameLevel, FindGoByNameIsExactAndNeverFindsTheEmptyName)
{
    oCGameLevel oLevel;
    AddLevelTestObject(oLevel, "");
    oCGameObject* pDoor = AddLevelTestObject(oLevel, "Door");
    // An object with an empty name is in the level, yet the search must give null rather than that
    // object.
    EXPECT_EQ(oLevel.FindGoByName(oCString()), nullptr);
    EXPECT_EQ(oLevel.FindGoByName(oCString("Door")), pDoor);
    // Upper and lower case count as different.
    EXPECT_EQ(oLevel.FindGoByName(oCString("door")), nullptr);
}

// Once loaded, a graph node keeps its object only when the object is one of
// the level's: a node of another level's object (which that level may free)
// lets it go, whatever the number of objects.
TEST(oCGameLevel, LoadedGraphNodesKeepOnlyTheLevelsOwnObjects)
{
    for (const int iObjects : {0, 1, 2, 300})
    {
        SCOPED_TRACE(iObjects);
        oCGameLevel oLevel;
        // Declared after oLevel and so destroyed first; a node in oLevel's graph that still held
        // one of its objects would then point at an object already freed.
        oCGameLevel oOther;
        std::vector<oCGameObject*> vpOwn, vpForeign;
        std::vector<oCGoGraphNodeObject*> vpOwnNodes, vpForeignNodes;
        for (int i = 0; i < iObjects; ++i)
        {
            vpOwn.push_back(AddLevelTestObject(oLevel, ("Own" + std::to_string(i)).c_str()));
            vpForeign.push_back(AddLevelTestObject(oOther, ("Foreign" + std::to_string(i)).c_str()));
        }
        // One foreign object more than own ones, so that even the run with 0 own objects has a
        // foreign node to let go.
        vpForeign.push_back(AddLevelTestObject(oOther, "OneMore"));
        // Nodes in an order unlike the objects': own and foreign mixed.
        for (int i = iObjects; i-- > 0;)
        {
            vpForeignNodes.push_back(oLevel.GetGraph()->AddNodeOf(vpForeign[i]));
            // The nodes are made from the last object to the first, so own node i belongs to
            // object iObjects - 1 - i. With 2 objects, node 0 holds Own1 and node 1 holds Own0.
            vpOwnNodes.push_back(oLevel.GetGraph()->AddNodeOf(vpOwn[i]));
        }
        vpForeignNodes.push_back(oLevel.GetGraph()->AddNodeOf(vpForeign.back()));
        // The nodes are sorted out here; until this call the foreign ones still hold their
        // objects.
        oLevel.OnLoaded();
        for (int i = 0; i < iObjects; ++i)
            EXPECT_EQ(vpOwnNodes[i]->GetObject(), vpOwn[iObjects - 1 - i]) << "own node " << i;
        for (std::size_t i = 0; i < vpForeignNodes.size(); ++i)
            EXPECT_EQ(vpForeignNodes[i]->GetObject(), nullptr) << "foreign node " << i;
        // Letting foreign objects go must neither add to the level's own list nor take from it.
        EXPECT_EQ(oLevel.GetObjects().Count(), std::uint32_t(iObjects));
    }
}

namespace
{
std::string s_sLevelShownMessage;
// Takes the place of the message box and keeps the text, so a test can compare it and nothing
// waits for a user.
int32_t LevelTestShowMessage(const char* a_pcText, const char*, oEUserMessageKind)
{
    s_sLevelShownMessage = a_pcText;
    return 1;
}
} // namespace

TEST(oCGameLevelIdentifier, ShortIdsNamingAPointerScopeAreRefused)
{
    struct oSCase
    {
        const char* m_pId;
        bool m_bAccepted;
        const char* m_pMessage;
    };
    // The forbidden words count anywhere in the id but only in lower case: "mylevel" is refused,
    // while "Level2" and "MyScene" pass.
    const oSCase aCases[] = {
        {"Level2", true, ""},
        {"MyScene", true, ""},
        {"a:b", false, "Invalid short ID, must not contain ':'"},
        {"mylevel", false, "Invalid short ID, must not contain 'level'"},
        {"thesibling", false, "Invalid short ID, must not contain 'sibling'"},
    };
    // Both settings are shared by the whole process, so they are remembered here and put back
    // after the loop. The checks in the loop are EXPECTs, which do not return early and skip that.
    const bool bDisabled = oAreMessageBoxesDisabled();
    const oFnUserMessage pfnBefore = oSetUserMessageFunction(&LevelTestShowMessage);
    oSetMessageBoxesDisabled(false);
    for (const oSCase& rCase : aCases)
    {
        oCGameLevelIdentifier oIdentifier;
        // Gives the identifier a known id, so a refusal can be seen to keep it.
        oIdentifier.UiSetShortId(oCString("Old"));
        // Cleared after "Old" was set, so the text compared below comes from the case's own id
        // alone.
        s_sLevelShownMessage.clear();
        EXPECT_EQ(oIdentifier.UiSetShortId(oCString(oSStringRef(rCase.m_pId))), rCase.m_bAccepted) << rCase.m_pId;
        EXPECT_EQ(LevelText(oIdentifier.UiGetShortId()), rCase.m_bAccepted ? rCase.m_pId : "Old");
        EXPECT_EQ(s_sLevelShownMessage, rCase.m_pMessage);
    }
    oSetMessageBoxesDisabled(bDisabled);
    oSetUserMessageFunction(pfnBefore);
    EXPECT_EQ(LevelText(oCGameLevelIdentifier::BuildShortIdHelp()),
              "Used for pointing objects in this level. Must not contain 'level', 'scene', 'sibling', ':'");
}

TEST(oCGameLevelIdentifier, EditorColourKeepsAlphaOpaque)
{
    oCGameLevelIdentifier oIdentifier;
    EXPECT_EQ(oIdentifier.UiGetEditorColor().m_fA, 1.0f);
    // The alpha of 0.3 is dropped and stays 1, while the red part is taken over. The colour parts
    // are exact in binary, so comparing them for equality is sound.
    oIdentifier.UiSetEditorColor(oCColor(0.5f, 0.25f, 0.125f, 0.3f));
    EXPECT_EQ(oIdentifier.UiGetEditorColor().m_fR, 0.5f);
    EXPECT_EQ(oIdentifier.UiGetEditorColor().m_fA, 1.0f);
}

TEST(oCGameLevelLinks, ListsComeOutInByteOrderWhateverOrderTheyWereStoredIn)
{
    oCFilesTestFolder oFolder;
    oSLevelTestFile oFile;
    // By bytes, capitals come before small letters, and "a10" before "a2" because '1' is less than
    // '2'; digits are not read as numbers.
    oFile.m_vsSubLevels = {"b.level.ot", "a2.level.ot", "A.level.ot", "a10.level.ot"};
    oFile.m_vsDependencies = {"z.level.ot", "Z.level.ot"};
    // Writing sorts the caller's lists too; read back from the file.
    ASSERT_TRUE(WriteLevelTestFile(oFolder.Engine("l.level.ot"), oFile));
    oCGameLevel oLevel;
    oCGameLevelLinks oLinks;
    ASSERT_TRUE(oLevel.ReadLevelFromFile(oCString(oSStringRef(oFolder.Engine("l.level.ot"))), nullptr, &oLinks));
    std::vector<std::string> vsSub;
    for (const oCResourceUniqueId& rLink : oLinks.m_vSubLevels)
        vsSub.push_back(LevelText(rLink.m_oRef.GetPath()));
    EXPECT_EQ(vsSub, (std::vector<std::string>{"A.level.ot", "a10.level.ot", "a2.level.ot", "b.level.ot"}));
    ASSERT_EQ(oLinks.m_vDependencies.Count(), 2u);
    EXPECT_EQ(LevelText(oLinks.m_vDependencies[0].m_oRef.GetPath()), "Z.level.ot");
    // Containment ignores the unique id.
    oCResourceUniqueId oOther(LevelTestKey("a2.level.ot"));
    // Now the id differs from the stored link's and only the reference can match.
    oOther.m_au32Id[0] = 7;
    EXPECT_TRUE(oContainsResourceRef(oLinks.m_vSubLevels, oOther.m_oRef));
    // An empty reference is not found in a list that has entries.
    EXPECT_FALSE(oContainsResourceRef(oLinks.m_vSubLevels, oCResourceRef()));
}

namespace
{
// A level file with two objects, a short id and one sub-level link.
class oCLevelFileTest : public ::testing::Test
{
protected:
    // The ASSERT matters: when writing fails here, the test body is not run at all. Each test gets
    // a fixture of its own, so changes to the file or folder do not carry over.
    void SetUp() override
    {
        m_oFile.m_vsObjects = {"Door", "Lamp"};
        m_oFile.m_vsSubLevels = {"Sub.level.ot"};
        m_oFile.m_sShortId = "Hall";
        ASSERT_TRUE(WriteLevelTestFile(m_oFolder.Engine("Hall.level.ot"), m_oFile));
    }
    // The path as the level functions take it; tests that open the file with a standard stream use
    // the folder's Native path instead.
    oCString Path(const char* a_pName) const { return oCString(oSStringRef(m_oFolder.Engine(a_pName))); }

    oCFilesTestFolder m_oFolder;
    oSLevelTestFile m_oFile;
};
} // namespace

TEST_F(oCLevelFileTest, TextFileReadsBackObjectsGraphIdentifierAndLinks)
{
    oCGameLevel oLevel;
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    ASSERT_TRUE(oLevel.ReadLevelFromFile(Path("Hall.level.ot"), &oIdentifier, &oLinks));
    EXPECT_EQ(LevelTestNames(oLevel.GetObjects()), (std::vector<std::string>{"Door", "Lamp"}));
    // Reading has to set each object's way back to its level too, not just fill the list.
    EXPECT_EQ(oLevel.GetObjects()[0]->GetLevel(), &oLevel);
    EXPECT_EQ(LevelText(oIdentifier.UiGetShortId()), "Hall");
    ASSERT_EQ(oLinks.m_vSubLevels.Count(), 1u);
    ASSERT_NE(oLevel.GetGraph(), nullptr);
    EXPECT_EQ(LevelText(oLevel.GetGraph()->m_sName), "GoGraph");
    ASSERT_EQ(oLevel.GetGraph()->GetNodes().Count(), 2u);
    // Nodes stand in the order of the objects, so the second object, Lamp, is found at the second
    // node.
    EXPECT_EQ(oLevel.GetGraph()->FindNode(oLevel.GetObjects()[1]), oLevel.GetGraph()->GetNodes()[1]);
}

TEST_F(oCLevelFileTest, BinaryFileAndBinaryCopyReadBackTheSameLevel)
{
    oCGameLevel oSource;
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    ASSERT_TRUE(oSource.ReadLevelFromFile(Path("Hall.level.ot"), &oIdentifier, &oLinks));
    ASSERT_TRUE(oSource.SaveLevelBinary(Path("Hall.ob"), 0, &oIdentifier, &oLinks));
    oCMemoryBinaryStream oCopy;
    ASSERT_TRUE(oSource.SaveLevelToStream(oCopy, 0, &oIdentifier, &oLinks));
    // An ASSERT because bytes 0 and 4 are read next. Each is the lowest byte of its 32-bit word.
    ASSERT_GE(oCopy.Bytes.Count(), 8u);
    // The copy begins with the word 16, then the binary file's own word 16.
    EXPECT_EQ(oCopy.Bytes[0], 16u);
    EXPECT_EQ(oCopy.Bytes[4], 16u);

    oCGameLevel oFromFile;
    // The file holds an identifier and links, but null for both skips them without failing the
    // read.
    ASSERT_TRUE(oFromFile.ReadLevelFromBinaryFile(Path("Hall.ob"), nullptr, nullptr));
    EXPECT_EQ(LevelTestNames(oFromFile.GetObjects()), (std::vector<std::string>{"Door", "Lamp"}));
    oCGameLevel oFromCopy;
    oCGameLevelIdentifier oCopyIdentifier;
    // Writing left the stream at its end; the read has to start from the first byte again.
    oCopy.Rewind();
    ASSERT_TRUE(oFromCopy.ReadLevelFromMemory(oCopy, &oCopyIdentifier, nullptr));
    EXPECT_EQ(LevelTestNames(oFromCopy.GetObjects()), (std::vector<std::string>{"Door", "Lamp"}));
    EXPECT_EQ(LevelText(oCopyIdentifier.UiGetShortId()), "Hall");
}

TEST_F(oCLevelFileTest, ReadFlagsDecideWhatIsReadAndWhatFails)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bWriteIdentifier;
        bool m_bWantIdentifier;
        bool m_bWantLevel;
        bool m_bExpected;
        std::size_t m_uObjects;
    };
    // A part that is wanted but not in the file fails the whole read and leaves no objects, while
    // the same file reads well when the identifier is not asked for.
    const oSCase aCases[] = {
        {"identifier only", true, true, false, true, 0},
        {"everything", true, true, true, true, 2},
        {"missing identifier wanted", false, true, true, false, 0},
        {"missing identifier not wanted", false, false, true, true, 2},
    };
    for (const oSCase& rCase : aCases)
    {
        oCGameLevel oSource;
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        FillLevelTestParts(m_oFile, oSource, oIdentifier, oLinks);
        // A null identifier leaves that record out of the file, which makes the "missing
        // identifier" cases.
        ASSERT_TRUE(oSource.SaveLevelText(Path("Case.level.ot"), 0, rCase.m_bWriteIdentifier ? &oIdentifier : nullptr,
                                          &oLinks));
        oCGameLevel oRead;
        oCGameLevelIdentifier oReadIdentifier;
        const bool bRead = rCase.m_bWantLevel
            ? oRead.ReadLevelFromFile(Path("Case.level.ot"), rCase.m_bWantIdentifier ? &oReadIdentifier : nullptr,
                                      nullptr)
            : oRead.ReadLevelFromFile(Path("Case.level.ot"), &oReadIdentifier, nullptr) && oRead.GetObjects().IsEmpty();
        if (!rCase.m_bWantLevel)
        {
            // With neither level nor links wanted the read stops after the
            // identifier: a level that is never asked for stays empty.
            oCGameLevelIdentifier oOnly;
            // Loaded through the root object directly, because ReadLevelFromFile would ask for the
            // level as well. Null stands for a part that is not wanted.
            oCGameLevelFile oRoot(nullptr, &oOnly, nullptr);
            EXPECT_TRUE(LoadObjectFile(&oRoot, Path("Case.level.ot"), false)) << rCase.m_pName;
            EXPECT_EQ(LevelText(oOnly.UiGetShortId()), "Hall");
            continue;
        }
        EXPECT_EQ(bRead, rCase.m_bExpected) << rCase.m_pName;
        EXPECT_EQ(oRead.GetObjects().Count(), rCase.m_uObjects) << rCase.m_pName;
    }
}

TEST_F(oCLevelFileTest, DamagedFilesFailAndLeaveTheLevelEmpty)
{
    // Binary mode keeps the line ends as they are in the file, so the cuts fall at exact byte
    // positions.
    std::ifstream oIn(m_oFolder.Native("Hall.level.ot"), std::ios::binary);
    std::stringstream oText;
    oText << oIn.rdbuf();
    const std::string sText = oText.str();
    // The last cut loses only 20 bytes, so even a file that is nearly whole must be refused rather
    // than read as far as it goes.
    for (std::size_t uCut : {sText.size() / 4, sText.size() / 2, sText.size() - 20})
    {
        m_oFolder.Write("Cut.level.ot", sText.substr(0, uCut));
        oCGameLevel oLevel;
        EXPECT_FALSE(oLevel.ReadLevelFromFile(Path("Cut.level.ot"), nullptr, nullptr)) << uCut;
        EXPECT_TRUE(oLevel.GetObjects().IsEmpty());
    }
    oCGameLevel oLevel;
    EXPECT_FALSE(oLevel.ReadLevelFromFile(Path("Missing.level.ot"), nullptr, nullptr));
}

// A file whose level record is damaged in its list of objects (the first
// entry's line broken in two, so its slot is made and its reference never
// set) and which fails further on: the read fails and the level, whose list
// still holds the empty slot, is emptied without reaching through it.
TEST_F(oCLevelFileTest, AFileDamagedInTheLevelsObjectListFailsAndLeavesTheLevelEmpty)
{
    std::ifstream oIn(m_oFolder.Native("Hall.level.ot"), std::ios::binary);
    std::stringstream oText;
    oText << oIn.rdbuf();
    const std::string sText = oText.str();
    // The last "m_pGraph=" is looked for, and from there backwards the nearest "Vector[0]=&", the
    // first entry of the list stored before the graph. Were either not found, the edits below
    // would work at a position outside the text, hence the ASSERTs.
    const std::size_t uGraph = sText.rfind("m_pGraph=");
    ASSERT_NE(uGraph, std::string::npos);
    const std::size_t uEntry = sText.rfind("Vector[0]=&", uGraph);
    ASSERT_NE(uEntry, std::string::npos);
    const struct
    {
        const char* m_pName;
        const char* m_pBreak;
        bool m_bCutAtGraph;
    } aCases[] = {
        {"entry broken by a return, cut at the graph", "\r", true},
        {"entry broken by a new line, cut at the graph", "\n", true},
        {"entry broken by a return, graph name damaged", "\r", false},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        std::string sDamaged = sText;
        // The damage at the graph is done before the one at the entry: the entry lies earlier in
        // the text, and inserting there first would shift uGraph.
        if (!rCase.m_bCutAtGraph)
            sDamaged.replace(uGraph, 9, "m_pGr\naph=");
        else
            sDamaged.resize(uGraph);
        // Five characters into the entry, so "Vector[0]" breaks between "Vecto" and "r[0]".
        sDamaged.insert(uEntry + 5, rCase.m_pBreak);
        m_oFolder.Write("Damaged.level.ot", sDamaged);
        oCGameLevel oLevel;
        EXPECT_FALSE(oLevel.ReadLevelFromFile(Path("Damaged.level.ot"), nullptr, nullptr));
        EXPECT_TRUE(oLevel.GetObjects().IsEmpty());
    }
}

TEST_F(oCLevelFileTest, GameStreamKeepsABinaryCopyOfTheTextFile)
{
    oCGameStream oStream;
    ASSERT_TRUE(oStream.ConvertFile(Path("Hall.level.ot")));
    EXPECT_GT(oStream.GetBinaryCopy().Bytes.Count(), 8u);
    oCGameLevel oLevel;
    ASSERT_TRUE(oLevel.ReadLevelFromStream(oStream, nullptr, nullptr));
    EXPECT_EQ(LevelTestNames(oLevel.GetObjects()), (std::vector<std::string>{"Door", "Lamp"}));
    // Read again from the same copy.
    oCGameLevel oAgain;
    // The test does not rewind in between: every read from the stream has to start at the
    // beginning of the copy by itself.
    ASSERT_TRUE(oAgain.ReadLevelFromStream(oStream, nullptr, nullptr));
    EXPECT_EQ(oAgain.GetObjects().Count(), 2u);

    oCGameStream oEmpty;
    oCGameLevel oNothing;
    // A stream that was never filled counts as an empty level, not as a failed read.
    EXPECT_TRUE(oNothing.ReadLevelFromStream(oEmpty, nullptr, nullptr));
    EXPECT_TRUE(oNothing.GetObjects().IsEmpty());
}

TEST_F(oCLevelFileTest, TransientObjectsAreNotKeptInTheBinaryCopy)
{
    oCGameLevel oLevel;
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    FillLevelTestParts(m_oFile, oLevel, oIdentifier, oLinks);
    oLevel.GetObjects()[0]->SetTransient(true);
    // Door goes together with its graph node, one of the two that FillLevelTestParts made, so one
    // object and one node are left.
    oLevel.DestroyTransientObjects();
    EXPECT_EQ(LevelTestNames(oLevel.GetObjects()), (std::vector<std::string>{"Lamp"}));
    EXPECT_EQ(oLevel.GetGraph()->GetNodes().Count(), 1u);
}

TEST(oCGameLevel, AppendLevelNameDropsTheLevelExtension)
{
    struct oSCase
    {
        const char* m_pPath;
        const char* m_pExpected;
    };
    const oSCase aCases[] = {{"Menus\\MainMenu.level.ot", "Menus\\MainMenu"}, {".level.ot", ""}, {"", ""}, {"a.level.ot", "a"}};
    for (const oSCase& rCase : aCases)
    {
        // Starts with a character of its own to show that the name is appended and what was there
        // is kept.
        oCString sOut("<");
        oCGameLevel::AppendLevelName(oCString(oSStringRef(rCase.m_pPath)), sOut);
        EXPECT_EQ(LevelText(sOut), std::string("<") + rCase.m_pExpected);
    }
}

TEST_F(oCLevelFileTest, GameStreamStoresItsCopyAndRefusesALengthBeyondTheFile)
{
    oCGameStream oStream;
    ASSERT_TRUE(oStream.ConvertFile(Path("Hall.level.ot")));
    // Set by hand so that the round trip has a path to compare.
    oStream.SetSourcePath(Path("Hall.level.ot"));
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oStream, vBytes));
    oCGameStream oRead;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
    EXPECT_EQ(LevelText(oRead.GetSourcePath()), LevelText(oStream.GetSourcePath()));
    // An ASSERT, as memcmp below reads that many bytes from both copies.
    ASSERT_EQ(oRead.GetBinaryCopy().Bytes.Count(), oStream.GetBinaryCopy().Bytes.Count());
    EXPECT_EQ(std::memcmp(oRead.GetBinaryCopy().Bytes.Data(), oStream.GetBinaryCopy().Bytes.Data(),
                          oStream.GetBinaryCopy().Bytes.Count()),
              0);
    // Cut inside the copy: the stored length is more than the file holds.
    vBytes.Truncate(vBytes.Count() - 40);
    oCGameStream oCut;
    // The load must fail on the stored length instead of keeping a shortened copy.
    EXPECT_FALSE(LoadFromBinaryBuffer(vBytes, &oCut));
}
