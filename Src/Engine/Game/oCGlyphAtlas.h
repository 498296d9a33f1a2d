#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Input/oCInputKeyBindingTable.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oCTResourcePtr.h"

#include <cstdint>

class oIResource;

// Where the picture of one key or pad button lies in its atlas texture: the
// four corners' texture coordinates, corner by corner, u before v. The
// default quad (0, 0), (1, 0), (1, 1), (0, 1) means "no glyph".
struct oSGlyphQuad
{
    float m_afCoords[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};

    bool IsDefault() const { return *this == oSGlyphQuad(); }
    bool operator==(const oSGlyphQuad&) const = default;
};

// The glyphs of one pad model (or of the keyboard and mouse), an input icon
// set: one quad per input code of the input module's key table, one extra
// quad (the cell of code 263, "no key") and the atlas texture. Made and
// owned by the glyph registry.
class oCGlyphAtlas
{
public:
    // Input codes run from 0 to 262.
    static constexpr std::uint32_t CodeCount = 263;
    // Cells run from 0 to 263: the codes' quads, then the extra quad.
    static constexpr std::uint32_t CellCount = CodeCount + 1;

    oCGlyphAtlas() = default;
    ~oCGlyphAtlas();
    oCGlyphAtlas(const oCGlyphAtlas&) = delete;
    oCGlyphAtlas& operator=(const oCGlyphAtlas&) = delete;

    // Codes outside 0 to 262 are refused: false, nothing changes.
    bool SetQuad(std::uint32_t a_uCode, const oSGlyphQuad& a_rQuad);
    // The code's quad; null when it is the default (no glyph) or the code is
    // outside 0 to 262.
    const oSGlyphQuad* GetQuad(std::uint32_t a_uCode) const;
    void SetExtraQuad(const oSGlyphQuad& a_rQuad);
    const oSGlyphQuad* GetExtraQuad() const { return m_oExtraQuad.IsDefault() ? nullptr : &m_oExtraQuad; }
    // The cell of a key code as an input display draws it: the code's quad
    // (0 to 262) or the extra quad (263), the whole texture where none was
    // set; null for 264 and above, which no set has a cell for.
    const oSGlyphQuad* GetCell(std::uint32_t a_uCode) const;

    // Copies the reference and, unless it is empty, resolves it through the
    // library of the reference's class (a texture reference).
    void SetTexture(const oCResourceRef& a_rTexture);
    // Drops the texture (one reference fewer) and clears the reference.
    void ReleaseTexture();
    const oCResourceRef& GetTextureRef() const { return m_oTextureRef; }
    oIResource* GetTexture() const { return m_pTexture.Get(); }
    // The set as the input displays draw it: the cells and the texture.
    const oCInputKeyBindingTable::oSIconTable& GetIconTable() const { return m_oIconTable; }

private:
    void SetCell(std::uint32_t a_uCell, const oSGlyphQuad& a_rQuad);

    oSGlyphQuad m_aQuads[CodeCount];
    oSGlyphQuad m_oExtraQuad;
    // The same cells in the binding table's form, kept with them.
    oCInputKeyBindingTable::oSIconTable m_oIconTable;
    oCResourceRef m_oTextureRef;
    oCTResourcePtr<oIResource> m_pTexture;
};

// The atlases are cut into 8 columns and 4 rows: the quad of cell (column,
// row) spans u from column / 8 to (column + 1) / 8 and v from row / 4 to
// (row + 1) / 4, corners top left, top right, bottom right, bottom left.
oSGlyphQuad oMakeIconCell(std::uint32_t a_uColumn, std::uint32_t a_uRow);

// A named set of five colours for glyph display.
struct oSGlyphColourSet
{
    oCString m_sName;
    oCColor m_aColours[5];
};

// The process-wide glyph registry: the atlases it owns, the default atlas
// and the alternate (keyboard and mouse) atlas, atlases by pad model name,
// the atlas in force, and named colour sets. The mode (keyboard and mouse in
// use) puts the alternate atlas in force and makes the colour sets give their
// first colour. Created by a start-up hook and destroyed when the hook stops.
// Main thread only.
class oSGlyphAtlasRegistry
{
public:
    // The model name of the current input device, null when none is
    // current. The hook's registry asks the input layer
    // (oGetCurrentInputDeviceModel).
    typedef const char* (*oFnCurrentModel)();

    oSGlyphAtlasRegistry() = default;
    ~oSGlyphAtlasRegistry() { Clear(); }
    oSGlyphAtlasRegistry(const oSGlyphAtlasRegistry&) = delete;
    oSGlyphAtlasRegistry& operator=(const oSGlyphAtlasRegistry&) = delete;

    // A new atlas in its default state, owned by the registry.
    oCGlyphAtlas* CreateAtlas();
    // Maps the model name to the atlas (replacing an earlier one).
    void RegisterAtlas(oSStringRef a_Model, oCGlyphAtlas* a_pAtlas);
    // The atlas of the current device's model when one is registered, else
    // the default atlas (also without a current device).
    oCGlyphAtlas* GetActiveAtlas() const;
    oCGlyphAtlas* FindAtlas(oSStringRef a_Model) const;
    // The model must be registered (asserted).
    oCGlyphAtlas* GetAtlas(oSStringRef a_Model) const;
    // Stores the default atlas, then Refresh.
    void SetDefaultAtlas(oCGlyphAtlas* a_pAtlas);
    void SetAlternateAtlas(oCGlyphAtlas* a_pAtlas) { m_pAlternateAtlas = a_pAtlas; }
    oCGlyphAtlas* GetDefaultAtlas() const { return m_pDefaultAtlas; }
    oCGlyphAtlas* GetAlternateAtlas() const { return m_pAlternateAtlas; }
    // The atlas in force; set by Refresh.
    oCGlyphAtlas* GetAppliedAtlas() const { return m_pAppliedAtlas; }
    // Stores the mode, then Refresh.
    void SetMode(bool a_bMode);
    bool GetMode() const { return m_bMode; }
    // Puts the active atlas in force again: in mode the alternate atlas
    // (nothing changes when there is none); otherwise GetActiveAtlas.
    void Refresh();
    void SetCurrentModelSource(oFnCurrentModel a_pfnSource) { m_pfnCurrentModel = a_pfnSource; }

    void AddColourSet(oSStringRef a_Name, const oCColor& a_rFirst, const oCColor (&a_raOthers)[4]);
    void AddColourSet(oSStringRef a_Name, const oCColor& a_rFirst, const oCColor& a_rOthers);
    void AddColourSet(const oSGlyphColourSet& a_rSet);
    // The first set whose name equals byte for byte; null when none.
    oSGlyphColourSet* FindColourSet(oSStringRef a_Name);
    // False, changing nothing, when no set has the name.
    bool SetColourSetFirst(oSStringRef a_Name, const oCColor& a_rFirst);
    bool SetColourSet(oSStringRef a_Name, const oCColor& a_rFirst, const oCColor& a_rOthers);
    // The set's first colour in mode, otherwise its second.
    const oCColor& GetDisplayColour(const oSGlyphColourSet& a_rSet) const;

    // Frees the atlases and the colour sets.
    void Clear();

private:
    struct oSModelAtlas
    {
        oCString m_sModel;
        oCGlyphAtlas* m_pAtlas = nullptr;
    };

    bool m_bMode = false;
    oCTVector<oSGlyphColourSet> m_vColourSets;
    oCTVector<oCGlyphAtlas*> m_vpAtlases;
    oCGlyphAtlas* m_pDefaultAtlas = nullptr;
    oCGlyphAtlas* m_pAlternateAtlas = nullptr;
    oCGlyphAtlas* m_pAppliedAtlas = nullptr;
    oCTVector<oSModelAtlas> m_vByModel;
    oFnCurrentModel m_pfnCurrentModel = nullptr;
};

// The registry between the start and the stop of its start-up hook; null
// outside.
oSGlyphAtlasRegistry* oGetGlyphAtlasRegistry();
inline constexpr std::uint32_t oGlyphAtlasHookPriority = 1700;
void oGlyphAtlasHook(bool a_bStart);
