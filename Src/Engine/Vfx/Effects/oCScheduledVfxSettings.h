#pragma once

#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Vfx/Effects/oCVisualEffectSettings.h"

#include <cstdint>

class oCGameObject;
class oIDebugDrawer;
struct oSCheckReport;

// The engine setting [ScheduledVfxSettings] "DefaultLoop" (any nonzero
// integer: true), read once at start-up; false without the key.
bool oScheduledVfxDefaultLoop();
// For tests: the value new descriptions loop with.
void oSetScheduledVfxDefaultLoop(bool a_bLoop);

// What a scheduled effect plays (class 5413163, version 1.2, "Scheduled VFX
// Settings"): a list of named effects and a cinematic whose control blocs
// start and stop them by name and whose event blocs send named events; the
// loop flag and the randomisation of the timeline's duration at each start,
// in seconds (a copy's duration is drawn in [base - r, base + r)).
//
// Stored form (keyless): the list, the cinematic, from 1.1 the loop flag
// (older files keep the default), from 1.2 the randomisation (a value that
// is no finite number of at least 0 fails the read).
class oCScheduledVfxSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCScheduledVfxSettings);

public:
    static constexpr std::uint32_t ClassId = 5413163;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCScheduledVfxSettings() : m_bLoop(oScheduledVfxDefaultLoop()) {}
    oCScheduledVfxSettings(const oCScheduledVfxSettings&) = delete;
    oCScheduledVfxSettings& operator=(const oCScheduledVfxSettings&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;

    void ComputeBounds(const oCMatrix4& a_rm4Transform, oSVfxBounds& a_rBounds) const
    {
        m_oSetting.ComputeBounds(a_rm4Transform, a_rBounds);
    }
    void DebugDraw(const oCMatrix4& a_rm4Transform, oIDebugDrawer& a_rDrawer, std::uint32_t a_uFlags) const
    {
        m_oSetting.DebugDraw(a_rm4Transform, a_rDrawer, a_uFlags);
    }
    // The cinematic's blocs registered (unregistered), once.
    void RegisterBlocs() { m_oCine.RegisterAll(); }
    void UnregisterBlocs() { m_oCine.UnregisterAll(); }
    // One warning, attributed to the game object, for each control bloc
    // whose name (its VFX name when the name is empty) is not empty and
    // names no effect of the list.
    void CheckData(oSCheckReport& a_rReport, oCGameObject* a_pGame) const;
    // A new description's content: a 1 s timeline with one control bloc
    // driving one particle effect, both named "Particle1"; the default loop;
    // no randomisation.
    void InitDefault();

    oCVisualEffectSettings m_oSetting;
    oCCinematic m_oCine;
    bool m_bLoop;
    float m_fRandBetweenLoop = 0.0f;
};
