#pragma once

#include "Common/Files/oISerializable.h"

// A further abstract class of the import framework; nothing derives from it.
class oIResourceAction : public oISerializable
{
    oMETA_CLASS_DECLARE(oIResourceAction);

public:
    static constexpr std::uint32_t ClassId = 116414615;

    oMETA_CLASS_VIRTUALS()
};
