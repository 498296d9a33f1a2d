#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

class oISerializer;

// What the editor's geometry test objects share: their colours, the facing
// of a rotation and the plain float lists of their files.
namespace oEditorTestDrawing
{
inline constexpr oCColor s_cBlue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr oCColor s_cDarkBlue{0.0f, 0.0f, 0.5f, 1.0f};
inline constexpr oCColor s_cGreen{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr oCColor s_cDarkGreen{0.0f, 0.5f, 0.0f, 1.0f};
inline constexpr oCColor s_cRed{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr oCColor s_cWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The rotation's Z axis.
inline oCVec3 Forward(const oCQuaternion& a_q)
{
    return {2.0f * (a_q.m_fX * a_q.m_fZ + a_q.m_fW * a_q.m_fY), 2.0f * (a_q.m_fY * a_q.m_fZ - a_q.m_fW * a_q.m_fX),
            1.0f - 2.0f * (a_q.m_fX * a_q.m_fX + a_q.m_fY * a_q.m_fY)};
}

// The floats in order, without keys; stops at the first that fails.
bool SerializeFloats(oISerializer& a_rSerializer, float* const* a_ppfValues, std::uint32_t a_uCount);
} // namespace oEditorTestDrawing
