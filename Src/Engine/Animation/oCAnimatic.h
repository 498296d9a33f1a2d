#pragma once

#include "Common/Files/oISerializable.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

// The animatic of older files (class 109162378, version 1.5, "Animatic"):
// an animation reference, its event timeline, a play speed (1) and a
// reverse flag. Only read, from the animatic settings of such files.
//
// Stored form (keyless): the reference; up to 1.4 an event track object
// (read and dropped: nothing plays tracks); from
// 1.1 the timeline; from 1.3 the speed; from 1.4 the reverse flag.
class oCAnimatic : public oISerializable
{
    oMETA_CLASS_DECLARE(oCAnimatic);

public:
    static constexpr std::uint32_t ClassId = 109162378;
    static constexpr std::uint16_t VersionMinor = 5;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    oCTResourceRef<oCAnimation> m_rAnimation;
    oCCinematic m_oCinematic;
    float m_fPlaySpeed = 1.0f;
    bool m_bRevertAnimation = false;
};
