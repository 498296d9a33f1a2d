#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"

#include <cstdint>

class oCMaterial;
class oCTexture;

// How one immediate-renderer shape is drawn. Passed by pointer to nearly every
// operation, copied where an operation changes it, never kept.
struct oSImDrawState
{
    // Used only for mesh geometry; a material or a texture also makes a
    // batching back end draw the shape at once.
    oCMaterial* const* m_ppMaterial = nullptr;
    // The texture held by a texture reference; bound when it is a 2D texture.
    oCTexture* const* m_ppTexture = nullptr;
    uint32_t m_uCullMode = 0; // 0 none, 1 front faces, 2 back faces
    // The six switches, consecutive bytes.
    bool m_bDepthWrite = true;
    bool m_bDepthTest = true;   // less-or-equal comparison
    bool m_bAlphaBlend = false; // source alpha, one minus source alpha
    bool m_bAlphaTest = false;  // alpha not greater than 0.5 is discarded
    bool m_bWireframe = true;   // polygons as lines; many shapes choose their line form
    bool m_bAdditive = false;   // source alpha, one; wins over alpha blend
    float m_fLineWidth = 1.0f;  // also the point size, in pixels
    oCColor m_cColor;           // white
    oCMatrix4 m_m4Transform;    // identity; applied before the view

    oSImDrawState() = default;
    oSImDrawState(const oSImDrawState&) = default;
    oSImDrawState& operator=(const oSImDrawState&) = default;
    // A copy that draws in another colour.
    oSImDrawState(const oSImDrawState& a_rSource, const oCColor& a_rColor) : oSImDrawState(a_rSource)
    {
        m_cColor = a_rColor;
    }

    // The defaults above; operations and clients without a state of their
    // own pass it or start from a copy of it.
    static const oSImDrawState Default;
};

// A draw-settings record: a small header, then a draw state with the defaults.
struct oSImDrawSettings
{
    uint16_t m_u16Header = 0;
    uint8_t m_u8Header = 0;
    float m_afHeader[9] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    oSImDrawState m_oState;
};
