#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oIEntityCpntSettings.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>
#include <memory>

class oCCameraSceneContext;
class oICameraInterfaceGo;

// The settings of a staged camera (class 0x7C0D0A05, "Korvel1 Staged
// Camera", version 1.0): the camera game object a staging shows and the
// component of the same entity (an entity camera) that shows the scene
// while that camera is the frame camera.
//
// Stored form, after the base part: the camera pointer, then the camera
// component picker (embedded).
class oCQ1EntityCpntStagedCameraSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntStagedCameraSettings);

public:
    static constexpr std::uint32_t ClassId = 0x7C0D0A05;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCQ1EntityCpntStagedCameraSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The camera pointer is linked with the owner (resolved again by the
    // refresh) and unlinked with it.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ResolveOwnerLinks(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    oCTGoPtrImpl<oICameraInterfaceGo> m_pCamera;
    oCEntityCpntPicker m_oCameraCpntPicker;
};

// The staged camera (class 0x7C0D0A06). While active it listens to its
// scene's camera context: each switch to the settings' camera (the
// camera of the staging that became current) asks the camera component to
// activate, each switch away from it to deactivate; at activation it does
// the same for the frame camera of the moment. Deactivation stops listening
// and deactivates the camera component it activated. The camera context
// may go first: the component then only forgets it. Main thread only.
class oCQ1EntityCpntStagedCamera : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntStagedCamera);

public:
    static constexpr std::uint32_t ClassId = 0x7C0D0A06;

    oMETA_CLASS_VIRTUALS()

        explicit oCQ1EntityCpntStagedCamera(const oCQ1EntityCpntStagedCameraSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }
    ~oCQ1EntityCpntStagedCamera() override;

    oICameraInterfaceGo* GetCamera() const { return m_pCamera; }
    oIEntityCpnt* GetCameraCpnt() const { return m_pCameraCpnt; }
    // The context listened to; null when none (or it went).
    oCCameraSceneContext* GetContext() const;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCQ1EntityCpntStagedCameraSettings& Settings() const
    {
        return *static_cast<const oCQ1EntityCpntStagedCameraSettings*>(m_pSettings);
    }
    static void OnSwitch(void* a_pThis, oICameraInterfaceGo* a_pCamera);
    void Follow(oICameraInterfaceGo* a_pFrameCamera);
    void StopListening();

    oICameraInterfaceGo* m_pCamera = nullptr;
    oIEntityCpnt* m_pCameraCpnt = nullptr;
    oCCameraSceneContext* m_pContext = nullptr;
    // Whether m_pContext is still there.
    std::unique_ptr<oCLifeGuard> m_pContextGuard;
};
