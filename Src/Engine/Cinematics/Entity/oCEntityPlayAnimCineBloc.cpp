/*
 * Plays a clip on an entity by handing the entity's animation player a node that the bloc owns,
 * then setting that node's time from the timeline. Start finds the player and gives it the node,
 * Update moves the time, and Stop lets the entity go but leaves the node with the player, which
 * may still show it. So two pairs are tracked: entity and player of the current play, and entity
 * and player that last received the node. Link keeps the teardown connections and life guards in
 * step with both entity pointers.
 */
#include "Engine/Cinematics/Entity/oCEntityPlayAnimCineBloc.h"

#include "Kernel/Containers/oEnumSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimPlayer.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oIEntityCpntSettings.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityPlayAnimCineBloc, oCEntityPlayAnimCineBloc::ClassId, oICineBloc,
                            oEMetaRoute::Virtual)

void oCEntityPlayAnimCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entity play animation"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityPlayAnimCineBloc::oCEntityPlayAnimCineBloc()
{
    // An empty picker takes the entity's first player.
    m_oCpntPicker.m_pCpntType = oCEntityCpntAnimPlayerSettings::GetStaticMetaClass();
    m_oCpntPicker.m_bMandatory = true;
    // The bloc sets the node's time itself: the tree's updates must not
    // move it.
    m_oNode.m_fSpeed = 0.0f;
}

oCEntityPlayAnimCineBloc::~oCEntityPlayAnimCineBloc()
{
    // The node dies with the bloc, so the player has to forget it first. ForgetHolder drops the
    // holder's link, the second call the one to m_pEntity.
    ForgetHolder();
    Link(nullptr, nullptr);
}

void oCEntityPlayAnimCineBloc::ForgetGoneEntities()
{
    // A gone entity is only forgotten, not disconnected, as touching its signal would use freed
    // memory. This has to run before anything follows these pointers or passes them to Link.
    if (m_pEntity != nullptr && !IsWatched(m_oEntityLife))
    {
        m_pEntity = nullptr;
        m_pPlayer = nullptr;
        m_oEntityLife.reset();
    }
    if (m_pHolderEntity != nullptr && !IsWatched(m_oHolderLife))
    {
        m_pHolderEntity = nullptr;
        m_pHolder = nullptr;
        m_oHolderLife.reset();
    }
}

void oCEntityPlayAnimCineBloc::Link(oCEntity* a_pEntity, oCEntity* a_pHolderEntity)
{
    // Callers forget the entities that went first (ForgetGoneEntities):
    // both pointers name live entities or null.
    // One teardown link to each entity either pointer names.
    const auto Names = [](const oCEntity* a_pWhich, const oCEntity* a_pFirst, const oCEntity* a_pSecond) {
        return a_pWhich == a_pFirst || a_pWhich == a_pSecond;
    };
    // The second slot is null when both pointers name the same entity, so that none is connected
    // or disconnected twice. With both on A, Link(A, null) changes no connection, because A is
    // still named; a following Link(null, null) disconnects A once.
    oCEntity* const apOld[2] = {m_pEntity, m_pHolderEntity != m_pEntity ? m_pHolderEntity : nullptr};
    oCEntity* const apNew[2] = {a_pEntity, a_pHolderEntity != a_pEntity ? a_pHolderEntity : nullptr};
    for (oCEntity* pOld : apOld)
        if (pOld != nullptr && !Names(pOld, a_pEntity, a_pHolderEntity))
            pOld->m_oTeardownSignal.Disconnect(this, &OnTeardown);
    for (oCEntity* pNew : apNew)
        if (pNew != nullptr && !Names(pNew, m_pEntity, m_pHolderEntity))
            pNew->m_oTeardownSignal.Connect(this, &OnTeardown);
    // Unlike the connections, the guards are kept per pointer: an entity named by both has two,
    // and each is renewed only when its own pointer changes.
    if (a_pEntity != m_pEntity)
    {
        m_oEntityLife.reset();
        if (a_pEntity != nullptr)
            m_oEntityLife.emplace(a_pEntity->GetLife());
    }
    if (a_pHolderEntity != m_pHolderEntity)
    {
        m_oHolderLife.reset();
        if (a_pHolderEntity != nullptr)
            m_oHolderLife.emplace(a_pHolderEntity->GetLife());
    }
    m_pEntity = a_pEntity;
    m_pHolderEntity = a_pHolderEntity;
}

bool oCEntityPlayAnimCineBloc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!oICineBloc::Serialize(s) || !s.SerializeObject(&m_oSelector, nullptr) ||
        !s.SerializeObject(&m_oCpntPicker, nullptr) || !m_oCpntName.Serialize(s) || !m_rAnimation.Serialize(s) ||
        !s.SerializeFloat(&m_fRate, nullptr) || !oTSerializeBoundedEnum(s, m_eRootMotion, 2) ||
        !s.SerializeFloat(&m_fBlendTime, nullptr))
        return false;
    // Version 1.0 has two floats at this place and 1.1 has one; they are read to move past them
    // and then dropped. Data of 1.0 ends there, so the loop flag and loop duration keep their
    // values, while 1.1 goes on to read both.
    if (!bWriting && uVersion <= 1)
    {
        float fDropped = 0.0f;
        if (!s.SerializeFloat(&fDropped, nullptr))
            return false;
        if (uVersion == 0)
            return s.SerializeFloat(&fDropped, nullptr);
    }
    return s.SerializeBool(&m_bLoop, nullptr) && s.SerializeFloat(&m_fLoopDuration, nullptr);
}

float oCEntityPlayAnimCineBloc::GetDuration() const
{
    if (m_bLoop)
        return m_fLoopDuration;
    const oCAnimation* pClip = m_rAnimation.GetResource();
    // A zero or NaN rate is sorted out here, before it can reach the division below.
    if (pClip == nullptr || m_fRate == 0.0f || std::isnan(m_fRate))
        return 0.0f;
    // The sign of the rate does not matter: a 3 second clip at rate -2 lasts 3 / 2 = 1.5 seconds,
    // unless MinClipDuration is larger.
    return std::max(MinClipDuration, std::max(0.0f, pClip->GetDuration()) / std::fabs(m_fRate));
}

void oCEntityPlayAnimCineBloc::BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const
{
    a_rvPoints.Clear();
    a_rvPoints.Add(oCVec2(0.0f, 0.0f));
    // The curve climbs from 0 to 1 over the blend time and then stays at 1 until the bloc ends.
    a_rvPoints.Add(oCVec2(m_fBlendTime, 1.0f));
    a_rvPoints.Add(oCVec2(GetDuration(), 1.0f));
}

void oCEntityPlayAnimCineBloc::AppendLabel(oCTString<char>& a_rOut) const
{
    oICineBloc::AppendLabel(a_rOut);
    if (m_rAnimation.IsEmpty())
        return;
    const oCString& rsPath = m_rAnimation.GetPath();
    const char* pText = rsPath.GetText();
    // The name starts after the last backslash: "a\b\walk" shows as 'walk'. A path without a
    // backslash is shown whole, and a forward slash does not count as a separator.
    const char* pName = pText;
    for (const char* p = pText; *p != '\0'; ++p)
        if (*p == '\\')
            pName = p + 1;
    a_rOut.AppendCStr(" '");
    a_rOut.AppendCStr(pName);
    a_rOut.AppendCStr("'");
}

void oCEntityPlayAnimCineBloc::Register()
{
    oICineBloc::Register();
    m_oSelector.Bind(m_pCinematic, this);
    if (m_pCinematic != nullptr)
    {
        // The picker belongs to the first component settings owning the
        // cinematic (the template whose players it names).
        for (const oCCinematic::oSOwner& rOwner : m_pCinematic->GetOwners())
            if (oIsKindOfMetaClass(rOwner.m_pClass, oIEntityCpntSettings::GetStaticMetaClass()))
            {
                m_oCpntPicker.m_pOwner = static_cast<oIEntityCpntSettings*>(rOwner.m_pObject);
                break;
            }
    }
    if (!m_rAnimation.IsEmpty() && m_rAnimation.GetResource() == nullptr)
        m_rAnimation.Resolve();
}

void oCEntityPlayAnimCineBloc::OnPostGameRegister()
{
    // The same condition under which Bind resolved the selector; without a scene there is nothing
    // to refresh.
    if (m_pCinematic != nullptr && m_pCinematic->GetContext().m_pScene != nullptr)
        m_oSelector.Refresh();
}

void oCEntityPlayAnimCineBloc::Unregister()
{
    // The clip goes: no player may show the node any more.
    ForgetHolder();
    // The node drops its pointer to the clip before the resource behind it is released.
    m_oNode.SetAnimation(nullptr);
    m_rAnimation.ReleaseResource();
    m_oSelector.Release();
    m_oCpntPicker.m_pOwner = nullptr;
    oICineBloc::Unregister();
}

oCEntityCpntAnimPlayer* oCEntityPlayAnimCineBloc::FindPlayer(oCEntity& a_rEntity) const
{
    // The picker is tied to the settings that own the cinematic, so it serves only for the owner
    // entity. On another entity the player is looked up by the hash of m_oCpntName.
    if (m_oSelector.m_bUseOwnerEntity)
        return oResolveEntityCpntPicker<oCEntityCpntAnimPlayer>(m_oCpntPicker, &a_rEntity);
    return a_rEntity.FindCpnt<oCEntityCpntAnimPlayer>(m_oCpntName.GetHash());
}

void oCEntityPlayAnimCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    m_fLocalTime = 0.0f;
    ForgetGoneEntities();
    // The former holder stays linked here, since its player may still show the node from an
    // earlier play.
    Link(m_oSelector.Retrieve(), m_pHolderEntity);
    m_pPlayer = m_pEntity != nullptr ? FindPlayer(*m_pEntity) : nullptr;
    if (m_pPlayer == nullptr)
        return;
    if (!m_rAnimation.IsEmpty() && m_rAnimation.GetResource() == nullptr)
        m_rAnimation.Resolve();
    const oCAnimation* pClip = m_rAnimation.GetResource();
    if (pClip == nullptr)
    {
        m_pPlayer = nullptr;
        return;
    }
    // The node serves one player at a time. A different player has to forget it before its
    // skeleton and clip are changed below.
    if (m_pHolder != m_pPlayer)
        ForgetHolder();
    if (const oCSkeleton* pSkeleton = m_pPlayer->GetSkinnedSkeleton())
        m_oNode.SetSkeleton(pSkeleton);
    m_oNode.SetAnimation(pClip);
    m_pHolder = m_pPlayer;
    // From here on the holder is the current entity, and since both pointers name it, one
    // connection covers both.
    Link(m_pEntity, m_pEntity);
    m_pPlayer->Play(this, m_fBlendTime);
    m_oNode.m_bLoop = m_bLoop;
    m_oNode.m_eRootMotion = m_eRootMotion;
    m_oNode.SetTime(0.0f);
    // The first evaluation extracts no motion.
    if (m_eRootMotion != oSRootMotion::None)
        m_oNode.m_fRootMotionRefTime = m_oNode.GetTime();
}

void oCEntityPlayAnimCineBloc::Update(const oSCineBlocTime& a_rTime)
{
    const bool bHeld = m_pCinematic != nullptr && m_pCinematic->GetPlayer().IsHeld();
    // Time is added up here only during a hold. In the other case the timeline's own time is
    // assigned, which replaces whatever the hold had added.
    if (bHeld && m_bLoop)
    {
        // A looping clip keeps moving while its cinematic is held.
        if (const oCGameScene* pScene = m_pCinematic->GetContext().m_pScene)
            m_fLocalTime += pScene->GetGameTime().m_fDelta;
    }
    else
        m_fLocalTime = a_rTime.m_fLocalTime;
    // Brought into the clip's range (wrapped or held at an end). The local
    // time only grows, so the clip wrapped when its time went back: that
    // frame measures no root motion.
    const float fBefore = m_oNode.GetTime();
    const float fDuration = m_oNode.GetDuration();
    float fTime = m_fLocalTime;
    // A clip with practically no length has no range to wrap in, so the local time is used as it
    // is.
    if (fDuration > 1e-7f)
    {
        std::int32_t iWraps = 0;
        // In a 2 second clip, a local time of 2.5 becomes 0.5 when looping and 2 when not. The
        // wrap count is not read; the comparison with fBefore finds the wrap, for instance when
        // the time goes from 1.9 to 0.1.
        fTime = oCAnimPlayNode::StepTime(m_fLocalTime, 0.0f, fDuration, m_oNode.m_bLoop, iWraps);
    }
    m_oNode.SetTime(fTime);
    if (fTime < fBefore)
        m_oNode.ResetRootMotion();
}

void oCEntityPlayAnimCineBloc::Stop(const oSCineBlocTime& a_rTime)
{
    // The teardown link stays while the entity's player may show the node.
    ForgetGoneEntities();
    // m_pHolder is kept too, so that the next Start can tell whether it gets the same player, and
    // ForgetHolder can still take the node back.
    Link(nullptr, m_pHolderEntity);
    m_pPlayer = nullptr;
    oICineBloc::Stop(a_rTime);
}

void oCEntityPlayAnimCineBloc::ForgetHolder()
{
    // If the holder's entity is gone, its player is no longer valid; this clears m_pHolder before
    // the call below could use it.
    ForgetGoneEntities();
    if (m_pHolder != nullptr)
        m_pHolder->Forget(this);
    m_pHolder = nullptr;
    // The link to m_pEntity stays, because Start calls this after it has already linked the new
    // entity.
    Link(m_pEntity, nullptr);
}

void oCEntityPlayAnimCineBloc::OnTeardown(void* a_pThis, oCEntity& a_rEntity)
{
    auto* pThis = static_cast<oCEntityPlayAnimCineBloc*>(a_pThis);
    pThis->ForgetGoneEntities();
    // The players are cleared while the entity pointers still hold their old values, since Link
    // overwrites what these comparisons read. If the other pointer names a different entity, it
    // keeps its player and its link.
    if (pThis->m_pEntity == &a_rEntity)
        pThis->m_pPlayer = nullptr;
    if (pThis->m_pHolderEntity == &a_rEntity)
        pThis->m_pHolder = nullptr;
    pThis->Link(pThis->m_pEntity == &a_rEntity ? nullptr : pThis->m_pEntity,
                pThis->m_pHolderEntity == &a_rEntity ? nullptr : pThis->m_pHolderEntity);
}
