/*
 * Tests a record that makes one object follow a bone of another, and the bone reference inside it.
 * Two objects are found by path, the bone owner's components are searched for a skeleton that
 * knows the bone name, and Apply moves the attached object there. The holder here keeps names and
 * poses in plain vectors, so a test can reload, shrink or free the skeleton between calls. Most
 * tests go through oSBoneScene::SetUp, which links and resolves; later changes to the skeleton
 * then show what is cached and what is checked again. The last tests cover stored versions and
 * construction through the meta class.
 */
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/Periphery/oCGoBoneAttach.h"
#include "Engine/World/GameObjects/Periphery/oCDynPosRotGo.h"
#include "Engine/World/GameObjects/Periphery/oIGoBoneHolder.h"
#include "Engine/World/GameObjects/oCGoComponent.h"
#include "../HookedSetterGo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A two-bone skeleton ("Root" at (0, 1, 0), "Hand" at (2, 1, 0) turned a
// quarter about y) drawn at a node; the skeleton may shrink (a reload) and
// the pose may lose entries.
class oCTwoBoneHolder : public oIGoBoneHolder
{
public:
    // A linear search for the exact name. The answer is -1 for an unknown or an empty name, and
    // each call is counted, whether it finds something or not.
    std::int32_t FindBoneIndex(const oSStringRef& a_rName) const override
    {
        ++m_iLookUps;
        for (std::uint32_t i = 0; i < m_vsNames.size(); ++i)
            if (!a_rName.IsEmpty() && a_rName.Equals(oSStringRef(m_vsNames[i].c_str())))
                return std::int32_t(i);
        return -1;
    }
    // Counts names, not poses. The two vectors may differ in length, and several tests rely on
    // that.
    std::uint32_t GetBoneCount() const override { return std::uint32_t(m_vsNames.size()); }
    bool GetBonePose(std::int32_t a_iIndex, oCMatrix4& a_rm4Out) const override
    {
        // Checked against the number of poses. On failure a_rm4Out is left as it was.
        if (a_iIndex < 0 || std::uint32_t(a_iIndex) >= m_vm4Pose.size())
            return false;
        a_rm4Out = m_vm4Pose[std::uint32_t(a_iIndex)];
        return true;
    }
    oCMatrix4 GetNodeWorldMatrix() const override { return m_m4Node; }

    // Names and poses belong together by index: entry 1 is "Hand" in both.
    std::vector<std::string> m_vsNames{"Root", "Hand"};
    std::vector<oCMatrix4> m_vm4Pose = DefaultPose();
    oCMatrix4 m_m4Node;
    // Mutable because the look-up that counts itself is const.
    mutable int m_iLookUps = 0;

    static std::vector<oCMatrix4> DefaultPose()
    {
        oCMatrix4 m4Root;
        m4Root.SetTranslation(oCVec3(0.0f, 1.0f, 0.0f));
        oCMatrix4 m4Hand;
        // A turn by an angle has the sine of half the angle in y and the cosine in w. For 90
        // degrees both are the root of one half.
        m4Hand.SetRotationTranslation(oCVec3(2.0f, 1.0f, 0.0f), oCQuaternion(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)));
        return {m4Root, m4Hand};
    }
};

class oCBoneSourceComponent : public oCGoComponent, public oIGoBoneSource
{
public:
    oIGoBoneHolder* GetActiveBoneHolder() const override { return m_pHolder; }
    // Not owned. A test may exchange it or set it to null at any time to swap or remove the
    // skeleton.
    oIGoBoneHolder* m_pHolder = nullptr;
};

// Moved by the attachment while the game runs: a dynamic placed object.
class oCPlacedObject : public oCDynPosRotGo
{
};

// Objects found by name, the pointers' owner.
class oCBoneTestOwner : public oIGoPtrOwner
{
public:
    const oCTVector<oCGameObject*>& GetScopeRoot(const oSStringRef&) override { return oSharedEmptyGoArray(); }
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef&) override
    {
        // Ignores the scope, so the path "scene:Hero" is answered by the entry "Hero". An unknown
        // name gives null.
        const auto oFound = m_oObjects.find(std::string(a_rName.AsStdView()));
        return oFound == m_oObjects.end() ? nullptr : oFound->second;
    }
    void ListContexts(oIGoPtrOwnerContextLister&) override {}
    std::map<std::string, oCGameObject*> m_oObjects;
};

// A bone owner "Hero" at (10, 0, 0) whose second component holds the
// skeleton (the first holds none), and an object "Sword" to attach.
struct oSBoneScene
{
    oSBoneScene()
    {
        m_oHero.SetName(oCString("Hero"));
        m_oHero.SetPosition(oCVec3(10.0f, 0.0f, 0.0f));
        // The holder does not follow the hero by itself, so its node is put at the same place by
        // hand.
        m_oHolder.m_m4Node.SetTranslation(oCVec3(10.0f, 0.0f, 0.0f));
        m_oWithSkeleton.m_pHolder = &m_oHolder;
        // Added first, so the search has to pass a component without a holder before it reaches
        // the skeleton.
        m_oHero.AddComponent(&m_oEmpty, oCString("Empty"));
        m_oHero.AddComponent(&m_oWithSkeleton, oCString("Geometry"));
        m_oSword.SetPosition(oCVec3(-1.0f, -2.0f, -3.0f));
        m_oOwner.m_oObjects["Hero"] = &m_oHero;
        m_oOwner.m_oObjects["Sword"] = &m_oSword;
    }
    ~oSBoneScene()
    {
        // The components are members of this struct, so the hero gives them up before any member
        // is destroyed.
        m_oHero.RemoveComponent(&m_oWithSkeleton);
        m_oHero.RemoveComponent(&m_oEmpty);
    }
    void SetUp(oCGoBoneAttach& a_rAttach, const char* a_pBone)
    {
        // Init names the owner that the paths are looked up in. The paths and the bone name are
        // set before Link and Resolve, which work from them.
        a_rAttach.Init(&m_oOwner);
        a_rAttach.m_oBone.m_pBoneOwner.SetPath(oSStringRef("scene:Hero"));
        a_rAttach.m_oBone.m_sBoneName = oCString(a_pBone);
        a_rAttach.m_pAttached.SetPath(oSStringRef("scene:Sword"));
        a_rAttach.Link();
        a_rAttach.Resolve();
    }

    // Declared first and therefore destroyed last, so it outlives the components and objects that
    // refer to it.
    oCTwoBoneHolder m_oHolder;
    oCBoneSourceComponent m_oEmpty;
    oCBoneSourceComponent m_oWithSkeleton;
    oCPlacedObject m_oHero;
    oCPlacedObject m_oSword;
    oCBoneTestOwner m_oOwner;
};

void ExpectNear(const oCVec3& a_rv3Actual, const oCVec3& a_rv3Expected)
{
    EXPECT_NEAR(a_rv3Actual.m_fX, a_rv3Expected.m_fX, 1e-5f);
    EXPECT_NEAR(a_rv3Actual.m_fY, a_rv3Expected.m_fY, 1e-5f);
    EXPECT_NEAR(a_rv3Actual.m_fZ, a_rv3Expected.m_fZ, 1e-5f);
}
} // namespace

TEST(oCGoBoneFollow, FindsTheBoneByNameInTheFirstHolderThatKnowsIt)
{
    struct oSCase
    {
        const char* m_pBone;
        std::int32_t m_iIndex;
    };
    // A missing bone, an empty name and a name in the wrong case all end at -1, the same as no
    // bone.
    const oSCase aCases[] = {{"Hand", 1}, {"Root", 0}, {"Foot", -1}, {"", -1}, {"hand", -1}};
    for (const oSCase& rCase : aCases)
    {
        oSBoneScene oScene;
        oCGoBoneAttach oAttach;
        oScene.SetUp(oAttach, rCase.m_pBone);
        EXPECT_EQ(oAttach.m_oBone.GetBoneIndex(), rCase.m_iIndex) << rCase.m_pBone;
        // The holder is reported only together with a found bone. When the name is unknown the
        // answer is null, although the hero does have a skeleton.
        EXPECT_EQ(oAttach.m_oBone.GetBoneHolder(), rCase.m_iIndex == -1 ? nullptr : &oScene.m_oHolder);
        EXPECT_EQ(oAttach.m_oBone.IsValid(), rCase.m_iIndex != -1);
        EXPECT_EQ(oAttach.IsReady(), rCase.m_iIndex != -1);
        // Unlinking also drops the cached index, so a bone found earlier cannot be used without a
        // new link.
        oAttach.Unlink();
        EXPECT_EQ(oAttach.m_oBone.GetBoneIndex(), -1);
        EXPECT_FALSE(oAttach.m_oBone.IsValid());
    }
}

TEST(oCGoBoneFollow, ResolveLooksTheBoneUpOnlyWhenNeeded)
{
    oSBoneScene oScene;
    oCGoBoneAttach oAttach;
    oScene.SetUp(oAttach, "Hand");
    // Taken as a baseline, so the check does not depend on how many look-ups the set-up needed.
    const int iAfterLink = oScene.m_oHolder.m_iLookUps;
    oAttach.m_oBone.Resolve();
    EXPECT_EQ(oScene.m_oHolder.m_iLookUps, iAfterLink) << "same target, bone cached";

    oScene.m_oHolder.m_vsNames = {"Hand", "Root"};
    // FindBone searches even when an index is cached. After the swap "Hand" is at 0, and the old
    // index 1 would mean "Root".
    oAttach.m_oBone.FindBone();
    EXPECT_EQ(oAttach.m_oBone.GetBoneIndex(), 0);
}

TEST(oCGoBoneFollow, AnIndexBeyondAReloadedSkeletonIsNotUsed)
{
    oSBoneScene oScene;
    oCGoBoneAttach oAttach;
    oScene.SetUp(oAttach, "Hand");
    ASSERT_EQ(oAttach.m_oBone.GetBoneIndex(), 1);
    // The skeleton is reloaded with one bone only; the pose still has two.
    oScene.m_oHolder.m_vsNames = {"Root"};
    // The cached index 1 is no longer below the bone count of 1. The holder would still hand out a
    // pose for it, so validity has to be checked against the count.
    EXPECT_FALSE(oAttach.m_oBone.IsValid());
    EXPECT_FALSE(oAttach.IsReady());
    // Without a usable bone the position is the zero vector, not the position of the node.
    ExpectNear(oAttach.m_oBone.GetBonePosition(), oCVec3());
    oCMatrix4 m4Out;
    // A recognisable value, to show that a refused GetBoneMatrix leaves the output alone.
    m4Out.SetTranslation(oCVec3(7.0f, 7.0f, 7.0f));
    EXPECT_FALSE(oAttach.m_oBone.GetBoneMatrix(m4Out));
    ExpectNear(m4Out.GetTranslation(), oCVec3(7.0f, 7.0f, 7.0f));
    // Resolving looks again and no longer finds the bone.
    oAttach.Resolve();
    // An index that no longer fits makes Resolve search again, in contrast to a valid cached one,
    // and the failure is stored as -1.
    EXPECT_EQ(oAttach.m_oBone.GetBoneIndex(), -1);
    oScene.m_oHolder.m_vsNames = {"Root", "Hand"};
    // A bone that was not found is searched for again on the next Resolve, so a later reload is
    // picked up.
    oAttach.Resolve();
    EXPECT_EQ(oAttach.m_oBone.GetBoneIndex(), 1);
}

TEST(oCGoBoneFollow, AHolderFreedWithItsComponentIsForgotten)
{
    oSBoneScene oScene;
    // On the heap, so it can be destroyed while the component, the attachment and the scene live
    // on.
    auto pHolder = std::make_unique<oCTwoBoneHolder>();
    pHolder->m_m4Node = oScene.m_oHolder.m_m4Node;
    oScene.m_oWithSkeleton.m_pHolder = pHolder.get();
    oCGoBoneAttach oAttach;
    oScene.SetUp(oAttach, "Hand");
    ASSERT_TRUE(oAttach.IsReady());
    ASSERT_EQ(oAttach.m_oBone.GetBoneHolder(), pHolder.get());
    // Copied while the holder is alive: the copy must notice the holder's end just as the original
    // does.
    const oCGoBoneFollow oCopyBefore(oAttach.m_oBone);
    EXPECT_EQ(oCopyBefore.GetBoneHolder(), pHolder.get());

    oScene.m_oWithSkeleton.m_pHolder = nullptr;
    // No Unlink or Resolve follows, so both references have to find out by themselves that the
    // holder is gone.
    pHolder.reset();
    // The cast gives both list entries the same const pointer type, which the braced list needs to
    // deduce its element type.
    for (const oCGoBoneFollow* pBone : {static_cast<const oCGoBoneFollow*>(&oAttach.m_oBone), &oCopyBefore})
    {
        EXPECT_EQ(pBone->GetBoneHolder(), nullptr);
        EXPECT_FALSE(pBone->IsValid());
        ExpectNear(pBone->GetBonePosition(), oCVec3());
        oCMatrix4 m4Bone;
        EXPECT_FALSE(pBone->GetBoneMatrix(m4Bone));
    }
    EXPECT_FALSE(oAttach.IsReady());
    const oCVec3 v3Sword = oScene.m_oSword.GetWorldPosition();
    // With no bone to follow, Apply must leave the sword where it is and not move it to the zero
    // vector.
    oAttach.Apply();
    ExpectNear(oScene.m_oSword.GetWorldPosition(), v3Sword);

    // A holder that comes back is found again by the next resolve.
    oScene.m_oWithSkeleton.m_pHolder = &oScene.m_oHolder;
    // The new holder is not noticed until Resolve searches the components again.
    oAttach.Resolve();
    EXPECT_TRUE(oAttach.IsReady());
    EXPECT_EQ(oAttach.m_oBone.GetBoneHolder(), &oScene.m_oHolder);
}

TEST(oCGoBoneFollow, ACopyTakesThePathNameAndCacheButNoTarget)
{
    oSBoneScene oScene;
    oCGoBoneAttach oAttach;
    oScene.SetUp(oAttach, "Hand");
    const oCGoBoneFollow oCopy(oAttach.m_oBone);
    EXPECT_EQ(std::string(oCopy.m_pBoneOwner.GetPath().c_str()), "scene:Hero");
    EXPECT_EQ(std::string(oCopy.m_sBoneName.c_str()), "Hand");
    // The cached index comes along, but it is not enough: without a target for the bone owner the
    // copy stays invalid.
    EXPECT_EQ(oCopy.GetBoneIndex(), 1);
    EXPECT_EQ(oCopy.m_pBoneOwner.GetTarget(), nullptr);
    EXPECT_FALSE(oCopy.IsValid());
}

TEST(oCGoBoneFollow, PositionsAndMatricesOfTheBone)
{
    oSBoneScene oScene;
    oCGoBoneAttach oAttach;
    oScene.SetUp(oAttach, "Hand");
    // Node plus bone: (10, 0, 0) and (2, 1, 0) give (12, 1, 0).
    ExpectNear(oAttach.m_oBone.GetBonePosition(), oCVec3(12.0f, 1.0f, 0.0f));
    // This offset is not turned by the bone: z = 1 stays z = 1. Turned by the hand's rotation it
    // would have ended up along x, at (13, 1, 0).
    ExpectNear(oAttach.m_oBone.GetBonePosition(oCVec3(0.0f, 0.0f, 1.0f)), oCVec3(12.0f, 1.0f, 1.0f));
    oCMatrix4 m4Bone;
    // The matrix form does turn its offset, so the same offset vector means different things in
    // the two calls.
    ASSERT_TRUE(oAttach.m_oBone.GetBoneMatrix(oCVec3(1.0f, 0.0f, 0.0f), oCQuaternion(), m4Bone));
    // The offset is in the bone's space: the hand's quarter turn sends +x to -z.
    ExpectNear(m4Bone.GetTranslation(), oCVec3(12.0f, 1.0f, -1.0f));
    // A pose without an entry for the bone gives nothing.
    oScene.m_oHolder.m_vm4Pose.resize(1);
    // The skeleton still has two names, but index 1 is now past the end of the poses, and the
    // result falls back to zero.
    ExpectNear(oAttach.m_oBone.GetBonePosition(), oCVec3());
}

TEST(oCGoBoneAttach, ApplyTakesOnlyTheSwitchedAxes)
{
    struct oSCase
    {
        bool m_bX, m_bY, m_bZ, m_bRotation;
        oCVec3 m_v3Position;
        bool m_bTurned;
    };
    // The hand is at (12, 1, 0) plus the follow offset (0, 0, 5); the sword
    // starts at (-1, -2, -3) without rotation.
    const oSCase aCases[] = {
        {true, true, true, true, oCVec3(12.0f, 1.0f, 5.0f), true},
        {true, false, false, true, oCVec3(12.0f, -2.0f, -3.0f), true},
        {false, true, false, false, oCVec3(-1.0f, 1.0f, -3.0f), false},
        {false, false, true, false, oCVec3(-1.0f, -2.0f, 5.0f), false},
        {false, false, false, true, oCVec3(-1.0f, -2.0f, -3.0f), true},
    };
    // In the second case only X is switched on: x becomes 12 from the hand, while y = -2 and z =
    // -3 remain the sword's own. Rotation has its own switch and is taken independently of the
    // axes.
    for (const oSCase& rCase : aCases)
    {
        oSBoneScene oScene;
        oCGoBoneAttach oAttach;
        oScene.SetUp(oAttach, "Hand");
        oAttach.m_bApplyX = rCase.m_bX;
        oAttach.m_bApplyY = rCase.m_bY;
        oAttach.m_bApplyZ = rCase.m_bZ;
        oAttach.m_bApplyRotation = rCase.m_bRotation;
        // Added without the bone's rotation: z becomes 0 + 5. Turned with the hand, the 5 would go
        // to x instead.
        oAttach.m_v3FollowOffset = oCVec3(0.0f, 0.0f, 5.0f);
        ASSERT_TRUE(oAttach.IsReady());
        oAttach.Apply();
        ExpectNear(oScene.m_oSword.GetWorldPosition(), rCase.m_v3Position);
        const oCQuaternion qRotation = oScene.m_oSword.GetWorldRotation();
        // A quaternion and its negative describe the same rotation, so only the size of y is
        // compared.
        EXPECT_NEAR(std::fabs(qRotation.m_fY), rCase.m_bTurned ? std::sqrt(0.5f) : 0.0f, 1e-5f);
    }
}

TEST(oCGoBoneAttach, TheFollowRotationTurnsAfterTheBone)
{
    oSBoneScene oScene;
    oCGoBoneAttach oAttach;
    oScene.SetUp(oAttach, "Hand");
    const float fHalf = std::sqrt(0.5f);
    oAttach.m_qFollowOffset = oCQuaternion(0.0f, fHalf, 0.0f, fHalf);
    oAttach.Apply();
    // Two quarter turns about y: a half turn.
    const oCQuaternion qRotation = oScene.m_oSword.GetWorldRotation();
    // The half angles add up, 45 + 45 = 90 degrees, so y is 1 and w is 0. The sign of y does not
    // matter.
    EXPECT_NEAR(std::fabs(qRotation.m_fY), 1.0f, 1e-5f);
    EXPECT_NEAR(qRotation.m_fW, 0.0f, 1e-5f);
}

// The attached object's own setters may call out (an entity spawner
// teleports its entity) and destroy it, or the object embedding the record:
// the attach ends, and nothing more of what went is touched.
TEST(oCGoBoneAttach, AnAttachedObjectsOwnSetterThatDestroysItOrTheRecordEndsTheAttach)
{
    using oEStep = oEPlaceStep;
    using oCHookedPlaced = oTHookedSetterGo<oCPlacedObject>;
    // A complete Apply tells the listener twice. Destruction at the position leaves 0, so the
    // telling had not happened when the hook ran. At the rotation it is 1 if the attached object
    // dies, but 2 if only the record dies, because the object lives on and is still told.
    const struct
    {
        const char* m_pWhat;
        oEStep m_eAt;
        bool m_bDestroysAttached; // else the record
        int m_iTold; // the attached object's transform listeners told
    } aCases[] = {
        {"kept", oEStep::None, true, 2},
        {"attached destroyed at its position", oEStep::Position, true, 0},
        {"attached destroyed at its rotation", oEStep::Rotation, true, 1},
        {"record destroyed at the attached's position", oEStep::Position, false, 0},
        {"record destroyed at the attached's rotation", oEStep::Rotation, false, 2},
    };
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(r.m_pWhat);
        oSBoneScene oScene;
        // Allocated singly, like the attachment below, because a hook may delete either of them in
        // the middle of Apply.
        auto* pPlaced = new oCHookedPlaced;
        pPlaced->SetName(oCString("Placed"));
        oScene.m_oOwner.m_oObjects["Placed"] = pPlaced;
        oSToldCount oMoves;
        const oSGoTransformListener oListener{&oMoves, &oSToldCount::Told};
        pPlaced->SetTransformListener(oListener, oListener, true);
        auto* pAttach = new oCGoBoneAttach;
        pAttach->Init(&oScene.m_oOwner);
        pAttach->m_oBone.m_pBoneOwner.SetPath(oSStringRef("scene:Hero"));
        pAttach->m_oBone.m_sBoneName = oCString("Hand");
        pAttach->m_pAttached.SetPath(oSStringRef("scene:Placed"));
        pAttach->Link();
        pAttach->Resolve();
        ASSERT_TRUE(pAttach->IsReady());
        // Watches the life of the object from outside, so the test can ask whether it still exists
        // without touching a pointer that may be dead.
        const oCLifeGuard oPlacedAlive(pPlaced->GetObjectLife());
        bool bAttachGone = false;
        // With None no setter matches and the hook never runs, so "kept" destroys nothing despite
        // its true flag.
        pPlaced->m_eAt = r.m_eAt;
        if (r.m_bDestroysAttached)
            pPlaced->m_fnHook = [&oScene, pPlaced] {
                // Taken out of the owner first, so that no look-up can return the object once it
                // is deleted.
                oScene.m_oOwner.m_oObjects.erase("Placed");
                delete pPlaced;
            };
        else
            pPlaced->m_fnHook = [pAttach, &bAttachGone] {
                delete pAttach;
                // Tells the clean-up below that the record is already gone and must not be deleted
                // a second time.
                bAttachGone = true;
            };
        pAttach->Apply();
        EXPECT_EQ(oMoves.m_iCount, r.m_iTold);
        // The object may only be dead when a hook ran and was aimed at it.
        EXPECT_EQ(oPlacedAlive.IsAlive(), r.m_eAt == oEStep::None || !r.m_bDestroysAttached);
        if (!bAttachGone)
            delete pAttach;
        // Frees the object in the cases where no hook did. The attachment goes first, while the
        // object it refers to still exists.
        if (oPlacedAlive.IsAlive())
        {
            oScene.m_oOwner.m_oObjects.erase("Placed");
            delete pPlaced;
        }
    }
}

TEST(oCGoBoneAttach, AnAttachThatIsNotReadyMovesNothing)
{
    oSBoneScene oScene;
    oCGoBoneAttach oAttach;
    // The skeleton has no "Tail", so both objects are found but the bone is not, and that alone is
    // enough to make the attachment not ready.
    oScene.SetUp(oAttach, "Tail");
    EXPECT_FALSE(oAttach.IsReady());
    oAttach.Apply();
    ExpectNear(oScene.m_oSword.GetWorldPosition(), oCVec3(-1.0f, -2.0f, -3.0f));
}

namespace
{
// Writes a bone attach the way files of an older version did.
class oCOldAttachRecord : public oISerializable
{
public:
    explicit oCOldAttachRecord(std::uint32_t a_uVersion, bool a_bKeep) : m_uVersion(a_uVersion), m_bKeep(a_bKeep) {}
    // Useful for saving only: apart from the version and the flag, the values come from locals,
    // and a load would throw them away.
    bool Serialize(oISerializer& a_rSerializer) override
    {
        oCTGoPtrImpl<oCGameObject> oPointer;
        oPointer.SetPath(oSStringRef("scene:Hero"));
        oCString sBone("Hand");
        oCTGoPtrImpl<oCGameObject> oAttached;
        oCVec3 v3Offset(1.0f, 2.0f, 3.0f);
        oCQuaternion qOffset(0.0f, 1.0f, 0.0f, 0.0f);
        // The order is the stored layout: version, bone owner, bone name, attached object, flag.
        // The chain stops at the first field that fails.
        bool bOk = a_rSerializer.SerializeUInt32(&m_uVersion, nullptr) && oPointer.Serialize(a_rSerializer) &&
                   a_rSerializer.SerializeString(&sBone, nullptr) && oAttached.Serialize(a_rSerializer) &&
                   a_rSerializer.SerializeBool(&m_bKeep, nullptr);
        // Later versions only append: the offset from version 1 on, the rotation from version 2
        // on. The conditions therefore build on each other and must stay in ascending order.
        if (m_uVersion >= 1)
            bOk = bOk && a_rSerializer.SerializeFloat(&v3Offset.m_fX, nullptr) &&
                  a_rSerializer.SerializeFloat(&v3Offset.m_fY, nullptr) &&
                  a_rSerializer.SerializeFloat(&v3Offset.m_fZ, nullptr);
        if (m_uVersion >= 2)
            bOk = bOk && qOffset.Serialize(a_rSerializer, nullptr);
        return bOk;
    }
    std::uint32_t m_uVersion;
    bool m_bKeep;
};

// Reads a bone attach as the root's content.
class oCAttachReader : public oISerializable
{
public:
    // Forwards to the record and adds nothing, so its bytes line up with those of
    // oCOldAttachRecord.
    bool Serialize(oISerializer& a_rSerializer) override { return m_oAttach.Serialize(a_rSerializer); }
    oCGoBoneAttach m_oAttach;
};
} // namespace

TEST(oCGoBoneAttach, ReadsOlderVersions)
{
    struct oSCase
    {
        std::uint32_t m_uVersion;
        bool m_bKeep;
        bool m_bRotation;
        oCVec3 m_v3Offset;
        oCQuaternion m_qOffset;
    };
    // The old flag has the opposite sense: stored false reads as apply rotation, stored true as do
    // not. Values a version does not store come out as defaults, such as both offsets for version
    // 0.
    const oSCase aCases[] = {
        {0, false, true, oCVec3(), oCQuaternion()},
        {1, true, false, oCVec3(1.0f, 2.0f, 3.0f), oCQuaternion()},
        {2, false, true, oCVec3(1.0f, 2.0f, 3.0f), oCQuaternion(0.0f, 1.0f, 0.0f, 0.0f)},
    };
    for (const oSCase& rCase : aCases)
    {
        oCOldAttachRecord oOld(rCase.m_uVersion, rCase.m_bKeep);
        oCTVector<uint8_t> vBytes;
        ASSERT_TRUE(SaveToBinaryBuffer(&oOld, vBytes));
        oCAttachReader oReader;
        // These versions store no axis switches. Starting from false shows that the load sets all
        // three to true and does not just leave them alone.
        oReader.m_oAttach.m_bApplyY = false;
        ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oReader)) << rCase.m_uVersion;
        const oCGoBoneAttach& rAttach = oReader.m_oAttach;
        EXPECT_TRUE(rAttach.m_bApplyX && rAttach.m_bApplyY && rAttach.m_bApplyZ);
        EXPECT_EQ(rAttach.m_bApplyRotation, rCase.m_bRotation) << rCase.m_uVersion;
        EXPECT_TRUE(rAttach.m_v3AttachOffset.Equals(rCase.m_v3Offset)) << rCase.m_uVersion;
        EXPECT_EQ(rAttach.m_qAttachOffset, rCase.m_qOffset) << rCase.m_uVersion;
        EXPECT_EQ(std::string(rAttach.m_oBone.m_sBoneName.c_str()), "Hand");
        EXPECT_EQ(std::string(rAttach.m_oBone.m_pBoneOwner.GetPath().c_str()), "scene:Hero");
    }
}

TEST(oCGoBoneAttach, StoresTheCurrentVersionAndRefusesANewerOne)
{
    oCAttachReader oWritten;
    oWritten.m_oAttach.m_oBone.m_sBoneName = oCString("Hand");
    // Switched away from its default of true, so reading it back as false proves it was stored.
    oWritten.m_oAttach.m_bApplyZ = false;
    oWritten.m_oAttach.m_v3FollowOffset = oCVec3(0.0f, 4.0f, 0.0f);
    oWritten.m_oAttach.m_qFollowOffset = oCQuaternion(1.0f, 0.0f, 0.0f, 0.0f);
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oWritten, vBytes));
    oCAttachReader oRead;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
    EXPECT_FALSE(oRead.m_oAttach.m_bApplyZ);
    // The neighbouring switch stays true, so the axes are stored one by one and not as a single
    // value.
    EXPECT_TRUE(oRead.m_oAttach.m_bApplyX);
    EXPECT_TRUE(oRead.m_oAttach.m_v3FollowOffset.Equals(oCVec3(0.0f, 4.0f, 0.0f)));
    EXPECT_EQ(oRead.m_oAttach.m_qFollowOffset, oCQuaternion(1.0f, 0.0f, 0.0f, 0.0f));

    // Version 4 is newer than the reader knows. The load has to fail as a whole and not interpret
    // the fields by an older layout.
    oCOldAttachRecord oNewer(4, false);
    ASSERT_TRUE(SaveToBinaryBuffer(&oNewer, vBytes));
    oCAttachReader oRefused;
    EXPECT_FALSE(LoadFromBinaryBuffer(vBytes, &oRefused));
}

TEST(oCGoBoneAttach, ConstructedThroughItsMetaClassWithItsDefaults)
{
    oIMetaClass* pClass = oCGoBoneAttach::GetStaticMetaClass();
    EXPECT_EQ(pClass->GetId(), 0x07283F25u);
    EXPECT_EQ(std::string(pClass->GetLabel().c_str()), "Bone attach");
    // Raw bytes with the size and alignment of the class; no object exists in them until Construct
    // has run.
    alignas(oCGoBoneAttach) unsigned char acStorage[sizeof(oCGoBoneAttach)];
    pClass->Construct(acStorage);
    auto* pAttach = reinterpret_cast<oCGoBoneAttach*>(acStorage);
    EXPECT_TRUE(pAttach->m_bApplyX && pAttach->m_bApplyY && pAttach->m_bApplyZ && pAttach->m_bApplyRotation);
    EXPECT_EQ(pAttach->m_qAttachOffset, oCQuaternion());
    EXPECT_EQ(pAttach->m_qFollowOffset, oCQuaternion());
    EXPECT_TRUE(pAttach->m_v3AttachOffset.Equals(oCVec3()));
    // Even before any link the index must be -1, because 0 would already name a real bone.
    EXPECT_EQ(pAttach->m_oBone.GetBoneIndex(), -1);
    EXPECT_EQ(pAttach->m_pAttached.GetTarget(), nullptr);
    // The storage is a plain byte array, so no destructor runs by itself and the object has to be
    // ended explicitly.
    pClass->Destruct(acStorage);
}
