#pragma once

#include "Engine/Game/Texts/oCLocalSentence.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include <cstdint>

// The editor's localisation test ("Localization test", class 85395921,
// version 1.1): one sentence of a text table, drawn one unit above the
// object while the sentence has an index. The sentence is resolved from
// registration to unregistration.
//
// Stored form (no member keys): the game object, then the sentence (the
// position is not stored); a file of version 1.0 holds one more bool after
// it, read and dropped. Not copyable.
class oCLocalTestGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCLocalTestGo);

public:
    static constexpr std::uint32_t ClassId = 85395921;
    static constexpr std::uint16_t VersionMinor = 1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCLocalTestGo() = default;
    oCLocalTestGo(const oCLocalTestGo&) = delete;
    oCLocalTestGo& operator=(const oCLocalTestGo&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void GameUnregister() override;
    // Nothing for index -1; else the sentence's text (or its not-loaded
    // text) at position + (0, 1, 0), size 1, white.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    oCLocalSentence m_oSentence;
};
