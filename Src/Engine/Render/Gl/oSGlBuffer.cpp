/*
 * Creates, fills and deletes GL buffer objects and points vertex attributes at them. Upload makes
 * the name on first use, then either rewrites the storage or replaces it, keeping m_uAllocated and
 * m_uUsed in step with what GL holds. Names made here are added to the live counts and Delete
 * takes them off again. m_bBound follows this object's own Bind, Unbind, Upload and Delete calls
 * only.
 */
#include "Engine/Render/Gl/oSGlBuffer.h"
#include "Kernel/Diagnostics/oLiveCounts.h"

#include "Engine/Render/Gl/oGlEntryPoints.h"

#include <GL/gl.h>
#include <GL/glext.h>

void oSGlBuffer::Bind()
{
    oglBindBuffer(m_uTarget, GLuint(m_iName));
    m_bBound = true;
}

void oSGlBuffer::Unbind()
{
    oglBindBuffer(m_uTarget, 0);
    m_bBound = false;
}

void oSGlBuffer::Upload(const void* a_pData, uint32_t a_uSize)
{
    // This path returns with the buffer still bound, so SetInstanceAttributes can follow at once;
    // the path for other buffers ends unbound.
    if (m_bPerInstance)
    {
        if (!HasName())
        {
            GLuint uName = 0;
            oglGenBuffers(1, &uName);
            oLiveCountAdd(oELiveCount::GlBuffers, uName != 0 ? 1 : 0);
            m_iName = int32_t(uName);
        }
        Bind();
        oglBufferData(m_uTarget, a_uSize, nullptr, GL_STREAM_DRAW);
        oglBufferSubData(m_uTarget, 0, a_uSize, a_pData);
        m_uAllocated = a_uSize;
        m_uUsed = a_uSize;
        return;
    }
    // With m_bExactSize clear and 4096 bytes allocated, an upload of 1000 bytes rewrites the front
    // of the storage; m_uAllocated stays 4096, so a later 4096-byte upload still fits.
    if (HasName() && (a_uSize == m_uAllocated || (!m_bExactSize && a_uSize < m_uAllocated)))
    {
        Bind();
        oglBufferSubData(m_uTarget, 0, a_uSize, a_pData);
        Unbind();
    }
    else
    {
        // New storage under the name the buffer has (vertex arrays that
        // refer to it stay valid), or under a new name.
        if (!HasName())
        {
            GLuint uName = 0;
            oglGenBuffers(1, &uName);
            oLiveCountAdd(oELiveCount::GlBuffers, uName != 0 ? 1 : 0);
            m_iName = int32_t(uName);
            m_bBound = false;
        }
        Bind();
        oglBufferData(m_uTarget, a_uSize, a_pData, m_bDynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        m_uAllocated = a_uSize;
        Unbind();
    }
    m_uUsed = a_uSize;
}

void oSGlBuffer::Delete(bool a_bForgetOnly)
{
    if (HasName() && !a_bForgetOnly)
    {
        const GLuint uName = GLuint(m_iName);
        oglDeleteBuffers(1, &uName);
    }
    // A buffer only forgotten went with its context.
    if (HasName())
        oLiveCountAdd(oELiveCount::GlBuffers, -1);
    // Back to the unnamed state, so the next Upload generates a name and allocates again; the
    // attribute description is kept.
    m_iName = -1;
    m_uAllocated = 0;
    m_uUsed = 0;
    m_bBound = false;
}

void oSGlBuffer::SetInstanceAttributes(int32_t a_iLocation) const
{
    // Rounded up to whole components. A matrix of 4 slots with 16 bytes each and 4-byte floats
    // gives 4 components, stride 64 and offsets 0, 16, 32 and 48.
    const uint32_t uComponents = (m_uBytesPerSlot + m_uComponentSize - 1) / m_uComponentSize;
    const GLsizei iStride = GLsizei(m_uSlotCount * m_uBytesPerSlot);
    for (uint32_t s = 0; s < m_uSlotCount; ++s)
    {
        const GLuint uLocation = GLuint(a_iLocation) + s;
        oglVertexAttribPointer(uLocation, GLint(uComponents), m_uComponentType, m_bNormalised ? GL_TRUE : GL_FALSE,
                               iStride, reinterpret_cast<const void*>(uintptr_t(s * m_uBytesPerSlot)));
        oglVertexAttribDivisor(uLocation, m_bPerInstance ? 1 : 0);
        oglEnableVertexAttribArray(uLocation);
    }
}

void oSGlBuffer::DisableInstanceAttributes(int32_t a_iLocation) const
{
    for (uint32_t s = 0; s < m_uSlotCount; ++s)
    {
        oglDisableVertexAttribArray(GLuint(a_iLocation) + s);
        // The divisor belongs to the attribute location, not to the buffer, so it is put back to 0
        // for the next user of that location.
        oglVertexAttribDivisor(GLuint(a_iLocation) + s, 0);
    }
}

// NaN fails both range comparisons and the comparison with itself, and so becomes 0.
int16_t oFloatToSnorm16(float a_fValue)
{
    // Out-of-range and NaN inputs are clamped first: the product must fit.
    const float fClamped = a_fValue > 1.0f ? 1.0f : (a_fValue < -1.0f ? -1.0f : (a_fValue == a_fValue ? a_fValue : 0.0f));
    // 0.5 gives 16383 (16383.5 truncated) and -1 gives -32767, so -32768 is never produced.
    return int16_t(fClamped * 32767.0f);
}
