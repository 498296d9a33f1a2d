#pragma once

#include "Engine/Render/Pipeline/oLensFlareRuntimePool.h"
#include "Engine/Render/Pipeline/oLensFlareSettings.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/oCGoComponent.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

#include <cstdint>

class oCBaseLightGo;

// Lens flares in levels: a settings object many flares share, a component
// showing one through a runtime helper (with visibility queries), the placed
// flare that embeds it, a simpler component owning its group and a bare
// pool, and the light flare that embeds that one and follows a light.

// An immaterial object holding a lens-flare look (class 876547, "Lens flare
// settings"). Stored form: the game object's, then the group.
class oCLensFlareSettingsGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCLensFlareSettingsGo);

public:
    static constexpr std::uint32_t ClassId = 876547;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    oCLensFlareSettingsGroup m_oSettingsGroup;
};

// Shows the group of a settings object through a runtime helper (class
// 876549, "Lens flare runtime", version 1.5). Stored form: the settings
// pointer, the shown flag (from 1), a dropped boolean (versions 2 to 4),
// the use-query byte (from 3) and the query radius (from 4).
class oCGoCptLensFlareRuntime : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCGoCptLensFlareRuntime);

public:
    static constexpr std::uint32_t ClassId = 876549;
    static constexpr std::uint32_t VersionMinor = 5;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoCptLensFlareRuntime();
    ~oCGoCptLensFlareRuntime() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameUnregister() override;
    void GameStop() override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    void OnGoPtrLinked(oEGoPtrLinkReason a_eReason, oIGoPtr* a_pPointer) override;
    void OnGoPtrUnlinked(oEGoPtrLinkReason a_eReason, oIGoPtr* a_pPointer) override;

    oCLensFlareRuntimeHelper& GetHelper() { return m_oHelper; }
    oCTGoPtrImpl<oCLensFlareSettingsGo>& GetSettingsPointer() { return m_pSettings; }

    bool m_bShown = true;

private:
    // The settings object's group when it is resolved, else none; then
    // attach or detach by the enabled byte.
    void TakeGroupFromSettings();

    oCLensFlareRuntimeHelper m_oHelper;
    bool m_bUseQuery = true;
    float m_fQueryRadius = 0.1f;
    oCTGoPtrImpl<oCLensFlareSettingsGo> m_pSettings;
};

// A placed lens flare (class 424257100, "Lens flare", version 1.0): its
// transform feeds the embedded runtime component; "Sc_Show" and "Sc_Hide"
// switch it through the visibility.
class oCLensFlareSpawner : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCLensFlareSpawner);

public:
    static constexpr std::uint32_t ClassId = 424257100;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCLensFlareSpawner();
    ~oCLensFlareSpawner() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    // Stores the visibility and enables or disables the flare with it.
    void SetVisible(bool a_bVisible) override;
    // A sphere of the query radius at the position and a line of that
    // length along the direction.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    void Sc_Show() { SetVisible(true); }
    void Sc_Hide() { SetVisible(false); }

    oCGoCptLensFlareRuntime& GetRuntime() { return m_oRuntime; }

private:
    static void FillSource(void* a_pObject, oSLensFlareSource& a_rSource);

    oCGoCptLensFlareRuntime m_oRuntime;
};

// A flare component that owns its group and a bare pool, without queries
// (class 87546, "Lens flare component", version 1.4): its owner assigns the
// layer. Stored form: the group (from 1), a kept byte (from 2), the bucket
// flag (from 3) and a kept float (from 4).
class oCGoCptLensFlare : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCGoCptLensFlare);

public:
    static constexpr std::uint32_t ClassId = 87546;
    static constexpr std::uint32_t VersionMinor = 4;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoCptLensFlare() = default;
    // Hidden (the pool detached), the layer dropped, then the group and the
    // pool go (runtimes before their settings).
    ~oCGoCptLensFlare() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void GameStart() override;
    void GameStop() override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;

    // With a layer: a visible, detached pool is updated from the group and
    // joins it; a hidden, attached one leaves it.
    void Refresh();
    void SetLayer(oCLensRenderLayer* a_pLayer);
    void Hide();

    oCLensRenderLayer* GetLayer() const { return m_pLayer; }
    oCLensFlareRuntimePool& GetPool() { return m_oPool; }
    oCLensFlareSettingsGroup& GetGroup() { return m_oGroup; }

    bool m_bVisible = true;
    bool m_bSecond = true;
    std::uint8_t m_u8Flag = 0;
    float m_fValue = 0.1f;

private:
    oCLensFlareRuntimePool m_oPool;
    oCLensRenderLayer* m_pLayer = nullptr;
    oCLensFlareSettingsGroup m_oGroup;
};

// A flare on a light game object (class 876545, "Light lens flare", version
// 1.0): its component shows the flare in the process-wide light-flare lens
// layer, which the first such object adds to the main pipeline's render
// order and the last one takes out and destroys.
class oCLightLensFlareGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCLightLensFlareGo);

public:
    static constexpr std::uint32_t ClassId = 876545;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCLightLensFlareGo();
    ~oCLightLensFlareGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameUnregister() override;

    oCGoCptLensFlare& GetFlare() { return m_oFlare; }
    oCTGoPtrImpl<oCBaseLightGo>& GetLightPointer() { return m_pLight; }

    // The shared light-flare layer and its count of holders, for tests.
    static oCLensRenderLayer* GetSharedLayer();
    static std::uint32_t GetSharedLayerCount();

private:
    static void FillSource(void* a_pObject, oSLensFlareSource& a_rSource);
    oCLensRenderLayer* AcquireSharedLayer();
    void ReleaseSharedLayer();

    oCTGoPtrImpl<oCBaseLightGo> m_pLight;
    oCGoCptLensFlare m_oFlare;
    bool m_bHoldsLayer = false;
};

// The third column of the rotation (the direction a placed flare faces).
oCVec3 oLensFlareDirectionOf(const oCQuaternion& a_rqRotation);
