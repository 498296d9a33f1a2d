#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Render/Pipeline/oLensFlareObjects.h"
#include "Engine/Render/Pipeline/oLightComponents.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include <cstdint>

class oCBaseLightGo;

// What a light controller offers the lights it drives: it decides their
// visibility instead of their own rule and hears of their saved states,
// starts and stops. A light's controller pointer finds a game object; it
// acts as a controller only when that object offers this interface.
class oILightController
{
public:
    virtual ~oILightController() = default;
    virtual void UpdateLight(oCBaseLightGo& a_rLight) = 0;
    virtual void OnLightStateLoaded(oCBaseLightGo& a_rLight) = 0;
    virtual void RegisterLight(oCBaseLightGo& a_rLight) = 0;
    virtual void UnregisterLight(oCBaseLightGo& a_rLight) = 0;
};

// The base of the light game objects ("Light base", class 27108610,
// version 1.6): a placed light that embeds the light component its kind
// supplies and a lens flare ("Lens flare") fed with the light's position,
// direction and intensity. The light shows when the object is visible and
// its camera switch is on (or as its controller decides); the flare starts
// and stops with it. Its saved state is the visibility and the camera
// switch.
//
// Stored form: the game object's, the position and rotation, then the flare
// (from 1), the flare offset (2), the offset switch (3), the flare anchor
// (4), the controller (5) and the camera-ignore flag (6); the kinds then
// store their component.
class oCBaseLightGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCBaseLightGo);

public:
    static constexpr std::uint32_t ClassId = 27108610;
    static constexpr std::uint32_t VersionMinor = 6;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    ~oCBaseLightGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The component takes the held visibility; the node shows with the
    // object's visibility; the two pointers are looked up.
    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameUnregister() override;
    // At level 0 both pointers are checked for the scene scope and for
    // resolution.
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    void GameStart() override;
    void GameStop() override;
    // A change of the visible flag applies the light's visibility.
    void SetVisible(bool a_bVisible) override;
    // The held visibility is the component's visibility too.
    void SetStoppedVisibility(bool a_bVisible) override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    // A cube at the position of half size 0.02 times the distance from the
    // scene's active camera, at least 0.25.
    void GetBounds(oCBox3& a_rOut) const override;
    const oCVec3& GetPosition() const override { return m_v3Position; }
    const oCQuaternion& GetRotation() const override { return m_qRotation; }

    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    void LoadState(oIGoState* a_pState) override;

    // Stores the camera switch and applies the visibility, unless the light
    // ignores cameras.
    void SetCameraEnabled(bool a_bEnabled);
    // Shown := visible and camera-enabled (or the controller decides); the
    // flare follows.
    void ApplyVisibility();
    void PushShadowOverride(const oSLightShadowOverride& a_rEntry, const void* a_pOwner);
    void RemoveShadowOverride(const void* a_pOwner);

    oCGoCptLightBase& GetLightComponent() const { return *m_pLightComponent; }
    // Lets what holds the light across frames (a cinematic that hid it)
    // learn that it went.
    const oCLifeAnchor& GetLife() const { return m_oLife; }
    oCGoCptLensFlareRuntime& GetLensFlare() { return m_oLensFlare; }
    oILightController* GetController() const;
    // The flare's source now (position, direction, intensity).
    void FillFlareSource(oSLensFlareSource& a_rSource) const;

    // --- Script methods (oLightGameObjects.cpp) ----------------------------------
    void Sc_SetLightVisible(bool a_bVisible) { SetVisible(a_bVisible); }
    void Sc_ToggleLightVisibility() { SetVisible(!IsVisible()); }
    void Sc_HideLight() { SetVisible(false); }
    void Sc_ShowLight() { SetVisible(true); }
    void Sc_SetDiffuseIntensity(float a_fIntensity) { m_pLightComponent->SetDiffuseIntensity(a_fIntensity); }
    void Sc_SetAmbientIntensity(float a_fIntensity) { m_pLightComponent->SetAmbientIntensity(a_fIntensity); }
    void Sc_SetSpecularIntensity(float a_fIntensity) { m_pLightComponent->SetSpecularIntensity(a_fIntensity); }
    void Sc_SetSpecularPower(float a_fPower) { m_pLightComponent->SetSpecularPower(a_fPower); }

    oCVec3 m_v3Position{0.0f, 0.0f, 0.0f};
    oCQuaternion m_qRotation;
    oCVec3 m_v3LensFlareOffset{0.0f, 0.0f, 0.0f};
    oCTGoPtrImpl<oCGameObject> m_pLensFlarePosition;
    bool m_bUseLensFlareOffset = false;
    oCTGoPtrImpl<oCGameObject> m_pController;
    bool m_bIgnoreCameraActivation = false;
    bool m_bCameraEnabled = true;

protected:
    oCBaseLightGo();
    // Run by the kind's constructor once its component is built: the
    // component joins under the kind's name, then the flare.
    void AttachComponents(oCGoCptLightBase& a_rComponent, const char* a_szComponentName);

private:
    static void FillSource(void* a_pObject, oSLensFlareSource& a_rSource);
    void LinkPointers();
    void ResolvePointers();

    oCGoCptLensFlareRuntime m_oLensFlare;
    oCGoCptLightBase* m_pLightComponent = nullptr;
    oCLifeAnchor m_oLife;
};

// An omni light ("Omni light", class 27108298) with its component "Omni".
class oCOmniLightGo : public oCBaseLightGo
{
    oMETA_CLASS_DECLARE(oCOmniLightGo);

public:
    static constexpr std::uint32_t ClassId = 27108298;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCOmniLightGo();
    ~oCOmniLightGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void SetPosition(const oCVec3& a_rv3Position) override;
    void SetRotation(const oCQuaternion& a_rqRotation) override { m_qRotation = a_rqRotation; }
    oCVec3 GetWorldPosition() const override { return m_oLight.GetPosition(); }
    oCQuaternion GetWorldRotation() const override { return oCQuaternion(); }
    void SetWorldPosition(const oCVec3& a_rv3Position) override { m_oLight.SetPosition(a_rv3Position); }

    oCGoCptOmniLight m_oLight;
};

// A spot light ("Spot light", class 27108416) with its component "Spot".
class oCSpotLightGo : public oCBaseLightGo
{
    oMETA_CLASS_DECLARE(oCSpotLightGo);

public:
    static constexpr std::uint32_t ClassId = 27108416;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCSpotLightGo();
    ~oCSpotLightGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void SetPosition(const oCVec3& a_rv3Position) override;
    void SetRotation(const oCQuaternion& a_rqRotation) override;
    oCVec3 GetWorldPosition() const override { return m_oLight.GetPosition(); }
    oCQuaternion GetWorldRotation() const override { return m_oLight.GetRotation(); }
    void SetWorldPosition(const oCVec3& a_rv3Position) override { m_oLight.SetPosition(a_rv3Position); }
    void SetWorldRotation(const oCQuaternion& a_rqRotation) override { m_oLight.SetRotation(a_rqRotation); }

    void Sc_SetDistanceFalloff(float a_fDistance) { m_oLight.SetDistanceFalloff(a_fDistance); }
    void Sc_SetDistance(float a_fDistance) { m_oLight.SetDistance(a_fDistance); }
    // The node has no inner angle: kept doing nothing.
    void Sc_SetAngleMin(float /*a_fAngle*/) {}
    // Degrees.
    void Sc_SetAngleMax(float a_fAngle);

    oCGoCptSpotLight m_oLight;
};

// A directional light ("Directional light", class 27108432) with its
// component "Directional".
class oCDirectionnalLightGo : public oCBaseLightGo
{
    oMETA_CLASS_DECLARE(oCDirectionnalLightGo);

public:
    static constexpr std::uint32_t ClassId = 27108432;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCDirectionnalLightGo();
    ~oCDirectionnalLightGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void SetPosition(const oCVec3& a_rv3Position) override;
    void SetRotation(const oCQuaternion& a_rqRotation) override;
    oCVec3 GetWorldPosition() const override { return m_oLight.GetPosition(); }
    oCQuaternion GetWorldRotation() const override { return m_oLight.GetRotation(); }
    void SetWorldPosition(const oCVec3& a_rv3Position) override { m_oLight.SetPosition(a_rv3Position); }
    void SetWorldRotation(const oCQuaternion& a_rqRotation) override { m_oLight.SetRotation(a_rqRotation); }

    oCGoCptDirectionnalLight m_oLight;
};

// An ambient light ("Ambient light", class 279377747) with its component
// "Ambient"; it does not move at run time.
class oCAmbientLightGo : public oCBaseLightGo
{
    oMETA_CLASS_DECLARE(oCAmbientLightGo);

public:
    static constexpr std::uint32_t ClassId = 279377747;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCAmbientLightGo();
    ~oCAmbientLightGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;

    oCGoCptAmbientLight m_oLight;
};

// The engine light ("Engine light", class 5485820, version 1.3): a plain
// game object carrying an omni, a spot and a directional component at once;
// a new one shows only its omni component. Stored form: the game object's,
// the position, the omni component, the spot component (from 1; a file of
// minor 0 hides it), the rotation (2) and the directional component (3).
class oCLightGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCLightGo);

public:
    static constexpr std::uint32_t ClassId = 5485820;
    static constexpr std::uint32_t VersionMinor = 3;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCLightGo();
    ~oCLightGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    // A cube of half size 0.25 around the position.
    void GetBounds(oCBox3& a_rOut) const override;
    const oCVec3& GetPosition() const override { return m_v3Position; }
    void SetPosition(const oCVec3& a_rv3Position) override;
    const oCQuaternion& GetRotation() const override { return m_qRotation; }
    void SetRotation(const oCQuaternion& a_rqRotation) override;

    oCVec3 m_v3Position{0.0f, 0.0f, 0.0f};
    oCGoCptOmniLight m_oOmni;
    oCGoCptSpotLight m_oSpot;
    oCGoCptDirectionnalLight m_oDirectional;
    oCQuaternion m_qRotation;
};
