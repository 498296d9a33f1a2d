/*
 * Plays one animation on a skinned geometry, and draws or exports what is loaded, for testing.
 * GameRegister places the object, starts the clip and joins the scene's main scheduler; Run then
 * advances the player, twists up to two bones, turns the pose into model space and gives the shown
 * object a pointer to it. Since that pose is a member of the tester, GameUnregister and the
 * destructor leave the scheduler first and then take the pointer back. DebugDraw uses the last
 * pose from Run, while the exports read the loaded clip and geometry, not the pose.
 */
#include "Engine/Editor/oCAnimTesterGO.h"

#include "Common/Files/oWholeFile.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Animation/oSkeletonClipTools.h"
#include "Engine/Application/oDeveloperFileTools.h"
#include "Engine/Editor/oEditorTestDrawing.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/World/GameObjects/oISynchronizable.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCAnimTesterGO, oCAnimTesterGO::ClassId, oCGameObject, oEMetaRoute::Virtual)

namespace
{
constexpr oCColor s_cTesterGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr oCColor s_cTesterYellow{1.0f, 1.0f, 0.0f, 1.0f};

bool TesterSameVec3(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    // An exact compare without tolerance: the smallest move counts as a change, and a component
    // that is NaN never compares equal.
    return a_v3A[0] == a_v3B[0] && a_v3A[1] == a_v3B[1] && a_v3A[2] == a_v3B[2];
}

// "[a|b|...]", each component "%g".
void AppendBracketedFloats(oCString& a_rsOut, const float* a_pfValues, int a_iCount)
{
    // The values 0.5, 1 and 0 give "[0.5|1|0]", and a count of 0 gives "[]". Callers pass the
    // address of a vector's first component, so its components must lie one after the other in
    // memory.
    a_rsOut.AppendChar('[');
    for (int i = 0; i < a_iCount; ++i)
    {
        if (i != 0)
            a_rsOut.AppendChar('|');
        a_rsOut.AppendFormat("%g", double(a_pfValues[i]));
    }
    a_rsOut.AppendChar(']');
}

// Resource root + the file name + the ending, then the export dialog's answer.
void AskTesterExportPath(const oCString& a_rsFileName, const char* a_pEnding, oCString& a_rsOut)
{
    oCString sProposed(oSArchiveManager::GetRootPath());
    sProposed.Append(a_rsFileName);
    sProposed.AppendCStr(a_pEnding);
    // The callers take an empty answer as no export and write nothing.
    oAskExportFileName(a_rsOut, sProposed.GetText());
}
} // namespace

void oCAnimTesterGO::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Animation tester"));
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    a_pClass->SetVersion(1, VersionMinor);
    // Test objects are not copyable.
    a_pClass->SetValueCallbacks(a_pClass->GetConstructCallback(), nullptr, a_pClass->GetDestroyCallback());
}

oCAnimTesterGO::oCAnimTesterGO() : oIScheduleStep(StepPriority)
{
    // The component is a member, not an allocation of its own, so the destructor has to take it
    // out of the object again before the members end.
    AddComponent(&m_oGeometry, oCString("Geometry"));
}

oCAnimTesterGO::~oCAnimTesterGO()
{
    // Leaving the scheduler comes first: a later Run would hand the pose out again.
    ScheduleStep(false);
    // Only the object this tester posed is cleared; if the geometry shows another one by now, that
    // one was not given this pose. m_pPosedObject is compared here, not followed.
    if (oCAnimGraphic3dObject* pObject = GetAnimatedObject(); pObject && pObject == m_pPosedObject)
        pObject->SetAnimSource(nullptr);
    m_pPosedObject = nullptr;
    (void)m_oPlayer.Stop(); // a teardown goes on
    RemoveComponent(&m_oGeometry);
}

bool oCAnimTesterGO::Serialize(oISerializer& a_rSerializer)
{
    if (!oCGameObject::Serialize(a_rSerializer))
        return false;
    // Without the object data option the stored form ends with the base's part, and that counts as
    // success.
    if (!a_rSerializer.GetOption(oSerializerOptionObjectData))
        return true;
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // The transform goes into the stored fields only; GameRegister brings it to the node.
    if (!(a_rSerializer.SerializeFloat(&m_v3StoredPosition.m_fX, nullptr) &&
          a_rSerializer.SerializeFloat(&m_v3StoredPosition.m_fY, nullptr) &&
          a_rSerializer.SerializeFloat(&m_v3StoredPosition.m_fZ, nullptr) &&
          a_rSerializer.SerializeFloat(&m_qStoredRotation.m_fX, nullptr) &&
          a_rSerializer.SerializeFloat(&m_qStoredRotation.m_fY, nullptr) &&
          a_rSerializer.SerializeFloat(&m_qStoredRotation.m_fZ, nullptr) &&
          a_rSerializer.SerializeFloat(&m_qStoredRotation.m_fW, nullptr) &&
          a_rSerializer.SerializeObject(&m_oGeometry, nullptr) &&
          a_rSerializer.SerializeBool(&m_bDrawBindPose, nullptr) &&
          a_rSerializer.SerializeBool(&m_bDrawSkeletonAtNode, nullptr) &&
          a_rSerializer.SerializeBool(&m_bDrawAnimPoseAtTime, nullptr) && m_rAnimation.Serialize(a_rSerializer)))
        return false;
    // From here on the fields stand in the order of the minor versions that added them, and a
    // member newer than the file keeps the value it had. A 1.3 file, for example, is read up to
    // m_bDrawPosedSkeleton and leaves the bone names, the twist angles and the later switches
    // alone. A new field therefore belongs at the end, with a higher minor version.
    if (uMinor >= 1 && !(a_rSerializer.SerializeFloat(&m_fPlaySpeed, nullptr) &&
                         a_rSerializer.SerializeFloat(&m_fFixedTime, nullptr)))
        return false;
    if (uMinor >= 2 && !a_rSerializer.SerializeBool(&m_bUseFixedTime, nullptr))
        return false;
    if (uMinor >= 3 && !a_rSerializer.SerializeBool(&m_bDrawPosedSkeleton, nullptr))
        return false;
    if (uMinor >= 4 && !(a_rSerializer.SerializeString(&m_sBoneNameA, nullptr) &&
                         a_rSerializer.SerializeFloat(&m_fTwistAngleA, nullptr) &&
                         a_rSerializer.SerializeString(&m_sBoneNameB, nullptr) &&
                         a_rSerializer.SerializeFloat(&m_fTwistAngleB, nullptr)))
        return false;
    if (uMinor >= 5 && !a_rSerializer.SerializeBool(&m_bDrawTrajectory, nullptr))
        return false;
    if (uMinor >= 6 && !(a_rSerializer.SerializeBool(&m_bDrawPoseBox, nullptr) &&
                         a_rSerializer.SerializeBool(&m_bDrawGraphicBounds, nullptr)))
        return false;
    return uMinor < 7 || a_rSerializer.SerializeBool(&m_bDrawGrownPoseBox, nullptr);
}

void oCAnimTesterGO::AppendLabel(oCTString<char>& a_rOut) const
{
    m_oGeometry.AppendLabel(a_rOut);
}

void oCAnimTesterGO::GameRegister()
{
    oCGameObject::GameRegister();
    // Loading filled only the stored transform; these setters copy it to the live one and to the
    // node. PrepareAnimation may return early, for instance without a clip, but the step is
    // scheduled all the same, and Run makes its own checks.
    SetRotation(m_qStoredRotation);
    SetPosition(m_v3StoredPosition);
    PrepareAnimation();
    ScheduleStep(true);
}

void oCAnimTesterGO::GameUnregister()
{
    // The same order as in the destructor: out of the scheduler, then the pose off the object,
    // then the player stopped.
    ScheduleStep(false);
    if (oCAnimGraphic3dObject* pObject = GetAnimatedObject(); pObject && pObject == m_pPosedObject)
        pObject->SetAnimSource(nullptr);
    m_pPosedObject = nullptr;
    // The clip and skeleton go with the shown object; the next registration
    // prepares them again.
    (void)m_oPlayer.Stop(); // a teardown goes on
    m_oPlayer.SetSkeleton(nullptr);
    // Play was given the address of this pointer, so it is cleared only after the player has
    // stopped.
    m_pClip = nullptr;
    oCGameObject::GameUnregister();
}

void oCAnimTesterGO::ScheduleStep(bool a_bScheduled)
{
    if (a_bScheduled)
    {
        // A step that already has a scheduler is not added again, so repeated calls do no harm.
        // Without a scene nothing happens.
        if (oCGameScene* pScene = GetScene(); pScene && !GetScheduler())
        {
            pScene->GetMainScheduler().AddStep(this);
            // Remembered because the removal must go to the scheduler that took the step, whatever
            // GetScene answers by then.
            m_pStepScene = pScene;
        }
        return;
    }
    // A step that has no scheduler any more is not removed a second time; only the remembered
    // scene is forgotten.
    if (m_pStepScene && GetScheduler())
        m_pStepScene->GetMainScheduler().RemoveStep(this);
    m_pStepScene = nullptr;
}

oCAnimGraphic3dObject* oCAnimTesterGO::GetAnimatedObject() const
{
    // Null both when nothing is shown and when the shown object is not an animated one, so callers
    // need a single test.
    return dynamic_cast<oCAnimGraphic3dObject*>(m_oGeometry.GetGraphicObject());
}

float oCAnimTesterGO::ClampFixedTime(float a_fTime, float a_fDuration)
{
    // Written as a negated test so that NaN goes to 0 too, along with 0 and negative times.
    if (!(a_fTime > 0.0f))
        return 0.0f;
    // With a duration of 2, a time of 1.5 stays and a time of 3 becomes 2; a negative duration
    // gives 0.
    return a_fTime < a_fDuration ? a_fTime : std::max(a_fDuration, 0.0f);
}

void oCAnimTesterGO::PrepareAnimation()
{
    // Resolved only when the reference names something that is not loaded yet.
    if (!m_rAnimation.GetResource() && !m_rAnimation.IsEmpty())
        m_rAnimation.Resolve();
    oCAnimation* pClip = m_rAnimation.GetResource();
    oCAnimGraphic3dObject* pObject = GetAnimatedObject();
    // The player needs both the skeleton of the shown object and the clip; if either is missing,
    // or the geometry is not ready, the player is left as it was.
    if (!m_oGeometry.m_bReady || !pObject || !pObject->GetSkeleton() || !pClip)
        return;
    m_oPlayer.SetSkeleton(pObject->GetSkeleton());
    // A clip that is already current is not started again, so it keeps its place; its speed, and
    // its time when held, are still brought up to date below.
    if (m_oPlayer.GetCurrentClip() != pClip)
    {
        m_pClip = pClip;
        oSAnimClipDesc oDesc;
        // A held clip must not wrap its end back to its start.
        oDesc.m_bLoop = !m_bUseFixedTime;
        oDesc.m_fSpeed = m_fPlaySpeed;
        // The descriptor takes the address of a pointer, so the member is used: a local would end
        // with this call.
        oDesc.m_ppClip = &m_pClip;
        // An end delegate set on the player may destroy this tester.
        if (!m_oPlayer.Play(0.0f, oDesc))
            return;
    }
    if (m_bUseFixedTime)
    {
        // At speed 0 the calls to Advance, the one below and those in Run, do not carry the clip
        // away from the held time.
        m_oPlayer.SetSpeed(0.0f);
        m_bFrozen = true;
        m_oPlayer.SetTime(ClampFixedTime(m_fFixedTime, pClip->GetDuration()));
    }
    else
    {
        m_bFrozen = false;
        m_oPlayer.SetSpeed(m_fPlaySpeed);
    }
    // Brings the player to the scene's game time now instead of at the first Run; without a scene
    // a default time is used. The wrap count is an output that is not needed here.
    oSTime oFrame;
    if (oCGameScene* pScene = GetScene())
        oFrame = pScene->GetGameTime();
    std::int32_t iWraps = 0;
    m_oPlayer.Advance(oFrame, iWraps);
}

void oCAnimTesterGO::ApplyTwist(const oCSkeleton& a_rSkeleton, const oCString& a_rsBone, float a_fAngle,
                                std::int32_t& a_riIndex)
{
    // An angle of 0 skips the look-up (the index keeps its last value); one
    // that is not finite would poison the pose.
    if (a_fAngle == 0.0f || !std::isfinite(a_fAngle) || a_rsBone.IsEmpty())
        return;
    a_riIndex = a_rSkeleton.FindBoneIndex(a_rsBone);
    // Checked against the pose because the pose is what gets indexed below; a bone that is not
    // found changes nothing.
    if (a_riIndex < 0 || std::uint32_t(a_riIndex) >= m_oPose.m_vBones.Count())
        return;
    oCQuaternion qTwist;
    qTwist.SetFromAngleAxis(a_fAngle, oCVec3(0.0f, 0.0f, 1.0f));
    oCQuaternion& rBone = m_oPose.m_vBones[std::uint32_t(a_riIndex)].m_qRotation;
    // The order of the factors matters, since quaternion products do not commute: the twist is the
    // right-hand one. It changes m_oPose in place, so it must follow Evaluate in the same Run,
    // which puts the clip's own pose there first.
    rBone = rBone * qTwist;
}

void oCAnimTesterGO::Run(const oSTime& a_rTime)
{
    oCAnimGraphic3dObject* pObject = GetAnimatedObject();
    const oCSkeleton* pSkeleton = pObject ? pObject->GetSkeleton() : nullptr;
    // Tested on each step, since the geometry or the clip can be missing while the step is
    // scheduled. The pose from the last complete step then stays as it is.
    if (!m_oGeometry.m_bReady || !pSkeleton || !m_rAnimation.GetResource())
        return;
    std::int32_t iWraps = 0;
    m_oPlayer.Advance(a_rTime, iWraps);
    m_oPlayer.Evaluate(m_oPose);
    // The twists go in while the bones are still relative to their parents; the change to model
    // space then carries them on to the child bones. If both names give the same bone, it gets
    // both twists, A first.
    ApplyTwist(*pSkeleton, m_sBoneNameA, m_fTwistAngleA, m_iBoneIndexA);
    ApplyTwist(*pSkeleton, m_sBoneNameB, m_fTwistAngleB, m_iBoneIndexB);
    oSAnimPose::ToModelSpace(m_oPose, *pSkeleton, m_oSkinning);
    // Given again on each step, because the geometry may show another object by now;
    // m_pPosedObject notes which one has to be released later.
    pObject->SetAnimSource(&m_oSkinning);
    m_pPosedObject = pObject;
}

void oCAnimTesterGO::SetVisible(bool a_bVisible)
{
    oCGameObject::SetVisible(a_bVisible);
    // The base is told in any case; the node is touched only when the value differs from the one
    // last applied.
    if (a_bVisible == m_bAppliedVisible)
        return;
    if (oCBasic3dGraphNode* pNode = m_oGeometry.GetNode())
        pNode->SetEnabled(a_bVisible);
    m_bAppliedVisible = a_bVisible;
}

void oCAnimTesterGO::GetBounds(oCBox3& a_rOut) const
{
    const oCGraphic3dObject* pObject = m_oGeometry.GetGraphicObject();
    // Without a graphic object the answer is the empty box, so the caller's old value does not
    // survive.
    a_rOut = pObject ? pObject->GetWorldBounds() : oCBox3::Empty();
}

void oCAnimTesterGO::SetPosition(const oCVec3& a_rPosition)
{
    // This is the value that is saved. SetWorldPosition alone changes only the live position, so a
    // move made through it is undone at the next registration, when the stored one is applied
    // again.
    m_v3StoredPosition = a_rPosition;
    SetWorldPosition(a_rPosition);
}

void oCAnimTesterGO::SetRotation(const oCQuaternion& a_rRotation)
{
    m_qStoredRotation = a_rRotation;
    SetWorldRotation(a_rRotation);
}

void oCAnimTesterGO::SetWorldPosition(const oCVec3& a_rPosition)
{
    m_v3Position = a_rPosition;
    m_oGeometry.PlaceNode(a_rPosition);
}

void oCAnimTesterGO::SetWorldRotation(const oCQuaternion& a_rRotation)
{
    m_qRotation = a_rRotation;
    // Without a node the rotation is only recorded in m_qRotation.
    if (oCBasic3dGraphNode* pNode = m_oGeometry.GetNode())
        pNode->SetRotation(a_rRotation);
}

void oCAnimTesterGO::SetLocalPosition(const oCVec3& a_v3Position)
{
    // Compared with the last local position given, not with where the node stands now.
    if (TesterSameVec3(a_v3Position, m_v3LocalPosition))
        return;
    m_v3LocalPosition = a_v3Position;
    m_oGeometry.PlaceNode(a_v3Position);
}

void oCAnimTesterGO::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& /*a_rOptions*/)
{
    const oCGraphic3dObject* pObject = m_oGeometry.GetGraphicObject();
    if (!m_oGeometry.m_bReady || !pObject)
        return;
    // A drawer may stop, change or destroy the tester: what the drawings
    // read is copied (or held) first, and nothing of the tester is touched
    // once a call destroyed it.
    oCLifeGuard oAlive(m_oLife);
    const oCAnimGraphic3dObject* pAnimated = GetAnimatedObject();
    // These pointers hold the skeleton and the clip for the whole loop, even if a drawing makes
    // the tester let go of them.
    oCTResourcePtr<oCSkeleton> pSkeleton;
    pSkeleton.Assign(pAnimated ? pAnimated->GetSkeleton() : nullptr);
    oCTResourcePtr<oCAnimation> pClip;
    pClip.Assign(m_rAnimation.GetResource());
    const oCBasic3dGraphNode* pNode = m_oGeometry.GetNode();
    const oCMatrix4 m4Node = pNode ? pNode->GetWorldTransform() : oCMatrix4();
    const oCBox3 b3Object = pObject->GetWorldBounds();
    const oCGeometry* pGeometry = m_oGeometry.m_rGeometry.GetResource();
    const oCBox3 b3Geometry = pGeometry ? pGeometry->m_b3Bounds : oCBox3::Empty();
    const oSAnimModelPose oSkinning = m_oSkinning;
    const float fTime = m_oPlayer.GetCurrentTime();
    // The order here must match the cases of the switch below. Entries from index 3 on depend on
    // the clip and are skipped without one; the first three need only the shown object or its
    // skeleton.
    const bool abSwitches[8] = {m_bDrawBindPose,      m_bDrawSkeletonAtNode, m_bDrawGraphicBounds, m_bDrawPoseBox,
                                m_bDrawGrownPoseBox,  m_bDrawAnimPoseAtTime, m_bDrawTrajectory,    m_bDrawPosedSkeleton};
    // The guard is asked before each drawing, so the loop ends once a drawing has destroyed the
    // tester; until then the locals above supply what is drawn.
    for (std::uint32_t uDrawing = 0; uDrawing < 8 && oAlive.IsAlive(); ++uDrawing)
    {
        if (!abSwitches[uDrawing] || (uDrawing >= 3 && !pClip))
            continue;
        const oCBox3& b3Pose = oSkinning.m_b3Bounds;
        switch (uDrawing)
        {
        case 0:
            if (pSkeleton)
                pSkeleton->DrawBindPose(a_rDrawer);
            break;
        case 1:
            if (pSkeleton)
                pSkeleton->DrawBindPoseAt(a_rDrawer, m4Node, oEditorTestDrawing::s_cBlue);
            break;
        case 2:
            // These bounds are already in world space and are drawn as they are, while the pose
            // boxes below go through the node's transform.
            a_rDrawer.DrawAlignedBox(b3Object, s_cTesterGrey, 1.0f);
            break;
        case 3:
            a_rDrawer.DrawPlacedBox(b3Pose.m_v3Min, b3Pose.m_v3Max, m4Node, s_cTesterYellow);
            break;
        case 4:
        {
            // Grows the pose box on all sides by half the geometry's largest extent and shifts it
            // by the geometry's centre. An extent of (2, 4, 6) gives a growth of 3; with a centre
            // y of 1, a pose box from -1 to 1 in y is drawn from -3 to 5.
            const oCVec3 v3Half = b3Geometry.GetExtent() * 0.5f;
            const float fGrow = std::max(v3Half[0], std::max(v3Half[1], v3Half[2]));
            const oCVec3 v3Grow(fGrow, fGrow, fGrow);
            const oCVec3 v3Centre = b3Geometry.GetCenter();
            a_rDrawer.DrawPlacedBox(b3Pose.m_v3Min - v3Grow + v3Centre, b3Pose.m_v3Max + v3Grow + v3Centre, m4Node,
                                    oEditorTestDrawing::s_cRed);
            break;
        }
        case 5:
            if (pSkeleton)
                oSkeletonDrawClipPose(*pSkeleton.Get(), a_rDrawer, *pClip.Get(), fTime);
            break;
        case 6:
            if (pSkeleton)
                oSkeletonDrawClipTrajectories(*pSkeleton.Get(), a_rDrawer, m4Node, *pClip.Get(), 0.0f, pClip->GetDuration());
            break;
        default:
            if (pSkeleton)
                pSkeleton->DrawPose(a_rDrawer, oSkinning, m4Node, s_cTesterYellow);
            break;
        }
    }
}

oCVec3 oCAnimTesterGO::KeyEulerDegrees(const oCQuaternion& a_q)
{
    const float x = a_q.m_fX, y = a_q.m_fY, z = a_q.m_fZ, w = a_q.m_fW;
    const float fDegrees = 57.29578f;
    // The quaternion (0.7071, 0, 0, 0.7071) gives atan2(1, 0) here and 0 for the other two angles,
    // so the result is (90, 0, 0).
    const float fX = std::atan2(2.0f * (y * z + x * w), w * w - x * x - y * y + z * z);
    // Rounding can push the sine slightly past 1, where asin would give NaN, hence the clamp. This
    // angle needs a unit quaternion: unlike the two atan2 ratios, it changes with the length.
    const float fY = std::asin(std::clamp(2.0f * (y * w - x * z), -1.0f, 1.0f));
    const float fZ = std::atan2(2.0f * (x * y + z * w), w * w + x * x - y * y - z * z);
    return oCVec3(fX * fDegrees, fY * fDegrees, fZ * fDegrees);
}

void oCAnimTesterGO::FormatAnimation(const oCAnimation& a_rClip, oCString& a_rsOut)
{
    for (const oCAnimationTrack& rTrack : a_rClip.m_vTracks)
    {
        a_rsOut.Append(rTrack.m_sName);
        a_rsOut.AppendChar('\n');
        // The shorter of the two arrays sets the count, so a track whose times and keys differ in
        // number is not read past its end.
        const std::uint32_t uKeys = std::min(rTrack.m_vfTimes.Count(), rTrack.m_vKeys.Count());
        // Writes one row: the header, then one value per key. All rows of a track use the same
        // count, so their columns line up; times 0 and 0.5 give "TIME;0;0.5;" after the tab.
        const auto Line = [&](const char* a_pHeader, auto a_Value) {
            a_rsOut.AppendCStr(a_pHeader);
            for (std::uint32_t i = 0; i < uKeys; ++i)
                a_rsOut.AppendFormat("%g;", double(a_Value(i)));
            a_rsOut.AppendChar('\n');
        };
        const auto Euler = [&](std::uint32_t i) { return KeyEulerDegrees(rTrack.m_vKeys[i].m_qRotation); };
        Line("\tTIME;", [&](std::uint32_t i) { return rTrack.m_vfTimes[i]; });
        Line("\ttX;", [&](std::uint32_t i) { return rTrack.m_vKeys[i].m_v3Translation.m_fX; });
        Line("\ttY;", [&](std::uint32_t i) { return rTrack.m_vKeys[i].m_v3Translation.m_fY; });
        Line("\ttZ;", [&](std::uint32_t i) { return rTrack.m_vKeys[i].m_v3Translation.m_fZ; });
        Line("\trX;", [&](std::uint32_t i) { return Euler(i).m_fX; });
        Line("\trY;", [&](std::uint32_t i) { return Euler(i).m_fY; });
        Line("\trZ;", [&](std::uint32_t i) { return Euler(i).m_fZ; });
    }
}

void oCAnimTesterGO::FormatMeshes(const oCGeometry& a_rGeometry, oCString& a_rsOut)
{
    std::uint32_t uPart = 0;
    for (const oCTResourcePtr<oCMesh>& rpMesh : a_rGeometry.m_vpMeshes)
    {
        // The heading comes before the checks, so a part that is skipped still takes its number,
        // and the numbers stay those of m_vpMeshes.
        a_rsOut.AppendFormat("############# MESH %u #############\n", uPart++);
        const oCMesh* pMesh = rpMesh.Get();
        const oCMeshBuffer* pBuffer = pMesh ? pMesh->m_pMeshBuffer.Get() : nullptr;
        // Read only: the buffer may be shared with other geometries, so a
        // part without a triangle mesh gets none added here.
        if (!pBuffer || pBuffer->m_oParts.m_vpMeshes.IsEmpty() || !pBuffer->m_oParts.m_vpMeshes[0])
            continue;
        // Only the buffer's first triangle mesh is written. The vertex and triangle counters start
        // at 0 again in each part.
        const oSTriangleMesh& rMesh = *pBuffer->m_oParts.m_vpMeshes[0];
        for (std::uint32_t j = 0; j < rMesh.m_vVertices.Count(); ++j)
        {
            const oSVertex& rVertex = rMesh.m_vVertices[j];
            a_rsOut.AppendFormat("VX[%u] P=", j);
            AppendBracketedFloats(a_rsOut, &rVertex.m_v3Position.m_fX, 3);
            a_rsOut.AppendCStr(" N=");
            AppendBracketedFloats(a_rsOut, &rVertex.m_v3Normal.m_fX, 3);
            a_rsOut.AppendCStr(" UV=");
            AppendBracketedFloats(a_rsOut, &rVertex.m_v2TexCoord.m_fX, 2);
            a_rsOut.AppendCStr(" C=");
            AppendBracketedFloats(a_rsOut, &rVertex.m_cColor.m_fR, 4);
            a_rsOut.AppendChar('\n');
        }
        for (std::uint32_t j = 0; j < rMesh.m_vTriangles.Count(); ++j)
        {
            const oSTriangle& rTriangle = rMesh.m_vTriangles[j];
            a_rsOut.AppendFormat("TRI[%u] A=%u B=%u C=%u\n", j, rTriangle.m_au32[0], rTriangle.m_au32[1],
                                 rTriangle.m_au32[2]);
        }
    }
}

void oCAnimTesterGO::ExportAnimation()
{
    const oCAnimation* pClip = m_rAnimation.GetResource();
    // The export does not load anything: without a loaded clip it ends before the dialog opens.
    if (!pClip)
        return;
    oCString sPath;
    AskTesterExportPath(m_rAnimation.GetFileName(), ".anim.csv", sPath);
    if (sPath.IsEmpty())
        return;
    oCString sText;
    // The text is built only once a path is chosen, so a cancelled dialog costs no formatting.
    FormatAnimation(*pClip, sText);
    oWriteFileBytes(sPath.GetText(), sText.GetText(), sText.Length());
}

void oCAnimTesterGO::ExportMeshes()
{
    const oCGraphic3dObject* pObject = m_oGeometry.GetGraphicObject();
    const oCGeometry* pGeometry = pObject ? pObject->GetGeometry() : nullptr;
    // A shown object is required, but its geometry is not: without one the file is still written,
    // with no text in it. The geometry comes from the shown object, the proposed file name from
    // the component's reference.
    if (!pObject)
        return;
    oCString sPath;
    AskTesterExportPath(m_oGeometry.m_rGeometry.GetFileName(), ".mesh.txt", sPath);
    if (sPath.IsEmpty())
        return;
    oCString sText;
    if (pGeometry)
        FormatMeshes(*pGeometry, sText);
    oWriteFileBytes(sPath.GetText(), sText.GetText(), sText.Length());
}
