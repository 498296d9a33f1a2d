#pragma once

#include "Kernel/Math/oCMatrix4.h"

// Maps between world space and the pixels of a view. Screen y grows downward.
struct oSViewMapping
{
    oCMatrix4 m_m4ViewProjection;
    oCMatrix4 m_m4InverseViewProjection;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    float m_fInvWidth = 0.0f;
    float m_fInvHeight = 0.0f;

    // Stores the matrix, its inverse and the size with its reciprocals.
    void Set(const oCMatrix4& a_m4ViewProjection, float a_fWidth, float a_fHeight);
    // ((x' 0.5 + 0.5) width, (0.5 - y' 0.5) height, depth), primes after the division by w.
    oCVec3 WorldToScreen(const oCVec3& a_v3World) const;
    // Through the inverse matrix with x = 2 sx / width - 1, y = 1 - 2 sy / height.
    oCVec3 ScreenToWorld(float a_fX, float a_fY, float a_fDepth) const;
    // The world points at depths 0 and 1 under a screen point.
    void ScreenToRay(float a_fX, float a_fY, oCVec3& a_rv3Start, oCVec3& a_rv3End) const;
};
