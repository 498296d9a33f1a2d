#pragma once

#include "Engine/Cinematics/oIDurationCineBloc.h"
#include "Engine/Render/Pipeline/oCRenderPipelineSettingsStack.h"
#include "Engine/World/GameObjects/Pointers/oCGoPtrList.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

#include <cstdint>
#include <memory>
#include <vector>

class oCRenderPipeline;
class oCRenderSettingsGo;
class oIPhysicWorld;

// Writes one bool member of an object when it starts (class 0x2780008,
// version 1.0, "Object value set cinematic bloc"): the attribute, else the
// property, of the target's own class whose identifier is the member id,
// through the member's constraints. A member that is not a bool is left
// alone (a bool written into it would be read as another type).
//
// Stored form (keyless): the bloc's; the target; the value; the member id.
class oCCineBlocObjectValueSet : public oICineBloc
{
    oMETA_CLASS_DECLARE(oCCineBlocObjectValueSet);

public:
    static constexpr std::uint32_t ClassId = 0x2780008;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCineBlocObjectValueSet();
    oCCineBlocObjectValueSet(const oCCineBlocObjectValueSet& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    float GetDuration() const override { return 0.1f; }
    void Register() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void AppendLabel(oCTString<char>& a_rOut) const override;

    oCTGoPtrImpl<oCGameObject> m_pTargetGoPtr;
    bool m_bBoolValue = false;
    std::uint32_t m_uMetaMemberId = 0;

private:
    oCGameObject* m_pCachedTarget = nullptr;
};

// Adds the settings of render settings objects to the main view's pipeline
// while it runs (class 0x11A0344D, version 1.0, "Render settings"), at a
// weight that rises over the fade in after its start and falls over the fade
// out before its end (past the end less the fade out, the fade out wins).
// A skip neither starts nor stops it.
//
// Stored form (keyless): the bloc's; the duration; fade in; fade out; the
// settings-object list.
class oCCineBlocRenderSettings : public oIDurationCineBloc
{
    oMETA_CLASS_DECLARE(oCCineBlocRenderSettings);

public:
    static constexpr std::uint32_t ClassId = 0x11A0344D;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCineBlocRenderSettings();
    // The values and the list; no users (they are the original's).
    oCCineBlocRenderSettings(const oCCineBlocRenderSettings& a_rOther);
    ~oCCineBlocRenderSettings() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void Register() override;
    void OnPostGameRegister() override;
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void Update(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;
    bool IsIgnoredOnSkip() const override { return true; }
    void BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const override;

    // The weight at a local time.
    float GetWeight(float a_fLocalTime) const;
    std::uint32_t GetUserCount() const { return std::uint32_t(m_vpUsers.size()); }
    const oCRenderPipelineSettingsUser& GetUser(std::uint32_t a_uIndex) const { return *m_vpUsers[a_uIndex]; }

    float m_fFadeIn = 0.0f;
    float m_fFadeOut = 0.0f;
    oCTGoPtrList<oCRenderSettingsGo> m_vpSettings;

private:
    void RemoveUsers();

    // Each at its own address: the stack knows a user by it.
    std::vector<std::unique_ptr<oCRenderPipelineSettingsUser>> m_vpUsers;
};

// Stops the stepping of the scene's physics world while it runs (class
// 0x117EF218, version 1.0, "Physic world sleep"). Overlapping sleeps are
// counted: the world steps again at the last one's stop (or unregistering).
// The world is held from the start to the stop: the scene's world must
// outlive the bloc's run.
//
// Stored form (keyless): the bloc's; the duration.
class oCPreventPhysicWorldUpdateCineBloc : public oIDurationCineBloc
{
    oMETA_CLASS_DECLARE(oCPreventPhysicWorldUpdateCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x117EF218;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCPreventPhysicWorldUpdateCineBloc() : oIDurationCineBloc(1.0f) {}
    // The duration only: a copy holds no world.
    oCPreventPhysicWorldUpdateCineBloc(const oCPreventPhysicWorldUpdateCineBloc& a_rOther)
        : oIDurationCineBloc(a_rOther)
    {
    }
    void Start(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;
    // The hold is given back.
    void Unregister() override;
    oIPhysicWorld* GetPausedWorld() const { return m_pPausedWorld; }

private:
    void Release();

    oIPhysicWorld* m_pPausedWorld = nullptr;
};
