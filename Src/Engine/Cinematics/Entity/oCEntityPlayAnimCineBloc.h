#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Animation/oCAnimPlayNode.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Animation/oSRootMotion.h"
#include "Engine/Cinematics/Entity/oCCineEntityRetrieverSelector.h"
#include "Engine/Cinematics/oICineBloc.h"
#include "Engine/Entities/Visual/oIEntityCpntBlendable.h"
#include "Engine/Entities/oCEntityCpntPicker.h"

#include <cstdint>
#include <optional>

class oCEntity;
class oCEntityCpntAnimPlayer;

// The bloc that plays one clip on an entity's animation player while a
// cinematic runs (class 0x12C33F03, version 1.2, "Entity play animation").
// At its start it hands the player a play node of its own (a blendable:
// the player cross-fades to it over the blend time) and from then on sets
// that node's time to the bloc's local time (not scaled by the rate: a
// looping clip wraps, another holds its last key). Its stop restores
// nothing: the player keeps the node, frozen, until another blendable
// replaces it. The entity is the selector's; its player is the one the
// picker names among the owning entity's components ("This entity"), else
// the first animation player whose name is the component name (any for an
// empty name). Length: the loop duration when looping, else the clip's
// length over |rate| (at least 0.1 s), 0 without a clip or at rate 0.
//
// The node never outlives the bloc inside a player: unregistering or
// destroying the bloc takes the node from the player that got it last;
// that player's entity tearing down its components makes the bloc forget
// it. An entity may also go without a teardown (deleted while it waits for
// its template, or deleted running without a despawn): the bloc watches
// both entities' lives and forgets one that went. Main thread only.
//
// Stored form (keyless): the bloc's; the selector and the picker as
// embedded objects; the component name's text; the clip reference; the
// rate; the root-motion mode (a value above 2 fails); the blend time;
// files of 1.0 and 1.1 then hold one float, files of 1.0 a second one and
// end there; from 1.1 the loop flag and the loop duration.
class oCEntityPlayAnimCineBloc : public oICineBloc, public oIEntityCpntBlendable
{
    oMETA_CLASS_DECLARE(oCEntityPlayAnimCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x12C33F03;
    static constexpr std::uint16_t VersionMinor = 2;
    static constexpr float MinClipDuration = 0.1f;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityPlayAnimCineBloc();
    // Cinematics clone blocs through their stored form.
    oCEntityPlayAnimCineBloc(const oCEntityPlayAnimCineBloc&) = delete;
    ~oCEntityPlayAnimCineBloc() override;

    bool Serialize(oISerializer& a_rSerializer) override;

    // (0, 0), (blend time, 1), (duration, 1): the weight's blend-in.
    void BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const override;
    // The class label, then " '<clip file name>'" with a clip.
    void AppendLabel(oCTString<char>& a_rOut) const override;

    bool HasDuration() const override { return m_bLoop; }
    void SetDuration(float a_fDuration) override { m_fLoopDuration = a_fDuration; }
    float GetDuration() const override;

    // The selector and the picker bound to the cinematic and its first
    // entity-component owner; the clip loaded and held.
    void Register() override;
    void OnPostGameRegister() override;
    // The node taken from its player, the clip released, the selector
    // unbound.
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void Update(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;

    oIAnimNode* GetAnimNode() override { return &m_oNode; }
    // Being blended in or out changes nothing of the bloc.
    void BlendIn() override {}
    void BlendOut() override {}

    // Null once the entity went.
    oCEntity* GetEntity() const { return IsWatched(m_oEntityLife) ? m_pEntity : nullptr; }
    oCEntityCpntAnimPlayer* GetAnimPlayer() const { return IsWatched(m_oEntityLife) ? m_pPlayer : nullptr; }
    // The player that got the node last (it may still show it); null once
    // its entity went.
    oCEntityCpntAnimPlayer* GetHolder() const { return IsWatched(m_oHolderLife) ? m_pHolder : nullptr; }
    const oCAnimPlayNode& GetNode() const { return m_oNode; }
    float GetLocalTime() const { return m_fLocalTime; }

    oCCineEntityRetrieverSelector m_oSelector;
    oCEntityCpntPicker m_oCpntPicker;
    oCHashId m_oCpntName;
    oCTResourceRef<oCAnimation> m_rAnimation;
    float m_fRate = 1.0f;
    oSRootMotion m_eRootMotion = oSRootMotion::None;
    float m_fBlendTime = 0.2f;
    bool m_bLoop = false;
    float m_fLoopDuration = 1.0f;

private:
    static void OnTeardown(void* a_pThis, oCEntity& a_rEntity);
    oCEntityCpntAnimPlayer* FindPlayer(oCEntity& a_rEntity) const;
    // The node out of the holder's player; its entity no longer watched.
    void ForgetHolder();
    // The running entity and the holder's entity become these; the
    // entities' teardown signals are joined and left to match.
    void Link(oCEntity* a_pEntity, oCEntity* a_pHolderEntity);
    // Forgets, without touching them, the entities that went without a
    // teardown (and the players they held).
    void ForgetGoneEntities();
    static bool IsWatched(const std::optional<oCLifeGuard>& a_roLife) { return a_roLife && a_roLife->IsAlive(); }

    oCAnimPlayNode m_oNode;
    oCEntity* m_pEntity = nullptr;
    oCEntityCpntAnimPlayer* m_pPlayer = nullptr;
    oCEntityCpntAnimPlayer* m_pHolder = nullptr;
    oCEntity* m_pHolderEntity = nullptr;
    // The lives of m_pEntity and m_pHolderEntity while they are set.
    std::optional<oCLifeGuard> m_oEntityLife;
    std::optional<oCLifeGuard> m_oHolderLife;
    float m_fLocalTime = 0.0f;
};
