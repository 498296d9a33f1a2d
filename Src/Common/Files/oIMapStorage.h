#pragma once

#include "Common/Files/oISerializable.h"

// The interface of serialisable key/value storages. Storages were stored
// under several class names over time: whatever class a file names for the
// storage's own level is read as "oIMapStorage".
class oIMapStorage : public oISerializable
{
    oMETA_CLASS_DECLARE(oIMapStorage);

public:
    static constexpr std::uint32_t ClassId = 32651106;

    oMETA_CLASS_VIRTUALS()

    // The stored name becomes "oIMapStorage" and the next class of the
    // object's chain passes unchecked; always true.
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
};
