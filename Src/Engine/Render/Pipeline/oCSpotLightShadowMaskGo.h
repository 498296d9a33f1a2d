#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"
#include "Engine/World/GameObjects/Periphery/oCMatrixGo.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

#include <cstdint>

// The spot shadow mask ("Spot shadow mask", class 27108611, version 1.0):
// a box placed by the matrix at which a light's shadow projection is aimed
// while the mask is applied: a cone from the light through the box centre
// just wide enough for the box's eight corners. Applied while activated (at
// start when asked, by script or by a cinematic bloc) and when its camera
// becomes the active camera; its entry on the light's override stack is
// removed whenever the mask is unapplied. Moving or resizing the mask
// re-applies it at once while a light is linked.
//
// Stored form: the matrix object's, the light, the start flag, the camera
// and the half size.
class oCSpotLightShadowMaskGo : public oCMatrixGo
{
    oMETA_CLASS_DECLARE(oCSpotLightShadowMaskGo);

public:
    static constexpr std::uint32_t ClassId = 27108611;
    static constexpr float MaxHalfAngle = 1.5607964f;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCSpotLightShadowMaskGo();
    ~oCSpotLightShadowMaskGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void OnPostGameRegister() override;
    // Unapplies an applied mask (its entry must not outlive it), then
    // unlinks the pointers.
    void GameUnregister() override;
    void GameStart() override;
    // Deactivates and removes the mask's entry when it has one.
    void GameStop() override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    void GetBounds(oCBox3& a_rOut) const override;
    void SetPosition(const oCVec3& a_rv3Position) override;

    // Pushes the cone for the box (replacing the mask's entry); nothing when
    // the box centre sits on the light or no light is linked.
    void Apply();
    // Removes the mask's entry from the light's stack.
    void Unapply();
    void SetHalfSize(const oCVec3& a_v3HalfSize);
    // The half angle of the cone from the light through the box centre that
    // holds the eight corners, at most MaxHalfAngle; pi/4 without a light.
    float ConeHalfAngle() const;
    // The camera context's listener: the mask's camera became active
    // (apply), another one did (unapply an applied mask).
    void OnActiveCameraChanged(const oCGameObject* a_pCamera);

    void Sc_Activate();
    void Sc_Deactivate();
    // A cinematic's activation: as Sc_Activate, but applied again even when
    // the mask was active already (its entry may have gone meanwhile, when
    // another camera became active).
    void CineActivate();
    // A cinematic's deactivation: as Sc_Deactivate, also for a mask that was
    // not active (the camera listener applies inactive masks too).
    void CineDeactivate();

    bool IsActive() const { return m_bActive; }
    bool IsApplied() const { return m_bApplied; }
    oCBaseLightGo* GetLight() const { return m_pLight.Get(); }

    oCTGoPtrImpl<oCBaseLightGo> m_pLight;
    bool m_bActiveOnStart = false;
    oCTGoPtrImpl<oCGameObject> m_pCamera;
    oCVec3 m_v3HalfSize{1.0f, 1.0f, 1.0f};

private:
    // The box centre lies within the tolerance of the light.
    bool IsOnLight(const oCVec3& a_v3Light, const oCVec3& a_v3Centre) const;
    void Reapply();

    bool m_bActive = false;
    bool m_bApplied = false;
    // The light whose stack holds the mask's entry (it may go before the
    // pointer tells).
    oCBaseLightGo* m_pAppliedLight = nullptr;
};
