/*
 * Manages two texture references for a grading record: the table loaded from the designer's
 * reference, and the working table that is bound and blended. A flag tells whether the working
 * table was created here and may be written; a loaded table is shared and becomes the working
 * table with the flag off. Construction starts from the default table, and AcquireResources
 * switches to the designer's. A serialised read drops the loaded table, so AcquireResources has to
 * run again before a new reference takes effect.
 */
#include "Engine/Render/Pipeline/oCColorGradingSettings.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Render/Resources/Textures/oImageOps.h"
#include "Engine/Render/Resources/Textures/oTextureGlobalRefs.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCColorGradingSettings, oCColorGradingSettings::ClassId, oIRenderPipelineSettings,
                            oEMetaRoute::Virtual)

namespace oColorGradingImpl
{
bool HasRgba8Pixels(const oCTexture& a_rTexture)
{
    // The byte count is computed in 64 bits, so a large size cannot wrap to a small number and
    // pass. A 256 x 16 table needs 256 x 16 x 4 = 16384 bytes.
    return a_rTexture.m_uWidth != oCTexture::NoSize && a_rTexture.m_uHeight != oCTexture::NoSize &&
           a_rTexture.m_uWidth != 0 && a_rTexture.m_uHeight != 0 && a_rTexture.m_eFormat == oETextureFormat::RGBA8 &&
           a_rTexture.m_pLockedData != nullptr &&
           a_rTexture.m_uLockedDataSize >= std::uint64_t(a_rTexture.m_uWidth) * a_rTexture.m_uHeight * 4;
}
} // namespace oColorGradingImpl

void oCColorGradingSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Color Grading Settings"));
    a_pClass->SetVersion(1, 0);
}

oCColorGradingSettings::oCColorGradingSettings()
{
    ResetToDefaults();
}

oCColorGradingSettings::oCColorGradingSettings(const oCColorGradingSettings& a_rOther)
    : oIRenderPipelineSettings(a_rOther), m_rTable(a_rOther.m_rTable), m_rLoadedTable(a_rOther.m_rLoadedTable)
{
    // A loaded table is shared with the flag left false, so the copy never writes to it. Without
    // one, the copy starts from the default table, not from the other record's blended pixels.
    if (m_rLoadedTable)
        m_rWorkingTable = m_rLoadedTable;
    else
        ResetToDefaults();
}

oCColorGradingSettings::~oCColorGradingSettings()
{
    ReleaseResources();
}

oCTexture* oCColorGradingSettings::GetDefaultTable()
{
    return oSTextureGlobalRefs::ColorGradingTable.GetResource();
}

bool oCColorGradingSettings::OwnsWorkingTable() const
{
    return m_bOwnWorkingTable && m_rWorkingTable;
}

bool oCColorGradingSettings::Serialize(oISerializer& a_rSerializer)
{
    if (!oIRenderPipelineSettings::Serialize(a_rSerializer))
        return false;
    if (!a_rSerializer.IsWriting() && m_rLoadedTable)
    {
        // A working table that is not owned is the loaded one, so it goes as well. An owned one
        // stays in use until AcquireResources runs.
        if (!m_bOwnWorkingTable)
            m_rWorkingTable.Release();
        m_rLoadedTable.Release();
    }
    return m_rTable.Serialize(a_rSerializer);
}

void oCColorGradingSettings::ResetToTable(const oCTexture* a_pDefault)
{
    const oCTexture* pDefault = a_pDefault;
    if (pDefault == nullptr || !oColorGradingImpl::HasRgba8Pixels(*pDefault))
        return;
    if (!OwnsWorkingTable())
    {
        const std::uint32_t uFlags = WorkingTableFlags;
        oCreateRuntimeTexture(m_rWorkingTable, pDefault->m_uWidth, pDefault->m_uHeight, &uFlags);
        m_bOwnWorkingTable = m_rWorkingTable.Get() != nullptr;
        if (oCTexture* pWorking = m_rWorkingTable.Get())
        {
            pWorking->Lock();
            pWorking->SetFormat(oETextureFormat::RGBA8);
            pWorking->DisableMipmaps();
            pWorking->Unlock();
        }
    }
    // Skipped when the source is the working table itself, since there is nothing to copy.
    if (m_rWorkingTable && m_rWorkingTable.Get() != pDefault)
        pDefault->CopyPixelsTo(m_rWorkingTable.Get());
}

void oCColorGradingSettings::BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight)
{
    // The static_cast below is valid only for a record of this class.
    if (!IsSameClass(a_rOther))
        return;
    const oCTexture* pOther = static_cast<const oCColorGradingSettings&>(a_rOther).m_rWorkingTable.Get();
    oCTexture* pWorking = m_rWorkingTable.Get();
    // Only a table of the record's own is written: the designer's and the
    // default table are shared resources.
    if (pOther == nullptr || !OwnsWorkingTable() || pOther == pWorking || !oColorGradingImpl::HasRgba8Pixels(*pOther))
        return;
    const std::uint32_t uWidth = pOther->m_uWidth;
    const std::uint32_t uHeight = pOther->m_uHeight;
    const std::uint64_t uBytes = std::uint64_t(uWidth) * uHeight * 4;
    // AllocLockedData takes a 32-bit size, so a larger table is refused before anything is locked
    // or changed.
    if (uBytes > UINT32_MAX)
        return;
    pWorking->Lock();
    // A new size frees the pixels: the table is resampled to it first, so
    // the blend mixes what the table held rather than stale bytes.
    oCTVector<std::uint32_t> vuOld;
    const std::uint32_t uOldWidth = pWorking->m_uWidth;
    const std::uint32_t uOldHeight = pWorking->m_uHeight;
    const bool bResize = uOldWidth != uWidth || uOldHeight != uHeight;
    if (bResize && oColorGradingImpl::HasRgba8Pixels(*pWorking))
    {
        // One 32-bit element holds one RGBA8 texel, so the count is width x height, while memcpy
        // takes four times that in bytes.
        vuOld.SetCount(uOldWidth * uOldHeight);
        std::memcpy(vuOld.Data(), pWorking->m_pLockedData, std::size_t(uOldWidth) * uOldHeight * 4);
    }
    if (bResize)
        pWorking->SetSize(uWidth, uHeight);
    pWorking->SetFormat(oETextureFormat::RGBA8);
    std::uint8_t* pPixels = pWorking->AllocLockedData(static_cast<std::uint32_t>(uBytes));
    if (pPixels != nullptr && bResize)
    {
        const oSImageView oDest{reinterpret_cast<std::uint32_t*>(pPixels), uWidth, uHeight};
        if (!vuOld.IsEmpty() && uOldWidth >= 2 && uOldHeight >= 2)
            oResampleImage(oSImageView{vuOld.Data(), uOldWidth, uOldHeight}, oDest);
        else
            // Nothing to sample from (or a table too small to sample): the
            // texels start from the first old one, else from zero.
            for (std::uint64_t i = 0; i < std::uint64_t(uWidth) * uHeight; ++i)
                oDest.m_pPixels[i] = vuOld.IsEmpty() ? 0u : vuOld[0];
    }
    if (pPixels != nullptr && pWorking->m_uLockedDataSize >= uBytes)
    {
        const std::uint8_t* pSource = pOther->m_pLockedData;
        const float fKeep = 1.0f - a_fWeight;
        constexpr float fToFloat = 1.0f / 255.0f;
        for (std::uint64_t i = 0; i < uBytes; ++i)
        {
            // Alpha is mixed like the other channels. With a weight of 0.25, a byte of 100 against
            // 200 gives 100 x 0.75 + 200 x 0.25 = 125; the cast truncates, so rounding in the
            // floats can land one lower.
            const float fValue = (pPixels[i] * fToFloat * fKeep + pSource[i] * fToFloat * a_fWeight) * 255.0f;
            // Weights outside 0..1 (or not numbers) stay within a byte.
            pPixels[i] = fValue >= 255.0f ? 255 : (fValue > 0.0f ? static_cast<std::uint8_t>(fValue) : 0);
        }
        pWorking->m_uDirtyFlags |= oTEXTURE_DIRTY_PIXELS;
    }
    pWorking->Unlock();
}

void oCColorGradingSettings::AcquireResources()
{
    if (!m_rLoadedTable && !m_rTable.IsEmpty())
    {
        const std::uint32_t uFlags = LoadedTableFlags;
        oLoadTexture(m_rLoadedTable, m_rTable, &uFlags);
    }
    // Runs even when the table was loaded earlier, so a call after a reset switches back to the
    // designer's table and lets go of the record's own copy.
    if (m_rLoadedTable)
    {
        m_rWorkingTable = m_rLoadedTable;
        m_bOwnWorkingTable = false;
    }
}

void oCColorGradingSettings::ReleaseResources()
{
    // From here BlendFrom returns early until a reset or AcquireResources supplies a working table
    // again.
    m_rWorkingTable.Release();
    m_bOwnWorkingTable = false;
    m_rLoadedTable.Release();
}
