#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Navigation/oCDetourFlagSet.h"
#include "Engine/Navigation/oSDetourAreaMark.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"

#include <cstdint>

class oCDetourNavMeshByTiles;
class oCDetourSceneContext;

// The settings of a navigation area mark (class 0x11EDDC43, 1.5, "Detour
// Mark Area", filed under Path finding; sort priority 200, active at start
// by default): the box marked around the entity (in the entity's space),
// the mark option (each mesh grows the box by its agent radius first), the
// flags the mark touches and the values it gives them, the Bool that
// switches to the complement of those values and the flags that switch may
// touch.
//
// Stored form (no member names), after the base part: version 0 only a
// 32-bit value (dropped); the box; versions 0 and 1 a bool (dropped); the
// option; the mask; the flags; the invert picker; from version 4 the invert
// mask (older files: a copy of the mask). The second-pass drawing switch and
// its factor are not stored.
class oCEntityCpntDetourMarkAreaSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntDetourMarkAreaSettings);

public:
    static constexpr std::uint32_t ClassId = 0x11EDDC43;
    static constexpr std::uint16_t VersionMinor = 5;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntDetourMarkAreaSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return 200; }
    bool GetDefaultActivatedOnStart() const override { return true; }

    oCBox3 m_oBox = oCBox3(oCVec3(-1.0f, -1.0f, -1.0f), oCVec3(1.0f, 1.0f, 1.0f));
    bool m_bMarkOption = true;
    oCDetourFlagSet m_oMaskFlags;
    oCDetourFlagSet m_oFlags;
    // Bool false.
    oCEntityCpntValuePicker m_oInvertPicker;
    oCDetourFlagSet m_oInvertMaskFlags;
    bool m_bDrawSecondPass = false;
    float m_fSecondPassFactor = 0.3f;
};

// The runtime (class 0x11EDE1C9). Resolving enters its mark record in the
// world of the scene's navigation context (named "/<owner> [Entity]"), with
// a rebuild listener, follows the entity's moves, teleports and scale and
// binds the invert listener; unresolving takes all of it out again.
// Activation joins the post-update phase at 94, refreshes the record, marks
// the settings' flags under their mask and publishes false; each post update
// follows the invert input (the complement of the flags within the six, under
// the mask and the invert mask), publishing each new state (0x122FB09B).
// After every rebuild pass the current marking is applied again, once the
// component has marked; deactivation leaves the polygons as they are.
class oCEntityCpntDetourMarkArea : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntDetourMarkArea);

public:
    static constexpr std::uint32_t ClassId = 0x11EDE1C9;
    static constexpr std::uint32_t StateOutputId = 0x122FB09B;
    static constexpr std::int32_t PostPriority = 94;
    oMETA_CLASS_VIRTUALS()

        // As made from settings, without them.
        oCEntityCpntDetourMarkArea();
    explicit oCEntityCpntDetourMarkArea(const oCEntityCpntDetourMarkAreaSettings* a_pSettings);
    // The base, the record (its box, flags and option; no owner or name), the
    // state, the placement and the listener's binding; not in any world.
    oCEntityCpntDetourMarkArea(const oCEntityCpntDetourMarkArea& a_rOther);
    oCEntityCpntDetourMarkArea& operator=(const oCEntityCpntDetourMarkArea&) = delete;
    // Leaves the world first when it is still in one.
    ~oCEntityCpntDetourMarkArea() override;

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;

    // The settings' box, option, mask and flags into the record, and the
    // placement from the entity's position, orientation and scale.
    void Refresh();
    // The flags under the mask in the oriented box, on every enabled mesh of
    // the world (nothing without a navigation context).
    void ApplyMark(oCDetourFlagSet a_oFlags, oCDetourFlagSet a_oMask);
    // Nothing when the value is the state and the call is not forced;
    // otherwise the state takes it, the marking follows and is published.
    // False when a receiver of the state destroyed this component.
    [[nodiscard]] bool UpdateToggle(bool a_bValue, bool a_bForce);

    bool GetToggleState() const { return m_bToggleState; }
    bool IsInWorld() const { return m_pContext != nullptr; }
    const oSDetourAreaMark& GetMark() const { return m_oMark; }
    const oCMatrix4& GetWorldTransform() const { return m_m4Transform; }

    oCEntityCpntOutput m_oStateOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override { _UnregisterPostUpdate(); }
    void OnPostUpdate(const oSTime&) override { (void)UpdateToggle(m_oInvert.GetBool(), false); } // nothing follows

private:
    const oCEntityCpntDetourMarkAreaSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntDetourMarkAreaSettings*>(m_pSettings);
    }
    oCDetourSceneContext* FindNavigationContext() const;
    void LeaveWorld();
    void ListenToEntity(bool a_bListen);
    static void OnRebuilt(void* a_pUser, oCDetourNavMeshByTiles* a_pMesh);
    static void OnMoved(void* a_pUser, const oCVec3& a_rValue);
    static void OnTeleported(void* a_pUser, oCEntity& a_rEntity);

    oSDetourAreaMark m_oMark;
    bool m_bToggleState = false;
    // True once a marking was applied: rebuild passes only re-apply then.
    bool m_bMarked = false;
    bool m_bListening = false;
    oCMatrix4 m_m4Transform;
    oCDetourSceneContext* m_pContext = nullptr;
    oCEntityCpntValueListener m_oInvert;
};
