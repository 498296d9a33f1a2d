#pragma once

#include "Kernel/Text/oSStringRef.h"

#include <cstdint>

// Reads blocks of bytes.
class oIReadBinaryStream
{
public:
    virtual ~oIReadBinaryStream() = default;

    // Reads exactly a_uSize bytes; false when they are not all there.
    virtual bool Read(void* a_pData, uint32_t a_uSize) = 0;
    virtual bool IsEof() = 0;
    // Back to the first byte.
    virtual void Rewind() = 0;
    // A name for messages; the empty text unless a stream knows better.
    virtual oSStringRef Name();
    // How many bytes are left to read: an upper bound readers use to refuse
    // counts the rest of the stream cannot hold before they claim memory.
    // UINT64_MAX when the stream cannot tell.
    virtual uint64_t BytesLeft() { return UINT64_MAX; }
};
