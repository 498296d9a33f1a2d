#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Scene/oC3dLights.h"
#include "Engine/World/GameObjects/oCGoComponent.h"

#include <cstdint>

// One entry of a light's shadow-projection overrides: the cone from the
// origin along the direction with the half angle, pushed by its owner.
struct oSLightShadowOverride
{
    std::uint8_t m_u8Kind = 0;
    oCVec3 m_v3Direction{0.0f, 0.0f, 1.0f};
    oCVec3 m_v3Origin{0.0f, 0.0f, 0.0f};
    float m_fHalfAngle = 0.0f;
    const void* m_pOwner = nullptr;
};

// The base of the light components ("Base light component", class
// 22074866, version 1.17): a component that owns one light node of the
// scene graph, keeps the light's values, copies each change into the node
// at once and shows or hides it. The node is made the first time it is
// shown (at registration when the light is visible) and forgotten at
// unregistration; the values stay.
//
// Shadows: the node casts them when the cast flag is on and the global
// shadow level is at least the minimum level.
//
// Overrides: a stack of shadow projections, one entry per owner; the top
// one is applied to the node, an empty stack clears the node's override.
class oCGoCptLightBase : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCGoCptLightBase);

public:
    static constexpr std::uint32_t ClassId = 22074866;
    static constexpr std::uint32_t VersionMinor = 17;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoCptLightBase() = default;
    oCGoCptLightBase(const oCGoCptLightBase&) = delete;
    ~oCGoCptLightBase() override;

    // Every stored minor from 0 to 17; writing stores minor 17.
    bool Serialize(oISerializer& a_rSerializer) override;
    // Shows the node when the light is visible, else hides it; then asks
    // the node's render data again.
    void GameRegister() override;
    // Detaches the node, hands it to ReleaseLightNode and forgets it.
    void GameUnregister() override;
    // The layer name at the owner when it is selected or hovered.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    // The kind's node with its transform and range brought up to date.
    virtual oC3dLightBase* PrepareLightNode() = 0;
    // The node was detached (the spot kind hides it).
    virtual void ReleaseLightNode(oC3dLightBase* /*a_pNode*/) {}

    // Makes the node when there is none (values, shadows, name, the scene's
    // root as parent, the overrides), else enables a disabled one.
    void ShowLightNode();
    // Disables an enabled node and keeps it.
    void HideLightNode();

    void SetLightVisible(bool a_bVisible);
    void SetColor(const oCColor& a_cColor);
    void SetAmbientIntensity(float a_fIntensity);
    void SetDiffuseIntensity(float a_fIntensity);
    void SetSpecularIntensity(float a_fIntensity);
    void SetSpecularPower(float a_fPower);
    void SetCastShadows(bool a_bCast);
    void SetShadowMinLevel(std::uint32_t a_uLevel);
    void SetLayerName(const oCString& a_rsName);
    void SetRefreshFlag(bool a_bRefresh);
    // Recomputes the node's shadow switch (after the global level changed).
    void RefreshShadowSwitch();
    bool CastsShadowsNow() const;

    // Appends the entry for the owner, or replaces the owner's entry when it
    // has one (one entry per owner), then applies the top.
    void PushOverride(const oSLightShadowOverride& a_rEntry, const void* a_pOwner);
    // Removes the owner's entry (nothing when it has none) and applies the
    // new top, or clears the override.
    void RemoveOverride(const void* a_pOwner);
    const oCTVector<oSLightShadowOverride>& GetOverrides() const { return m_vOverrides; }

    oC3dLightBase* GetLightNode() const { return m_pNode; }

    oCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_bLightVisible = true;
    float m_fAmbientIntensity = 0.0f;
    float m_fDiffuseIntensity = 1.0f;
    bool m_bCastShadows = false;
    float m_fSpecularPower = 1.0f;
    float m_fSpecularIntensity = 1.0f;
    std::uint32_t m_uLightParamD = 1;
    bool m_bKeepLightParam = true;
    oCString m_sLayerName;
    float m_fLightParamB = 0.0f;
    std::int32_t m_iLightParamC = 2;
    std::uint32_t m_uShadowMinLevel = 100;
    bool m_bRefreshFlag = false;
    float m_fLightParamA = 0.00001f;

protected:
    void ApplyOverrides();
    void CopyValuesToNode();

    oC3dLightBase* m_pNode = nullptr;
    oCTVector<oSLightShadowOverride> m_vOverrides;
};

// The omni light component ("PointLight component (Omni)", class 4277193,
// version 1.2): a point light at the owner's position plus an offset, whose
// range runs from radius - falloff to radius + falloff. Files older than
// 1.2 store the two distances; "oCGoCptLight" is read as this class.
class oCGoCptOmniLight : public oCGoCptLightBase
{
    oMETA_CLASS_DECLARE(oCGoCptOmniLight);

public:
    static constexpr std::uint32_t ClassId = 4277193;
    static constexpr std::uint32_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    oC3dLightBase* PrepareLightNode() override;

    // The editor's accessors.
    oCVec3 GetTranslation() const { return m_v3Position; }
    void SetTranslation(const oCVec3& a_v3Position) { SetPosition(a_v3Position); }
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float a_fRadius);
    float GetFalloff() const { return m_fFalloff; }
    void SetFalloff(float a_fFalloff);
    oCVec3 GetPosOffset() const { return m_v3PosOffset; }
    void SetPosOffset(const oCVec3& a_v3Offset);
    // The owner's position; the node is placed at it plus the offset.
    void SetPosition(const oCVec3& a_v3Position);
    const oCVec3& GetPosition() const { return m_v3Position; }

    oC3dOmniLight& GetNode() { return m_oNode; }

    oCVec3 m_v3PosOffset{0.0f, 0.0f, 0.0f};
    float m_fRadius = 5.0f;
    float m_fFalloff = 0.0f;

private:
    void ApplyRange();
    void PlaceNode();

    oC3dOmniLight m_oNode;
    oCVec3 m_v3Position{0.0f, 0.0f, 0.0f};
};

// The spot light component ("Spot light component", class 22083622,
// version 1.3): a cone of half angle m_fAngleMax whose range runs from
// distance - falloff to distance + falloff; the falloff stays within
// [0, distance]. Files older than 1.3 store the two distances;
// "oCGoCptLight" is read as this class.
class oCGoCptSpotLight : public oCGoCptLightBase
{
    oMETA_CLASS_DECLARE(oCGoCptSpotLight);

public:
    static constexpr std::uint32_t ClassId = 22083622;
    static constexpr std::uint32_t VersionMinor = 3;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    oC3dLightBase* PrepareLightNode() override;
    void ReleaseLightNode(oC3dLightBase* a_pNode) override;

    // 0 when not positive, else at most the distance.
    void SetDistanceFalloff(float a_fFalloff);
    // Not below the falloff.
    void SetDistance(float a_fDistance);
    void SetAngleMax(float a_fRadians);
    void SetPosition(const oCVec3& a_v3Position);
    void SetRotation(const oCQuaternion& a_qRotation);
    const oCVec3& GetPosition() const { return m_v3Position; }
    const oCQuaternion& GetRotation() const { return m_qRotation; }

    oC3dSpotLight& GetNode() { return m_oNode; }

    float m_fDistance = 10.0f;
    float m_fDistanceFalloff = 0.0f;
    float m_fAngleMin = 0.19634954f; // pi / 16
    float m_fAngleMax = 0.39269908f; // pi / 8
    bool m_bSpotKind1 = false;
    bool m_bSpotKind2 = false;

private:
    void ApplyRange();

    oC3dSpotLight m_oNode;
    oCQuaternion m_qRotation;
    oCVec3 m_v3Position{0.0f, 0.0f, 0.0f};
};

// The directional light component ("Directionnal light component", class
// 23906462, version 1.2): a light along its rotation's Z axis with a
// shadow box of the shadow size (1 when the size is not positive) from near
// to far.
class oCGoCptDirectionnalLight : public oCGoCptLightBase
{
    oMETA_CLASS_DECLARE(oCGoCptDirectionnalLight);

public:
    static constexpr std::uint32_t ClassId = 23906462;
    static constexpr std::uint32_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    oC3dLightBase* PrepareLightNode() override;

    void SetShadowSize(float a_fSize);
    void SetShadowNear(float a_fNear);
    void SetShadowFar(float a_fFar);
    void SetPosition(const oCVec3& a_v3Position);
    void SetRotation(const oCQuaternion& a_qRotation);
    const oCVec3& GetPosition() const { return m_v3Position; }
    const oCQuaternion& GetRotation() const { return m_qRotation; }

    oC3dDirectionalLight& GetNode() { return m_oNode; }

    float m_fShadowSize = 100.0f;
    float m_fShadowNear = 1.0f;
    float m_fShadowFar = 250.0f;

private:
    void ApplyBox();

    oC3dDirectionalLight m_oNode;
    oCVec3 m_v3Position{0.0f, 0.0f, 0.0f};
    oCQuaternion m_qRotation;
};

// The ambient light component ("Ambient light component", class 279378088,
// version 1.0): its node only.
class oCGoCptAmbientLight : public oCGoCptLightBase
{
    oMETA_CLASS_DECLARE(oCGoCptAmbientLight);

public:
    static constexpr std::uint32_t ClassId = 279378088;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oC3dLightBase* PrepareLightNode() override { return &m_oNode; }
    oC3dAmbientLight& GetNode() { return m_oNode; }

private:
    oC3dAmbientLight m_oNode;
};
