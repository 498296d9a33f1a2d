#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Math/oCColor.h"
#include "Common/Kernel/Text/oCTString.h"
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

// The glyphs of one pad model (or of the keyboard and mouse): one quad per
// input code of the input module's key table, one extra quad and the atlas
// texture. Made and owned by the glyph registry.
class oCGlyphAtlas
{
public:
    // Input codes run from 0 to 262.
    static constexpr std::uint32_t CodeCount = 263;

    oCGlyphAtlas() = default;
    ~oCGlyphAtlas();
    oCGlyphAtlas(const oCGlyphAtlas&) = delete;
    oCGlyphAtlas& operator=(const oCGlyphAtlas&) = delete;

    // Codes outside 0 to 262 are refused: false, nothing changes.
    bool SetQuad(std::uint32_t a_uCode, const oSGlyphQuad& a_rQuad);
    // The code's quad; null when it is the default (no glyph) or the code is
    // outside 0 to 262.
    const oSGlyphQuad* GetQuad(std::uint32_t a_uCode) const;
    void SetExtraQuad(const oSGlyphQuad& a_rQuad) { m_oExtraQuad = a_rQuad; }
    const oSGlyphQuad* GetExtraQuad() const { return m_oExtraQuad.IsDefault() ? nullptr : &m_oExtraQuad; }

    // Copies the reference and, unless it is empty, resolves it through the
    // library of the reference's class (a texture reference).
    void SetTexture(const oCResourceRef& a_rTexture);
    // Drops the texture (one reference fewer) and clears the reference.
    void ReleaseTexture();
    const oCResourceRef& GetTextureRef() const { return m_oTextureRef; }
    oIResource* GetTexture() const { return m_pTexture.Get(); }

private:
    oSGlyphQuad m_aQuads[CodeCount];
    oSGlyphQuad m_oExtraQuad;
    oCResourceRef m_oTextureRef;
    oCTResourcePtr<oIResource> m_pTexture;
};

// A named set of five colours for glyph display.
struct oSGlyphColourSet
{
    oCString m_sName;
    oCColor m_aColours[5];
};

// The process-wide glyph registry: the atlases it owns, the default and the
// alternate atlas, atlases by pad model name, and named colour sets. The
// mode (keyboard and mouse in use) makes the alternate atlas active and the
// colour sets give their first colour; the game layer switches it. Created
// by a start-up hook and destroyed when the hook stops. Main thread only.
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
    // Stores the default atlas, then re-applies the active atlas.
    void SetDefaultAtlas(oCGlyphAtlas* a_pAtlas);
    void SetAlternateAtlas(oCGlyphAtlas* a_pAtlas) { m_pAlternateAtlas = a_pAtlas; }
    oCGlyphAtlas* GetDefaultAtlas() const { return m_pDefaultAtlas; }
    // The atlas in force: in mode the alternate one, else GetActiveAtlas.
    // Re-applied by SetDefaultAtlas and SetMode.
    oCGlyphAtlas* GetAppliedAtlas() const { return m_pAppliedAtlas; }
    void SetMode(bool a_bMode);
    bool GetMode() const { return m_bMode; }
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
    void ApplyActiveAtlas();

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
