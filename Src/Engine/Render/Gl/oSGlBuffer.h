#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

// One GL buffer object with its processor copy and the description of the
// vertex attributes it feeds. The name is -1 while there is no GL buffer.
// Upload reuses the GL storage when the size allows (the same size, or with
// m_bExactSize clear also a smaller one) and otherwise gives the buffer new
// storage of exactly that size (under the name it has, if any); a per-instance buffer orphans its storage on every
// upload instead (the GPU may still read the previous instances). Main thread
// with the GL context current.
struct oSGlBuffer
{
    bool m_bBound = false;
    uint32_t m_uTarget = 0x8892; // GL_ARRAY_BUFFER, or GL_ELEMENT_ARRAY_BUFFER
    int32_t m_iName = -1;
    int32_t m_iElementSize = 0; // bytes per vertex, or 2 or 4 for indices
    uint32_t m_uAllocated = 0;  // bytes of GL storage
    uint32_t m_uUsed = 0;       // bytes last uploaded
    bool m_bDynamic = false;    // GL_DYNAMIC_DRAW instead of GL_STATIC_DRAW
    bool m_bExactSize = true;
    oCString m_sLabel;
    bool m_bPerInstance = false; // divisor 1, orphaning uploads
    int32_t m_iFirstLocation = -1;
    uint32_t m_uSlotCount = 1; // consecutive attribute locations fed (4 for a matrix)
    uint32_t m_uBytesPerSlot = 0;
    uint32_t m_uComponentType = 0x1406; // GL_FLOAT
    bool m_bNormalised = false;
    uint32_t m_uComponentSize = 4;
    oCTVector<uint8_t> m_vCpu;

    bool HasName() const { return m_iName != -1; }
    // Sends a_uSize bytes to GL (see above); used size = a_uSize.
    void Upload(const void* a_pData, uint32_t a_uSize);
    void Bind();
    void Unbind();
    // Deletes the GL buffer, or with a_bForgetOnly (the context is gone)
    // only forgets its name.
    void Delete(bool a_bForgetOnly);
    // Points a_uSlotCount consecutive attributes from a_iLocation at this
    // buffer as its description says, advancing once per instance when it is
    // per instance, and enables them; the buffer must be bound.
    void SetInstanceAttributes(int32_t a_iLocation) const;
    void DisableInstanceAttributes(int32_t a_iLocation) const;
};

// A float in -1..1 as a signed 16-bit normalised value (x 32767, truncated).
int16_t oFloatToSnorm16(float a_fValue);
