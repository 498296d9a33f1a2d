#pragma once

#include "Engine/Render/Pipeline/oIRenderPipelineSettings.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oCTResourcePtr.h"

#include <cstdint>

// Colour grading by a lookup table (class version 1.0). The designer names
// a table texture; the pipeline binds the record's working table as
// "s_ColorGrading". The engine's neutral table (the global reference
// "RGBTable16x1.png" of "shaders") is the default: a blended record keeps a
// CPU-side RGBA8 copy of it of its own (created with WorkingTableFlags),
// which ResetToDefaults refills and BlendFrom mixes texel by texel towards
// the other record's table.
//
// Saved: the table reference only.
class oCColorGradingSettings : public oIRenderPipelineSettings
{
    oMETA_CLASS_DECLARE(oCColorGradingSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0F7243DA;
    // Created at once, CPU pixels kept, no mip levels.
    static constexpr std::uint32_t WorkingTableFlags = 0x125;
    // A designer's table keeps its CPU pixels: blends read them.
    static constexpr std::uint32_t LoadedTableFlags = 0x05;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The working table is a copy of the default table when that is loaded.
    oCColorGradingSettings();
    // The reference and the loaded table are shared; a copy has a working
    // table of its own (the loaded table, else a copy of the default), so
    // blending one never writes into the other's.
    oCColorGradingSettings(const oCColorGradingSettings& a_rOther);
    oCColorGradingSettings& operator=(const oCColorGradingSettings&) = delete;
    ~oCColorGradingSettings() override;

    // The base part, then the table reference. A read drops what the old
    // reference had loaded.
    bool Serialize(oISerializer& a_rSerializer) override;
    // Nothing when the default table is not loaded (or has no pixels).
    // Otherwise a working table of the default's size is made when the
    // record has none of its own, and the default's pixels are copied into
    // it (resampled to its size when the sizes differ).
    void ResetToDefaults() override { ResetToTable(GetDefaultTable()); }
    // The same rule with a_pDefault standing for the default table.
    void ResetToTable(const oCTexture* a_pDefault);
    // Nothing when this record has no working table of its own (the
    // designer's and the default table are shared, never written), or the
    // other's is missing, has no size yet or no CPU pixels, or is not RGBA8. Otherwise this working
    // table takes the other's size and each channel becomes
    // trunc((a / 255 x (1 - w) + b / 255 x w) x 255); then it is uploaded.
    void BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight) override;
    // Loads the designer's table (once); a table that loads becomes the
    // working table.
    void AcquireResources() override;
    // Drops the working and the loaded table.
    void ReleaseResources() override;

    // The engine's default table, or null while it is not loaded.
    static oCTexture* GetDefaultTable();

    oCTexture* GetWorkingTable() const { return m_rWorkingTable.Get(); }
    oCTexture* GetLoadedTable() const { return m_rLoadedTable.Get(); }

    oCTResourceRef<oCTexture> m_rTable;

private:
    bool OwnsWorkingTable() const;

    oCTResourcePtr<oCTexture> m_rLoadedTable;
    oCTResourcePtr<oCTexture> m_rWorkingTable;
    // The working table is the record's own (made by a reset), not the
    // designer's or the default table.
    bool m_bOwnWorkingTable = false;
};
