#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Entities/Visual/oIEntityCpntAnimNode.h"
#include "Engine/World/GameObjects/oIGameNamedEventReceiver.h"

#include <optional>

class oCBasicFloatRampCineBloc;
class oCEntityCpnt3dNode;

// The settings every animatic shares (class 0xFC1AD3F, version 2, abstract,
// "Animatic node", sort priority 1055): the animation-node settings and the
// timeline of cinematic blocs run in step with the animation. Owning a
// template registers the settings as the timeline's owner, gives the
// timeline the scene and level of the template's game object, places it at
// that object's orientation and position and registers its blocs once;
// clearing the owner undoes it (scene and level forgotten).
//
// Stored form, after the animation-node part: files older than 2 repeat the
// graphic-object picker, the player picker, from 1 the start-time picker,
// and the blend duration; then the timeline. Files whose component base is
// older than 1.6 auto-deactivate.
class oIEntityCpntAnimaticNodeSettings : public oIEntityCpntAnimNodeSettings
{
    oMETA_CLASS_DECLARE(oIEntityCpntAnimaticNodeSettings);

public:
    static constexpr std::uint32_t ClassId = 0xFC1AD3F;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    // The kinds' files from before this base name the animation-node base
    // in its place.
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return 1055; }

    oCCinematic m_oTimeline;

protected:
    // The pickers and blend duration that files of kinds older than their
    // animatic-node base hold after the animation-node part: graphic
    // object, player, the start-time picker when a_bStartTime, the blend
    // duration.
    bool SerializeOldNodeFields(oISerializer& a_rSerializer, bool a_bStartTime);
    // The parts before a kind's own fields: this base, or in a kind's older
    // layout the animation-node part, the graphic-object and the player
    // pickers.
    bool SerializeNodeParts(oISerializer& a_rSerializer, bool a_bOlderLayout);
};

// The base of the animatics (class 0xFC1AD43): its own copy of the
// settings' timeline, played in step with what its kind plays. The
// timeline's named events go to the entity; its bloc "MOVE_ANIM", when it
// is a basic float ramp, moves the entity: each frame the rise of the ramp
// since the last frame goes out as root motion (0, 0, rise) through the
// graphic object (a fall, a loop restart, sends nothing; nor does a ramp of
// length 0). The timeline plays in the entity's scene, placed at the
// graphic object's world transform, which it follows.
class oIEntityCpntAnimaticNode : public oIEntityCpntAnimNode, public oIGameNamedEventReceiver
{
    oMETA_CLASS_DECLARE(oIEntityCpntAnimaticNode);

public:
    static constexpr std::uint32_t ClassId = 0xFC1AD43;
    oMETA_CLASS_VIRTUALS()

    explicit oIEntityCpntAnimaticNode(const oIEntityCpntAnimaticNodeSettings* a_pSettings)
        : oIEntityCpntAnimNode(a_pSettings)
    {
    }
    ~oIEntityCpntAnimaticNode() override;

    float GetDuration() const override { return m_oTimeline.GetDuration(); }
    // The timeline time.
    void SetTime(float a_fTime) override;

    void BlendIn() override;
    void BlendOut() override;
    void OnAnimUpdated(const oSTime& a_rTime) override;
    // To the entity's named-event dispatch.
    void ReceiveNamedEvent(const oCGameNamedEvent& a_rEvent) override;

    oCCinematic& GetTimeline() { return m_oTimeline; }
    const oCCinematic& GetTimeline() const { return m_oTimeline; }
    // The timeline's ramp "MOVE_ANIM" found at the registration, while it
    // stays in the timeline (told by its place: one taken out, destroyed or
    // rebuilt in its storage is not it); null otherwise.
    oCBasicFloatRampCineBloc* GetMoveRamp() const
    {
        return m_oMoveRampPlace && m_oMoveRampPlace->IsAlive() ? m_pMoveRamp : nullptr;
    }

protected:
    void _OnSpawn(oCEntity& a_rEntity) override;
    void _OnDespawn() override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;

    const oIEntityCpntAnimaticNodeSettings& AnimaticNodeSettings() const
    {
        return *static_cast<const oIEntityCpntAnimaticNodeSettings*>(m_pSettings);
    }

private:
    static void OnTransformChanged(void* a_pThis, oCEntityCpnt3dNode& a_rCpnt);
    static void OnMoved(void* a_pThis, const oCVec3& a_rOld, const oCVec3& a_rNew);
    void Place();
    // Looks for the move ramp in the timeline as it is now.
    void FindMoveRamp();

    oCCinematic m_oTimeline;
    oCBasicFloatRampCineBloc* m_pMoveRamp = nullptr; // read only while its place guard lives
    std::optional<oCLifeGuard> m_oMoveRampPlace;
    bool m_bPlacementFollowed = false;
};
