#pragma once

#include <cstdint>

// Writes blocks of bytes.
class oIWriteBinaryStream
{
public:
    virtual ~oIWriteBinaryStream() = default;

    // Writes a_uSize bytes; returns a_uSize, 0 for an empty block, -1 on failure.
    virtual int Write(const void* a_pData, uint32_t a_uSize) = 0;
};
