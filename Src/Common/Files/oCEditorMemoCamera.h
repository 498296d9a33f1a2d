#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

// The camera an editor remembers beside the data it edits: six numbers and
// six vectors whose meaning is the editor's. The engine only stores them,
// so that files holding the memo load and save without loss.
//
// Class version 1.1. A version 1.0 memo holds the six numbers only: the
// vectors keep their values (zero in a new memo).
class oCEditorMemoCamera : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEditorMemoCamera);

public:
    static constexpr std::uint32_t ClassId = 0x1ED95A8;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    float m_afValues[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    oCVec3 m_av3Vectors[6] = {};
};
