/*
 * Checks a cinematic bloc that hangs a scene node under another node while it runs and puts it
 * back when it stops or rewinds. The fixture starts the graphics engine, builds a small scene
 * graph and points one bloc at it; the tests then change the bloc's fields, drive it through its
 * start and stop calls, and read the result from the prop's parent, its frame matrix and the
 * scene's running list. The last test leaves the graph alone and passes the bloc's record through
 * load and save as bytes. The engine has to be up before the nodes are made, and the nodes have to
 * be gone before it closes.
 */
#include "Legacy/Cinematics/CKAttachObjectsCinematicBloc.h"
#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKCinematicSceneData.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Tools/LegacyRecords/oLegacyCinematicRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Stub that links the actor data to a node: the bloc gets from m_oActor through m_pHook to this
// hook, and from its m_pNode to the animated node. Saving and loading touch no file and just
// answer 1.
class KAttachActorHook : public IKHook
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 2; }
    int GetClassId() const override { return 250; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
};

// A prop at (5, 0, 0) under a shelf, an actor on an animated node, a parent
// branch and the world root; the attach matrix places at (7, 0, 0).
class KAttachBlocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        int iWindow = 0;
        ASSERT_TRUE(GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxEngineOpen(&iWindow) && GfxEngineStart());
        m_pProp = std::make_unique<CSGLeaf>();
        m_pShelf = std::make_unique<CSGBranch>();
        m_pParent = std::make_unique<CSGBranch>();
        m_pRoot = std::make_unique<CSGBranch>();
        m_pActorNode = std::make_unique<CAnimatedNode>();
        // PropX and PutPropOnShelf dereference the frame without a check, so a prop without one
        // must end the test here.
        ASSERT_NE(m_pProp->GetFrame(), nullptr);
        oGetLegacyYellowPages()->SetSceneRoot(m_pRoot.get());
        m_oHook.m_pNode = m_pActorNode.get();
        m_oActor.m_pHook = &m_oHook;
        m_oBloc.m_pScene = &m_oScene;
        m_oBloc.m_pNode = m_pProp.get();
        m_oBloc.m_pParentNode = m_pParent.get();
        m_oBloc.m_vAttachPosition = GfxVector3{1.0f, 2.0f, 3.0f};
        // The attach test sets this switch per row; the refusal test relies on this value for its
        // final rewind.
        m_oBloc.m_u8Restore = 1;
        GfxMatrixSetIdentity(&m_oBloc.m_oAttachMatrix);
        m_oBloc.m_oAttachMatrix.m_vPos = GfxVector3{7.0f, 0.0f, 0.0f};
    }
    void TearDown() override
    {
        // A test may end with the bloc still running, as the refusal test does after its rewind,
        // so the list is emptied while bloc and nodes still exist.
        m_oScene.UnlinkRunning();
        oGetLegacyYellowPages()->SetSceneRoot(nullptr);
        // The prop can be under any of these four, depending on where the test stopped, so each is
        // asked to let it go before the nodes are freed. The cast gives the braced list a single
        // element type.
        for (CSGBranch* p : {m_pShelf.get(), m_pParent.get(), m_pRoot.get(), static_cast<CSGBranch*>(m_pActorNode.get())})
            p->RemoveChild(m_pProp.get());
        m_pActorNode.reset();
        m_pRoot.reset();
        m_pParent.reset();
        m_pShelf.reset();
        m_pProp.reset();
        if (GfxEngineGetState() == GfxEngineStateStarted)
            GfxEngineStop();
        // The state is read again because stopping a started engine should leave it opened, and it
        // then still has to be closed.
        if (GfxEngineGetState() == GfxEngineStateOpened)
            GfxEngineClose();
        GfxEngineTerm();
    }
    // The start place x = 5 differs from the attach position (1), the attach matrix (7) and the
    // preset restore position (9), so PropX alone tells which one was applied.
    void PutPropOnShelf()
    {
        m_pShelf->AddChild(m_pProp.get());
        GfxMatrixSetIdentity(&m_pProp->GetFrame()->m_oModel);
        SetNodeMatrixPosition(m_pProp.get(), GfxVector3{5.0f, 0.0f, 0.0f});
    }
    float PropX() const { return m_pProp->GetFrame()->m_oModel.m_vPos.x; }

    std::unique_ptr<CSGLeaf> m_pProp;
    std::unique_ptr<CSGBranch> m_pShelf, m_pParent, m_pRoot;
    std::unique_ptr<CAnimatedNode> m_pActorNode;
    KAttachActorHook m_oHook;
    CKCinematicSceneData m_oActor;
    CKCinematicScene m_oScene;
    CKAttachObjectsCinematicBloc m_oBloc;
};
} // namespace

TEST_F(KAttachBlocTest, ChildAttachesGoToTheActorOrTheParentAndComeBackUnderTheWorldRoot)
{
    struct SCase
    {
        const char* m_pName;
        bool m_bActor, m_bUseParent, m_bOnShelf, m_bRestore;
        int m_iParent;          // while attached: 0 actor, 1 parent
        float m_fAttachedX;     // 1: the attach position, 7: the attach matrix
        bool m_bUnderRootAfter; // else no parent after the stop
    };
    // The third row has both targets set: the switch wins over the actor, so the prop lands under
    // m_pParent at x = 7, just as in the second row without an actor.
    const SCase aCases[] = {
        {"actor: the attach position, no matrix", true, false, true, true, 0, 1.0f, true},
        {"no actor: the parent and the matrix", false, false, true, true, 1, 7.0f, true},
        {"actor with the use-parent switch", true, true, true, true, 1, 7.0f, true},
        {"no parent at the start: not restored", true, false, false, true, 0, 1.0f, false},
        {"restore switch off", true, false, true, false, 0, 1.0f, false},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        if (r.m_bOnShelf)
            PutPropOnShelf();
        // All rows share one bloc, so the previous parent is cleared here; otherwise the shelf
        // from row three could still be there in row four, which expects null.
        m_oBloc.m_pPreviousParent = nullptr;
        m_oBloc.m_pActor = r.m_bActor ? &m_oActor : nullptr;
        m_oBloc.m_u8UseParent = r.m_bUseParent ? 1 : 0;
        m_oBloc.m_u8Restore = r.m_bRestore ? 1 : 0;
        // A decoy: the restored rows expect x = 5 after the stop, so a Start that failed to store
        // the prop's own place would show up as 9.
        m_oBloc.m_vRestorePosition = GfxVector3{9.0f, 0.0f, 0.0f};
        m_oBloc.m_u32Flags = IKCinematicElement::FlagUpdates;
        m_oBloc.Start();
        EXPECT_TRUE(m_oScene.IsInRunningList(&m_oBloc));
        CSGBranch* pExpected = r.m_iParent == 0 ? static_cast<CSGBranch*>(m_pActorNode.get()) : m_pParent.get();
        EXPECT_EQ(pExpected, m_pProp->m_pParent);
        EXPECT_FLOAT_EQ(r.m_fAttachedX, PropX());
        EXPECT_EQ(r.m_bOnShelf ? m_pShelf.get() : nullptr, m_oBloc.m_pPreviousParent);
        // It never ends by itself.
        m_oBloc.Update(nullptr);
        EXPECT_TRUE(m_oScene.IsInRunningList(&m_oBloc));
        m_oBloc.Stop();
        EXPECT_FALSE(m_oScene.IsInRunningList(&m_oBloc));
        EXPECT_EQ(r.m_bUnderRootAfter ? m_pRoot.get() : nullptr, m_pProp->m_pParent);
        if (r.m_bUnderRootAfter)
        {
            // At its place and matrix of the start.
            EXPECT_FLOAT_EQ(5.0f, PropX());
        }
        // Rows one to three leave the prop under the root, and row four needs it to start without
        // a parent.
        if (m_pProp->m_pParent)
            m_pProp->m_pParent->RemoveChild(m_pProp.get());
    }
}

TEST_F(KAttachBlocTest, BlocsWithNothingToAttachEndAtOnceAndSelfAttachesAreRefused)
{
    // With no node, Start marks the bloc done and never enters it in the running list. Below, a
    // node with neither parent nor actor stays out of the list too.
    m_oBloc.m_pNode = nullptr;
    m_oBloc.Start();
    EXPECT_TRUE(m_oBloc.HasFlag(IKCinematicElement::FlagDone));
    EXPECT_FALSE(m_oScene.IsInRunningList(&m_oBloc));
    m_oBloc.m_pNode = m_pProp.get();
    m_oBloc.m_pParentNode = nullptr;
    m_oBloc.m_pActor = nullptr;
    m_oBloc.Start();
    EXPECT_FALSE(m_oScene.IsInRunningList(&m_oBloc));
    // The parent is the node itself (or holds the node's own parent chain):
    // the scene graph refuses, and the stop finds nothing to undo.
    m_oBloc.m_pNode = m_pParent.get();
    m_pParent->AddChild(m_pProp.get());
    m_oBloc.m_pParentNode = m_pParent.get();
    m_oBloc.Start();
    EXPECT_EQ(nullptr, m_pParent->m_pParent);
    m_oBloc.Stop();
    m_pParent->RemoveChild(m_pProp.get());
    // A bone the actor's node does not have: the prop only leaves the shelf,
    // and the stop puts it back under the world root.
    PutPropOnShelf();
    m_oBloc.m_pNode = m_pProp.get();
    m_oBloc.m_pActor = &m_oActor;
    m_oBloc.m_u8Mode = CKAttachObjectsCinematicBloc::ModeBone;
    m_oBloc.m_u32Bone = 2;
    m_oBloc.Start();
    // The matrix is applied although no bone was found, hence x = 7 and not the attach position 1
    // that the actor rows above get.
    EXPECT_EQ(nullptr, m_pProp->m_pParent);
    EXPECT_FLOAT_EQ(7.0f, PropX());
    m_oBloc.Rewind();
    EXPECT_EQ(m_pRoot.get(), m_pProp->m_pParent);
    EXPECT_TRUE(m_oScene.IsInRunningList(&m_oBloc)); // a rewind does not end it
}

TEST_F(KAttachBlocTest, AttachRecordsLoadAndSaveTheSameBytes)
{
    oSLegacyBlocRecord oRecord;
    oRecord.m_oLinks.m_uFlags = IKCinematicElement::FlagUpdates;
    oSLegacyAttachFields oFields;
    oFields.m_uMode = 1;
    oFields.m_uBone = 4;
    oFields.m_afRestorePosition[1] = 2.5f;
    oFields.m_uRestore = 1;
    oFields.m_afMatrix[12] = 3.0f;
    oRecord.m_vOwn = oLegacyAttachBlocFields(oFields);
    // The own fields must be packed into the record before this call, which turns the whole record
    // into the bytes to load.
    const std::vector<std::uint8_t> vBytes = oLegacyBlocData(oRecord);
    CKAttachObjectsCinematicBloc oBloc;
    {
        KMemBytes oIn(vBytes);
        oIn.m_oFile.SetRecordEnd(std::int64_t(vBytes.size()));
        ASSERT_EQ(1, oBloc.Load(&oIn.m_oFile, KSaveLevel));
        KMemBytes oOut({});
        oBloc.Save(&oOut.m_oFile, KSaveLevel);
        EXPECT_EQ(vBytes, oOut.Used());
    }
    // Single values are checked as well, since equal bytes alone would not show that each reached
    // the right member: matrix element 12 is the x of the position, restore element 1 the y.
    EXPECT_EQ(4u, oBloc.m_u32Bone);
    EXPECT_FLOAT_EQ(2.5f, oBloc.m_vRestorePosition.y);
    EXPECT_FLOAT_EQ(3.0f, oBloc.m_oAttachMatrix.m_vPos.x);
    // Every shorter prefix, from 0 bytes to one byte less than the full record, must make Load
    // answer 0. The record end is moved to the cut as well, so both limits agree. This comes last
    // because the failed loads reuse oBloc and may change its fields.
    for (std::size_t n = 0; n < vBytes.size(); ++n)
    {
        KMemBytes oCut(std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + long(n)));
        oCut.m_oFile.SetRecordEnd(std::int64_t(n));
        EXPECT_EQ(0, oBloc.Load(&oCut.m_oFile, KSaveLevel)) << n;
    }
}
