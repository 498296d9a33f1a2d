// The sample walker template, saved as a text object file under
// "Entities", and its clips, made in memory; the arm's wave clips, saved as
// binary clip files under "Animations".
#include "oSampleWalkerTemplates.h"

#include "oSampleStandardObjects.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Entities/Action/oCEntityCpntCharacterLocomotion.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimPlayer.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimatic.h"
#include "Engine/Entities/Visual/oCEntityCpntQuadDirAnimatic.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Resources/oCookedFileSeal.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Common/Files/oCArchive.h"

namespace
{
// Asks the template for settings by T's own metaclass, which is what makes the downcast to T
// right. A null result is handed on unnamed, so the caller has to test it.
template <class T> T* WalkerAdd(oCEntitySettings& a_rTemplate, const char* a_pName)
{
    T* p = static_cast<T*>(a_rTemplate.CreateCpntSettings(T::GetStaticMetaClass()));
    if (p != nullptr)
        p->SetUniqueName(oCString(a_pName));
    return p;
}

// The enumerator's number indexes the path table, so both must keep the same order. Count lies one
// past the table's end and must not be passed.
void WalkerSetClip(oCTResourceRef<oCAnimation>& a_rRef, oESampleWalkerClip a_eClip)
{
    a_rRef.Set(oSStringRef(oSampleWalkerClipArchive), oSStringRef(oSampleWalkerClipPaths[std::uint32_t(a_eClip)]));
}

// A track of one bone keyed at a_rvfTimes: its bind offset, rotated by
// a_rvfAngles about a_v3Axis and moved up by a_rvfRise.
oCAnimationTrack WalkerTrack(std::uint32_t a_uBone, const std::vector<float>& a_rvfTimes,
                             const std::vector<float>& a_rvfAngles, const oCVec3& a_v3Axis,
                             const std::vector<float>& a_rvfRise = {})
{
    // The bone index picks the track's name here and the bind offset below, so both come from the
    // same bone.
    oCAnimationTrack oTrack{oCString(oSampleWalkerBoneNames[a_uBone])};
    for (std::size_t i = 0; i < a_rvfTimes.size(); ++i)
    {
        oSBoneTransform oKey;
        // Times past the end of the angle list get angle 0, so an empty list gives a track that
        // only moves and doesn't turn.
        oKey.m_qRotation.SetFromAngleAxis(i < a_rvfAngles.size() ? a_rvfAngles[i] : 0.0f, a_v3Axis);
        oKey.m_v3Translation = oSampleWalkerBoneOffset(a_uBone);
        // The rise is added to the bind offset and doesn't replace it; with no rise given, the
        // bone stays at its bind place.
        if (i < a_rvfRise.size())
            oKey.m_v3Translation.m_fY += a_rvfRise[i];
        oTrack.AddKey(a_rvfTimes[i], oKey);
    }
    return oTrack;
}
} // namespace

void oSampleBuildWalkerClip(oESampleWalkerClip a_eClip, oCAnimation& a_rClip)
{
    // Emptied first because oSampleHoldWalkerClips may fill a clip that already has its tracks;
    // without this they would be there twice.
    a_rClip.m_vTracks.Clear();
    const oCVec3 v3X(1.0f, 0.0f, 0.0f), v3Z(0.0f, 0.0f, 1.0f);
    if (a_eClip == oESampleWalkerClip::Idle)
    {
        // The idle has one track, for bone 1, and returns before the step tracks are added.
        a_rClip.m_fDuration = 2.0f;
        a_rClip.m_vTracks.Add(WalkerTrack(1, {0.0f, 1.0f, 2.0f}, {0.0f, 0.05f, 0.0f}, v3X));
        return;
    }
    // In the tracks below, the keys at 0 and 1 s hold the same pose, so a looped step joins
    // without a jump. A list shorter than vfTimes would be filled up with zeros by WalkerTrack.
    a_rClip.m_fDuration = 1.0f;
    const std::vector<float> vfTimes = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    // The empty list means no turning. The hips are lowest at 0.25 and 0.75 s, the moments when
    // the legs are swung furthest apart.
    a_rClip.m_vTracks.Add(
        WalkerTrack(0, vfTimes, {}, v3X, {0.0f, -0.03f, 0.0f, -0.03f, 0.0f}));
    const bool bSideways = a_eClip == oESampleWalkerClip::Left || a_eClip == oESampleWalkerClip::Right;
    const float fSwing = bSideways ? 0.3f : 0.5f;
    // The sign decides which way bone 2 swings first, and bone 3 mirrors it. Front gives bone 2
    // the angles 0, 0.5, 0, -0.5, 0 and bone 3 the angles 0, -0.5, 0, 0.5, 0; Right gives bone 2
    // the angles 0, -0.3, 0, 0.3, 0.
    const float fSign = a_eClip == oESampleWalkerClip::Front || a_eClip == oESampleWalkerClip::Left ? 1.0f : -1.0f;
    const std::vector<float> vfSwing = {0.0f, fSign * fSwing, 0.0f, -fSign * fSwing, 0.0f};
    const std::vector<float> vfOther = {0.0f, -fSign * fSwing, 0.0f, fSign * fSwing, 0.0f};
    a_rClip.m_vTracks.Add(WalkerTrack(2, vfTimes, vfSwing, bSideways ? v3Z : v3X));
    a_rClip.m_vTracks.Add(WalkerTrack(3, vfTimes, vfOther, bSideways ? v3Z : v3X));
}

// Holders are appended to what a_rvHolders already has. On false, those of the clips finished
// before the failure stay in it.
bool oSampleHoldWalkerClips(std::vector<oCTResourcePtr<oIResource>>& a_rvHolders)
{
    // The library names a resource by its archive entry: the clips' archive
    // and entries are made when missing (no file stands behind them, so the
    // library's load leaves each clip empty until it is filled here).
    oSArchiveManager& rManager = oSArchiveManager::Get();
    oCArchive* pArchive = rManager.FindArchive(oSStringRef(oSampleWalkerClipArchive), false);
    if (pArchive == nullptr)
        pArchive = rManager.CreateArchive(oSStringRef(oSampleWalkerClipArchive), false);
    if (pArchive == nullptr)
        return false;
    for (std::uint32_t i = 0; i < std::uint32_t(oESampleWalkerClip::Count); ++i)
    {
        const oSStringRef sPath(oSampleWalkerClipPaths[i]);
        // The entry gets two names: for the first clip the full one is
        // "Animations\Samples\WalkerFront.oanim", and the one inside the archive, by which it is
        // found again, is "Samples\WalkerFront.oanim".
        if (pArchive->FindEntry(sPath) == nullptr)
            pArchive->AddEntry(oSStringRef((std::string(oSampleWalkerClipArchive) + "\\" + oSampleWalkerClipPaths[i]).c_str()),
                               sPath);
        const oCResourceRef oRef(oSStringRef(oSampleWalkerClipArchive), sPath, oCAnimation::GetStaticMetaClass());
        oCTResourcePtr<oIResource> pHolder;
        oCAnimation::GetLibrary().FindOrCreateTyped(oRef, nullptr, pHolder);
        auto* pClip = static_cast<oCAnimation*>(pHolder.Get());
        // The default resource is the library's own and not this clip's, so building into it would
        // overwrite its content; getting it counts as a failure.
        if (pClip == nullptr || pClip == oCAnimation::GetLibrary().GetDefaultResource())
            return false;
        pClip->m_bDefaultContent = false;
        oSampleBuildWalkerClip(oESampleWalkerClip(i), *pClip);
        // pHolder ends with this pass of the loop, so the copy in the vector is what keeps the
        // filled clip held.
        a_rvHolders.push_back(pHolder);
    }
    return true;
}

// The components find each other by the names given here, as selection text or as hashed ids, so a
// renamed component needs every mention of its name changed too.
void oSampleBuildWalkerTemplate(oCEntitySettings& a_rTemplate)
{
    auto* pBody = WalkerAdd<oCEntityCpnt3dGraphicObjectSettings>(a_rTemplate, "Body");
    auto* pPlayer = WalkerAdd<oCEntityCpntAnimPlayerSettings>(a_rTemplate, "Player");
    auto* pIdle = WalkerAdd<oCEntityCpntAnimaticSettings>(a_rTemplate, "Idle");
    auto* pWalk = WalkerAdd<oCEntityCpntQuadDirAnimaticSettings>(a_rTemplate, "Walk");
    auto* pSteering = WalkerAdd<oCEntityCpntConstantValueSettings>(a_rTemplate, "Steering");
    auto* pMove = WalkerAdd<oCEntityCpntCharacterLocomotionSettings>(a_rTemplate, "Move");
    // Tested before anything is set up: if one is null, the others stay in the template named but
    // otherwise unconfigured, and the caller gets no sign of it.
    if (pBody == nullptr || pPlayer == nullptr || pIdle == nullptr || pWalk == nullptr || pSteering == nullptr ||
        pMove == nullptr)
        return;
    pBody->m_bActivatedOnStart = true;
    pBody->m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Samples\\Walker.ogeo"));
    pBody->m_oAnimNodePicker.SetSelectionText(oCString("Player"));
    pPlayer->m_oGraphicObject.SetSelectionText(oCString("Body"));
    // The casts give both pointers one type, which the braced list needs, so that one loop body
    // can tie both animatics to the body and the player.
    for (oIEntityCpntAnimNodeSettings* p : {static_cast<oIEntityCpntAnimNodeSettings*>(pIdle),
                                            static_cast<oIEntityCpntAnimNodeSettings*>(pWalk)})
    {
        p->m_oGraphicObject.SetSelectionText(oCString("Body"));
        p->m_oAnimaticPlayer.SetSelectionText(oCString("Player"));
    }
    WalkerSetClip(pIdle->m_rAnimation, oESampleWalkerClip::Idle);
    // The loop number is used as a clip, which works because the four directions are the first
    // enumerators and stand in the animatic's order; Idle has to stay behind them.
    for (std::uint32_t i = 0; i < oCEntityCpntQuadDirAnimaticSettings::AnimationCount; ++i)
        WalkerSetClip(pWalk->m_arAnimations[i], oESampleWalkerClip(i));
    pWalk->m_oDirection.SetSource(oCHashId(oSStringRef("Move")),
                                  std::int32_t(oCEntityCpntCharacterLocomotion::MoveAngleOutputId));
    pWalk->m_oSpeed.SetSource(oCHashId(oSStringRef("Move")),
                              std::int32_t(oCEntityCpntCharacterLocomotion::AnimRateOutputId));
    pSteering->m_bActivatedOnStart = true;
    pSteering->m_oValue.SetVec3(oCVec3(1.0f, 0.0f, 0.0f));
    pMove->m_bActivatedOnStart = true;
    // The output id is worked out from the value type Vec3, the type set on "Steering" above. A
    // constant of another type would need another id here.
    pMove->m_oSteeringValuePicker.SetSource(
        oCHashId(oSStringRef("Steering")),
        std::int32_t(oEntityValueOutputIdOf(oCEntityValueUnion::oEType::Vec3)));
    pMove->m_oSteeringValuePicker.m_oDefaultValue.SetVec3(oCVec3());
    pMove->m_oMinMoveSpeed.m_oDefaultValue.SetFloat(1.0f);
    pMove->m_oMaxMoveSpeed.m_oDefaultValue.SetFloat(1.5f);
    pMove->m_oMoveAcceleration.m_oDefaultValue.SetFloat(1.0f);
    pMove->m_oSlowMoveAnimSpeed.m_oDefaultValue.SetFloat(1.0f);
    pMove->m_oFastMoveAnimSpeed.m_oDefaultValue.SetFloat(1.0f);
    pMove->m_oGraphicObject.SetSelectionText(oCString("Body"));
    pMove->m_oLinkToIdleState.SetSelectionText(oCString("Idle"));
    pMove->m_oLinkToMoveState.SetSelectionText(oCString("Walk"));
}

// "Entities\" is put straight after a_sRoot, so the root must end with a separator: "Data\" gives
// "Data\Entities\Walker.ot", while "Data" would give "DataEntities\Walker.ot".
bool oSampleWriteWalkerTemplate(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Entities\\"), false))
        return false;
    oCEntitySettings oTemplate;
    oSampleBuildWalkerTemplate(oTemplate);
    // The last argument false chooses the text form; the wave clips below pass true for the binary
    // one.
    return SaveObjectFile(&oTemplate, oCString(oSStringRef(a_sRoot + "Entities\\Walker.ot")), false);
}

void oSampleBuildWaveClip(oCAnimation& a_rClip)
{
    a_rClip.m_vTracks.Clear();
    a_rClip.m_sDisplayName = oCString("wave");
    a_rClip.m_fDuration = 1.0f;
    const oCVec3 v3Z(0.0f, 0.0f, 1.0f);
    const float afTimes[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    // Radians for bone 1, with the peak of a quarter turn at 0.5 s. The wrist's 0.8 comes at 0.75
    // s, when the elbow is already on its way back.
    const float afElbow[5] = {0.0f, 0.8f, 1.5707964f, 0.8f, 0.0f};
    const float afWrist[5] = {0.0f, 0.0f, 0.5f, 0.8f, 0.0f};
    for (std::uint32_t b = 0; b < oSampleArmBoneCount; ++b)
    {
        oCAnimationTrack& rTrack = a_rClip.AddTrack(oCString(oSampleArmBoneNames[b]));
        for (std::uint32_t k = 0; k < 5; ++k)
        {
            oSBoneTransform oKey;
            // Bone 1 takes the elbow angles, bone 2 the wrist angles, and any other bone stays at
            // 0. At k = 2 that is 1.5707964 for bone 1 and 0.5 for bone 2.
            oKey.m_qRotation.SetFromAngleAxis(b == 1 ? afElbow[k] : (b == 2 ? afWrist[k] : 0.0f), v3Z);
            oKey.m_v3Translation = oCVec3(b == 0 ? 0.0f : 1.0f, 0.0f, 0.0f);
            rTrack.AddKey(afTimes[k], oKey);
        }
    }
    // The box is a constant and isn't computed from the keys, so a change of angles or offsets
    // doesn't carry over to it.
    a_rClip.m_b3Bounds = oCBox3(oCVec3(0.0f, 0.0f, 0.0f), oCVec3(1.5f, 1.5f, 0.0f));
}

bool oSampleWriteWaveClips(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Animations\\Samples\\"), false))
        return false;
    // Each beside its cooked form (the program's clip library loads that
    // one), written after the source so that it is never older.
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "_Cooking\\Animations\\Samples\\"), false))
        return false;
    oCAnimation oClip;
    oSampleBuildWaveClip(oClip);
    // For "wave.oanim" this writes "Animations\Samples\wave.oanim" and then
    // "_Cooking\Animations\Samples\wave.oanim.Animation.gen" below the root. The cooked file is
    // tried only once the source is saved.
    const auto Save = [&](const char* a_pName) {
        const std::string sEntry = std::string("Samples\\") + a_pName;
        return SaveObjectFile(&oClip, oCString(oSStringRef(a_sRoot + "Animations\\" + sEntry)), true) &&
               oSaveCookedObjectFile(&oClip,
                                     oCString(oSStringRef(a_sRoot + "_Cooking\\Animations\\" + sEntry + ".Animation.gen")));
    };
    if (!Save("wave.oanim"))
        return false;
    // Repacks the same clip object that was just saved, so the plain file has to be written before
    // this line.
    oClip.SetTracksFormat(oEAnimTrackFormat_F2A2);
    return Save("wave_packed.oanim");
}
