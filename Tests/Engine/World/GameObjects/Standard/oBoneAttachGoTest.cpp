// The bone-attach object as a started scene runs it: resolution at
// registration, attaching on start, the script methods, the shared step
// (created with the first member, dropped with the last), visibility and
// axis flags, the stored form of both minors, and handlers that detach,
// attach and destroy bone-attach objects from inside the step.

#include "../States/GoStateTestObjects.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/World/GameObjects/Periphery/oCDummyGo.h"
#include "Engine/World/GameObjects/Periphery/oIGoBoneHolder.h"
#include "Engine/World/GameObjects/Standard/oCBoneAttachGo.h"
#include "Engine/World/GameObjects/oCGoComponent.h"
#include "Engine/World/Levels/oCGameLevel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace oBoneAttachGoTest
{
// Compares each axis by itself with a small tolerance, so a failure names the axis that is off.
void ExpectNear(const oCVec3& a_rv3Actual, const oCVec3& a_rv3Expected)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a_rv3Actual[i], a_rv3Expected[i], 1e-5f) << "axis " << i;
}

// One bone "Hand" whose pose the test moves.
class oCHandHolder : public oIGoBoneHolder
{
public:
    // Answers -1 for an unknown bone. An empty name counts as unknown too, which the test of
    // unresolved attachments relies on.
    std::int32_t FindBoneIndex(const oSStringRef& a_rName) const override
    {
        return !a_rName.IsEmpty() && a_rName.Equals(oSStringRef("Hand")) ? 0 : -1;
    }
    std::uint32_t GetBoneCount() const override { return 1; }
    bool GetBonePose(std::int32_t a_iIndex, oCMatrix4& a_rm4Out) const override
    {
        // An index other than 0 fails and leaves the caller's matrix as it was.
        if (a_iIndex != 0)
            return false;
        // Sets the translation only; the rest of the matrix stays as the caller passed it.
        a_rm4Out.SetTranslation(m_v3Hand);
        return true;
    }
    oCMatrix4 GetNodeWorldMatrix() const override { return oCMatrix4(); }
    oCVec3 m_v3Hand{1.0f, 2.0f, 3.0f};
};

// Being both a component and a bone source, it can be added to a game object and then be asked for
// its bones through that object.
class oCHandComponent : public oCGoComponent, public oIGoBoneSource
{
public:
    // The method is const but has to hand out a changeable holder, hence the cast.
    oIGoBoneHolder* GetActiveBoneHolder() const override { return const_cast<oCHandHolder*>(&m_oHolder); }
    oCHandHolder m_oHolder;
};

// A follower's transform listener that runs a test's handler.
struct oSListener
{
    std::function<void()> m_fnOnMove;
    // The callback is a plain function with a context pointer, so the listener passes itself as
    // that context. It therefore has to stay alive and in place for as long as it is registered.
    static void OnMove(void* a_pContext, std::uint32_t)
    {
        auto* p = static_cast<oSListener*>(a_pContext);
        // Calling an empty std::function would throw, so a listener without a handler does
        // nothing.
        if (p->m_fnOnMove)
            p->m_fnOnMove();
    }
};

// Gives each test a started scene with one level, the target "Arm" carrying the bone component,
// and two possible followers, "Cube" and "Ball". NewAttach and Remove cover the life of an
// attachment, Step looks at its schedule entry and Advance runs one frame.
class oCBoneAttachFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pLevel = m_oTest.NewLevel("L");
        // The scene runs before any object is added, so an attachment put into the level is
        // resolved and started right there.
        m_oTest.m_oScene.Start();
        m_pTarget = oCGoStateTestScene::Add<oCDummyGo>(m_pLevel, "Arm");
        // The component is a member of the fixture and only lent to the target, which is why
        // TearDown takes it back.
        m_pTarget->AddComponent(&m_oHand, oCString("Geometry"));
        for (int i = 0; i < 2; ++i)
            m_apFollowers[i] = oCGoStateTestScene::Add<oCDummyGo>(m_pLevel, i == 0 ? "Cube" : "Ball");
    }
    void TearDown() override
    {
        // m_oHand is declared last and so destroyed first, while the scene still exists; left on
        // the target, it would be a dangling component there. The target may be null when a test
        // stops halfway after destroying it.
        if (m_pTarget)
            m_pTarget->RemoveComponent(&m_oHand);
    }
    // Every field is set before AddObject, because adding resolves the two paths and the bone and,
    // with a_bOnStart, attaches at once. A field changed later would miss that first attempt.
    oCBoneAttachGo* NewAttach(const char* a_pBone, const char* a_pFollower = "level:Cube", bool a_bOnStart = true)
    {
        // Made by the class factory, to match oDestroySerializable in Remove.
        auto* pAttach = static_cast<oCBoneAttachGo*>(oCreateSerializable(oCBoneAttachGo::GetStaticMetaClass()));
        pAttach->m_bAttachedOnStart = a_bOnStart;
        pAttach->m_oBoneAttach.m_oBone.m_pBoneOwner.SetPath(oSStringRef("level:Arm"));
        pAttach->m_oBoneAttach.m_oBone.m_sBoneName = oCString(a_pBone);
        pAttach->m_oBoneAttach.m_pAttached.SetPath(oSStringRef(a_pFollower));
        // Position only; the one test that needs rotation turns it on itself.
        pAttach->m_oBoneAttach.m_bApplyRotation = false;
        m_pLevel->m_oLevel.AddObject(pAttach);
        return pAttach;
    }
    void Remove(oCBoneAttachGo* a_pAttach)
    {
        // The level gives the object up before it is freed. The caller's pointer is dead
        // afterwards.
        m_pLevel->m_oLevel.RemoveObject(a_pAttach);
        oDestroySerializable(a_pAttach);
    }
    // The step exists only while something is attached, so null here means that no member is left.
    oIScheduleStep* Step()
    {
        return m_oTest.m_oScene.GetMainScheduler().FindStep(oCBoneAttachGo::StepPriority, oCBoneAttachGo::ClassId);
    }
    // Adds 0.1 to the scene's own total, so the time keeps growing however often a test calls
    // this.
    void Advance() { m_oTest.m_oScene.Frame(oSTime{0.1f, m_oTest.m_oScene.GetGameTime().m_fTotal + 0.1f}); }

    oCGoStateTestScene m_oTest;
    oSLoadedLevel* m_pLevel = nullptr;
    oCDummyGo* m_pTarget = nullptr;
    oCDummyGo* m_apFollowers[2] = {};
    oCHandComponent m_oHand;
};

TEST_F(oCBoneAttachFixture, ANewObjectAttachesOnStartAndKeepsVisibilityAlone)
{
    // In no level and never started, so it is not attached although m_bAttachedOnStart is set.
    oCBoneAttachGo oFresh;
    EXPECT_TRUE(oFresh.m_bAttachedOnStart);
    EXPECT_FALSE(oFresh.m_bSyncVisibility);
    EXPECT_FALSE(oFresh.Sc_IsAttached());
    EXPECT_TRUE(oFresh.m_oBoneAttach.m_bApplyX && oFresh.m_oBoneAttach.m_bApplyY && oFresh.m_oBoneAttach.m_bApplyZ);
    oCString sName;
    oFresh.GetDisplayName(sName);
    // Without a name of its own the object shows the label of its class.
    EXPECT_EQ(sName, oSStringRef("Bone attach"));
    oFresh.SetName(oCString("Grip"));
    // Emptied first, so that the second answer stands alone.
    sName.Reset();
    oFresh.GetDisplayName(sName);
    EXPECT_EQ(sName, oSStringRef("Grip"));
}

TEST_F(oCBoneAttachFixture, AResolvedAttachmentPutsTheFollowerOnTheBoneEachFrame)
{
    oCBoneAttachGo* pAttach = NewAttach("Hand");
    // Later checks make no sense without the bone, so the test stops here if it was not found.
    ASSERT_TRUE(pAttach->IsResolved());
    EXPECT_TRUE(pAttach->Sc_IsAttached());
    EXPECT_NE(Step(), nullptr);
    // Attaching alone is not what this test measures; the follower's place is read after the step
    // has run in a frame.
    Advance();
    // The arm's dummy sits at the origin: the bone's pose is the place.
    ExpectNear(m_apFollowers[0]->GetWorldPosition(), oCVec3(1.0f, 2.0f, 3.0f));
    m_oHand.m_oHolder.m_v3Hand = oCVec3(4.0f, 5.0f, 6.0f);
    Advance();
    ExpectNear(m_apFollowers[0]->GetWorldPosition(), oCVec3(4.0f, 5.0f, 6.0f));

    // A clear axis flag keeps that coordinate where it is.
    pAttach->m_oBoneAttach.m_bApplyY = false;
    m_oHand.m_oHolder.m_v3Hand = oCVec3(7.0f, 8.0f, 9.0f);
    Advance();
    // X and Z come from the bone, 7 and 9, while Y keeps the 5 of the frame before instead of
    // taking the 8.
    ExpectNear(m_apFollowers[0]->GetWorldPosition(), oCVec3(7.0f, 5.0f, 9.0f));

    // Stopping the game detaches as well, and with no other member the shared step goes too.
    pAttach->GameStop();
    EXPECT_FALSE(pAttach->Sc_IsAttached());
    EXPECT_EQ(Step(), nullptr) << "the last member left";
    Remove(pAttach);
}

TEST_F(oCBoneAttachFixture, UnresolvedAttachmentsStayDetachedWithTheirDiagnostic)
{
    struct oSCase
    {
        const char* m_pBone;
        const char* m_pFollower;
    };
    // An unknown bone, no bone name and an unknown follower. The message names target and bone in
    // all three cases, even when it is the follower that is missing.
    const oSCase aCases[] = {{"Foot", "level:Cube"}, {"", "level:Cube"}, {"Hand", "level:Nobody"}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::string(rCase.m_pBone) + " " + rCase.m_pFollower);
        // Capturing starts before the object is made, because the first refusal is printed while
        // it is being added.
        testing::internal::CaptureStdout();
        oCBoneAttachGo* pAttach = NewAttach(rCase.m_pBone, rCase.m_pFollower);
        EXPECT_FALSE(pAttach->IsResolved());
        EXPECT_FALSE(pAttach->Sc_IsAttached());
        EXPECT_STREQ(pAttach->GetDiagnostic().GetText(),
                     (std::string("Cannot attach to level:Arm/") + rCase.m_pBone + " on start").c_str());
        // Each of the three calls asks for attaching, as the object is detached each time, and
        // each is refused.
        pAttach->Sc_Attach();
        pAttach->Sc_ToggleAttachement();
        pAttach->Sc_SetAttached(true);
        EXPECT_FALSE(pAttach->Sc_IsAttached());
        // The later refusals replace the first diagnostic, and the ending " on start" is gone.
        EXPECT_STREQ(pAttach->GetDiagnostic().GetText(),
                     (std::string("Cannot attach to level:Arm/") + rCase.m_pBone).c_str());
        // Each refusal is also a console line named by the object.
        const std::string sOut = testing::internal::GetCapturedStdout();
        // The line begins with the object's name and a colon only when it has a name.
        const std::string sName = pAttach->GetName().IsEmpty() ? "" : std::string(pAttach->GetName().GetText()) + ": ";
        EXPECT_NE(sOut.find(sName + "Cannot attach to level:Arm/" + rCase.m_pBone + " on start\n"), std::string::npos)
            << sOut;
        // The line break in the searched text matters: without it the " on start" line would match
        // here too.
        EXPECT_NE(sOut.find(sName + "Cannot attach to level:Arm/" + rCase.m_pBone + "\n"), std::string::npos) << sOut;
        EXPECT_EQ(Step(), nullptr);
        Remove(pAttach);
    }
}

TEST_F(oCBoneAttachFixture, ScriptMethodsAttachDetachAndToggle)
{
    // Resolved like the others, but with the start switch off it waits for a script call.
    oCBoneAttachGo* pAttach = NewAttach("Hand", "level:Cube", false);
    EXPECT_FALSE(pAttach->Sc_IsAttached());
    pAttach->Sc_Attach();
    EXPECT_TRUE(pAttach->Sc_IsAttached());
    // A second Attach changes nothing and is not counted: the single toggle after it is enough to
    // detach.
    pAttach->Sc_Attach();
    pAttach->Sc_ToggleAttachement();
    EXPECT_FALSE(pAttach->Sc_IsAttached());
    // The step was dropped with its only member; the toggle below brings it back.
    EXPECT_EQ(Step(), nullptr);
    pAttach->Sc_ToggleAttachement();
    EXPECT_TRUE(pAttach->Sc_IsAttached());
    // The same value does nothing, even once the bone cannot be found: no
    // look-up again, no diagnostic.
    pAttach->m_oBoneAttach.m_oBone.m_sBoneName = oCString("Foot");
    pAttach->Sc_SetAttached(true);
    EXPECT_TRUE(pAttach->Sc_IsAttached());
    EXPECT_TRUE(pAttach->GetDiagnostic().IsEmpty());
    pAttach->Sc_SetAttached(false);
    EXPECT_FALSE(pAttach->Sc_IsAttached());
    // Detaching what is already detached is allowed and changes nothing.
    pAttach->Sc_Detach();
    EXPECT_FALSE(pAttach->Sc_IsAttached());
    Remove(pAttach);
}

TEST_F(oCBoneAttachFixture, TwoObjectsShareOneStepAndVisibilityFollowsOnlyWhenAsked)
{
    oCBoneAttachGo* pCube = NewAttach("Hand", "level:Cube");
    oCBoneAttachGo* pBall = NewAttach("Hand", "level:Ball");
    // The switch is set after attaching and still takes effect, as the step reads it in each run.
    pBall->m_bSyncVisibility = true;
    oIScheduleStep* pStep = Step();
    ASSERT_NE(pStep, nullptr);
    // A search by class alone finds the same step, so the second object joined the first one's
    // step instead of adding its own.
    EXPECT_EQ(m_oTest.m_oScene.GetMainScheduler().FindStepById(oCBoneAttachGo::ClassId), pStep);
    m_pTarget->SetVisible(false);
    // Visibility is passed on by the step, so the followers change only after a frame.
    Advance();
    EXPECT_FALSE(m_apFollowers[1]->IsVisible()) << "synchronised";
    EXPECT_TRUE(m_apFollowers[0]->IsVisible()) << "left alone";
    m_pTarget->SetVisible(true);
    Advance();
    EXPECT_TRUE(m_apFollowers[1]->IsVisible());
    pCube->Sc_Detach();
    // The step outlives the first detach because the ball's attachment is still in it; only the
    // second one ends it.
    EXPECT_EQ(Step(), pStep) << "one member left";
    pBall->Sc_Detach();
    EXPECT_EQ(Step(), nullptr);
    Remove(pCube);
    Remove(pBall);
}

TEST_F(oCBoneAttachFixture, HandlersInsideTheStepMayDetachAttachAndDestroy)
{
    // The cube's transform listener (called from the first object's run)
    // detaches the second object, attaches a third and destroys the first.
    oCBoneAttachGo* pFirst = NewAttach("Hand", "level:Cube");
    oCBoneAttachGo* pSecond = NewAttach("Hand", "level:Ball");
    // Shares the ball with the second object but starts detached, so only one of the two moves the
    // ball at a time.
    oCBoneAttachGo* pThird = NewAttach("Hand", "level:Ball", false);
    oSListener oListener;
    int iCalls = 0;
    oListener.m_fnOnMove = [&] {
        // Acts on the first call only; the objects it works on are already changed or gone on a
        // later one.
        if (iCalls++ != 0)
            return;
        pSecond->Sc_Detach();
        pThird->Sc_Attach();
        // Frees the object whose own run led to this call, so that run may not touch its members
        // once the listener returns.
        Remove(pFirst);
        pFirst = nullptr;
    };
    const oSGoTransformListener oEntry{&oListener, &oSListener::OnMove};
    // The last argument adds the entry; the call with false near the end takes it out again.
    m_apFollowers[0]->SetTransformListener(oEntry, oEntry, true);
    // The cube has to move for its listener to be called, so the bone gets a place the cube is not
    // at yet.
    m_oHand.m_oHolder.m_v3Hand = oCVec3(3.0f, 3.0f, 3.0f);
    Advance();
    EXPECT_EQ(pFirst, nullptr);
    EXPECT_FALSE(pSecond->Sc_IsAttached());
    EXPECT_TRUE(pThird->Sc_IsAttached());
    // The second object was detached before its turn came, so only the third can have put the ball
    // on the bone.
    ExpectNear(m_apFollowers[1]->GetWorldPosition(), oCVec3(3.0f, 3.0f, 3.0f)); // the third ran in the same pass
    // The listener is a local variable; the cube must not keep its address beyond this test.
    m_apFollowers[0]->SetTransformListener(oEntry, oEntry, false);
    Remove(pSecond);
    Remove(pThird);
    EXPECT_EQ(Step(), nullptr);
}

TEST_F(oCBoneAttachFixture, StoresTheRecordAndTheSwitchesOfBothMinors)
{
    oCBoneAttachGo oSource;
    // Both switches are the opposite of their defaults, so a load that skipped them would be
    // noticed.
    oSource.m_bAttachedOnStart = false;
    oSource.m_bSyncVisibility = true;
    oSource.m_oBoneAttach.m_oBone.m_pBoneOwner.SetPath(oSStringRef("level:Arm"));
    oSource.m_oBoneAttach.m_oBone.m_sBoneName = oCString("Hand");
    oSource.m_oBoneAttach.m_pAttached.SetPath(oSStringRef("level:Cube"));
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSource, sText));
    for (const bool bBinary : {false, true})
    {
        SCOPED_TRACE(bBinary ? "binary" : "text");
        // A new object for each form, so the binary round cannot pass on values left by the text
        // round.
        oCBoneAttachGo oRead;
        if (bBinary)
        {
            oCTVector<uint8_t> vBytes;
            ASSERT_TRUE(SaveToBinaryBuffer(&oSource, vBytes));
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
        }
        else
            ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
        EXPECT_FALSE(oRead.m_bAttachedOnStart);
        EXPECT_TRUE(oRead.m_bSyncVisibility);
        EXPECT_STREQ(oRead.m_oBoneAttach.m_oBone.m_pBoneOwner.GetPath().GetText(), "level:Arm");
        EXPECT_EQ(oRead.m_oBoneAttach.m_oBone.m_sBoneName, oSStringRef("Hand"));
        EXPECT_STREQ(oRead.m_oBoneAttach.m_pAttached.GetPath().GetText(), "level:Cube");
    }

    // Minor 0 had no visibility switch: it reads as off.
    std::string sOld(sText.GetText());
    // The text carries class name, class number and version. The old and new forms are both 30
    // characters long, so only the minor number changes.
    const std::size_t uVersion = sOld.find("oCBoneAttachGo[120071810](1.1)");
    ASSERT_NE(uVersion, std::string::npos) << sOld;
    sOld.replace(uVersion, 30, "oCBoneAttachGo[120071810](1.0)");
    // Searching from the end finds the last switch of the record, the visibility one that minor 0
    // lacks.
    const std::size_t uLast = sOld.rfind("b|(null)=1\n}");
    ASSERT_NE(uLast, std::string::npos) << sOld;
    sOld.replace(uLast, 11, "}");
    oCBoneAttachGo oOld;
    // Set beforehand, so the false below shows that loading an old record resets the switch and
    // does not just leave it alone.
    oOld.m_bSyncVisibility = true;
    ASSERT_TRUE(LoadFromText(oCString(sOld.c_str()), &oOld)) << sOld;
    EXPECT_FALSE(oOld.m_bSyncVisibility);
    EXPECT_FALSE(oOld.m_bAttachedOnStart);
    EXPECT_EQ(oOld.m_oBoneAttach.m_oBone.m_sBoneName, oSStringRef("Hand"));
}
// What goes while attached (the target, the follower, the component that
// holds the bone) is neither read nor moved by the step from then on; the
// attachment stays in its step and does nothing. The attachment turns the
// follower too, and gives it the target's visibility, so that every part is
// read while it stands.
TEST_F(oCBoneAttachFixture, WhatGoesWhileAttachedIsNoLongerReadOrMoved)
{
    enum class oEGoes
    {
        Target,
        Follower,
        Component
    };
    for (oEGoes eGoes : {oEGoes::Target, oEGoes::Follower, oEGoes::Component})
    {
        SCOPED_TRACE(static_cast<int>(eGoes));
        // The bone on a component of its own that the test frees.
        m_pTarget->RemoveComponent(&m_oHand);
        // On the heap, so that it can be freed in the middle of an attachment, which a fixture
        // member cannot.
        auto* pHand = new oCHandComponent();
        m_pTarget->AddComponent(pHand, oCString("Geometry"));
        oCBoneAttachGo* pAttach = NewAttach("Hand");
        pAttach->m_oBoneAttach.m_bApplyRotation = true;
        pAttach->m_bSyncVisibility = true;
        // The attachment has to stand before anything is taken away; otherwise an idle step would
        // prove nothing.
        ASSERT_TRUE(pAttach->Sc_IsAttached());
        Advance();
        ExpectNear(m_apFollowers[0]->GetWorldPosition(), oCVec3(1.0f, 2.0f, 3.0f));

        const oCVec3 v3Before = m_apFollowers[0]->GetWorldPosition();
        // The bone moves on before the part goes, from (1, 2, 3) to (4, 5, 6). A step that still
        // followed it would carry the follower there.
        pHand->m_oHolder.m_v3Hand = oCVec3(4.0f, 5.0f, 6.0f);
        switch (eGoes)
        {
        case oEGoes::Target:
            // Its component goes with it (not owned: the test frees it).
            m_pTarget->SetTransient(true);
            // Destroys the marked target while the level and the attachment stay.
            m_pLevel->m_oLevel.DestroyTransientObjects();
            m_pTarget = nullptr;
            delete pHand;
            pHand = nullptr;
            break;
        case oEGoes::Follower:
            m_apFollowers[0]->SetTransient(true);
            m_pLevel->m_oLevel.DestroyTransientObjects();
            m_apFollowers[0] = nullptr;
            break;
        case oEGoes::Component:
            // Taken off the target before it is freed, so the target does not keep a dangling
            // component. The target itself lives on.
            m_pTarget->RemoveComponent(pHand);
            delete pHand;
            pHand = nullptr;
            break;
        }
        // Two frames, to show that the step goes on running with the broken attachment and not
        // just once.
        Advance();
        Advance();
        // The two answers part here: the object can no longer reach what it needs, yet it remains
        // a member until someone detaches it.
        EXPECT_FALSE(pAttach->IsResolved());
        EXPECT_TRUE(pAttach->Sc_IsAttached());
        // Skipped when the follower itself is gone; otherwise it must still be at (1, 2, 3).
        if (m_apFollowers[0])
            ExpectNear(m_apFollowers[0]->GetWorldPosition(), v3Before);
        // The pointer let its object go by itself, so nothing reads through a stale address.
        if (eGoes == oEGoes::Target)
            EXPECT_EQ(pAttach->m_oBoneAttach.m_oBone.m_pBoneOwner.GetTarget(), nullptr);
        if (eGoes == oEGoes::Follower)
            EXPECT_EQ(pAttach->m_oBoneAttach.m_pAttached.GetTarget(), nullptr);
        Remove(pAttach);
        // Only the follower case gets here with the component alive; the other two have freed it
        // and set it to null.
        if (pHand)
        {
            m_pTarget->RemoveComponent(pHand);
            delete pHand;
        }
        // The next case stands on a fresh target and follower.
        if (!m_pTarget)
            m_pTarget = oCGoStateTestScene::Add<oCDummyGo>(m_pLevel, "Arm");
        if (!m_apFollowers[0])
            m_apFollowers[0] = oCGoStateTestScene::Add<oCDummyGo>(m_pLevel, "Cube");
        // Puts the fixture's own component back, which the next round and TearDown both expect to
        // find on the target.
        m_pTarget->AddComponent(&m_oHand, oCString("Geometry"));
    }
}
} // namespace oBoneAttachGoTest
