#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Game/World/oSQ1EntityBox.h"

#include <cstdint>

// The settings of the GO detector (class 0x136960BB, "Korvel1 GO
// Detector", version 1.0): the detection box in entity space, the watched
// game object, and the components of the same entity activated when the
// object enters and deactivated when it leaves.
//
// Stored form, after the base part: the watched-object pointer, the box
// (six floats), the enter picker and the exit picker (embedded).
class oCQ1EntityCpntGODetectorSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntGODetectorSettings);

public:
    static constexpr std::uint32_t ClassId = 0x136960BB;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCQ1EntityCpntGODetectorSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The watched pointer is resolved when it names something and is not
    // linked yet, resolved again by the refresh, unlinked with the owner.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ResolveOwnerLinks(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    oCBox3 m_oBox = oSQ1EntityBox::DefaultBox();
    oCTGoPtrImpl<oCGameObject> m_pWatched;
    oCEntityCpntPicker m_oEnterPicker;
    oCEntityCpntPicker m_oExitPicker;
};

// The GO detector (class 0x136960BA). When its links resolve it takes the
// entity's frame and scaled box (later moves of the entity do not move the
// box) and the watched object. While active it tests the object's world
// position every post-update (priority 950): on entering it asks the enter
// component to activate, on leaving the exit component to deactivate; only
// the state at each test counts. No watched object: nothing. Main thread
// only.
class oCQ1EntityCpntGODetector : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntGODetector);

public:
    static constexpr std::uint32_t ClassId = 0x136960BA;
    static constexpr std::int32_t PostUpdatePriority = 950;

    oMETA_CLASS_VIRTUALS()

    explicit oCQ1EntityCpntGODetector(const oCQ1EntityCpntGODetectorSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }

    // While active: the box taken from the entity's current transform, green
    // (0, 0.5, 0, 1) while the object is inside, red otherwise.
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;

    bool IsInside() const { return m_bInside; }
    const oSQ1EntityBox& GetBox() const { return m_oBox; }
    oCGameObject* GetWatched() const { return m_pWatched; }
    oIEntityCpnt* GetEnterCpnt() const { return m_pEnterCpnt; }
    oIEntityCpnt* GetExitCpnt() const { return m_pExitCpnt; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void OnPostUpdate(const oSTime& a_rTime) override;

private:
    const oCQ1EntityCpntGODetectorSettings& Settings() const
    {
        return *static_cast<const oCQ1EntityCpntGODetectorSettings*>(m_pSettings);
    }

    oSQ1EntityBox m_oBox;
    oCGameObject* m_pWatched = nullptr;
    oIEntityCpnt* m_pEnterCpnt = nullptr;
    oIEntityCpnt* m_pExitCpnt = nullptr;
    bool m_bInside = false;
};
