#pragma once

class oCMaterial;
class oCMaterialOverride;
class oIRenderModule;
struct oSDrawItem;
struct oSPassContext;

// The material binding of one run of a pass's draw loop: consecutive items
// of one material share one BeginMaterial. The material is begun again
// after an item whose override uploaded geometry or pixel parameters of its
// own (they replaced the material's), which is known only when the view
// reuses overrides; otherwise overrides are not remembered.
struct oSMaterialBatch
{
    oCMaterial* m_pBound = nullptr;
    const oCMaterialOverride* m_pLastOverride = nullptr;
    bool m_bReuseOverride = false;

    explicit oSMaterialBatch(bool a_bReuseOverride) : m_bReuseOverride(a_bReuseOverride) {}

    // Before an item is drawn: when its material differs from the bound one
    // or the previous item's override needs it, ends the bound material and
    // begins the item's (so items without a material at the start of a run
    // begin nothing). True when it began one.
    bool BindFor(oIRenderModule& a_rModule, const oSDrawItem& a_rItem, oSPassContext* a_pPass);
    // After the item is drawn: remembers its override when overrides are
    // reused.
    void ItemDrawn(const oSDrawItem& a_rItem);
    // Ends the bound material, if any; the batch starts afresh.
    void End(oIRenderModule& a_rModule);
};
