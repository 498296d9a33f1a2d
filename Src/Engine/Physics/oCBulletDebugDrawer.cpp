/*
 * Receives Bullet's debug-draw callbacks and passes them to the engine's drawer, converting
 * vectors, transforms and colours on the way. Begin supplies the drawer and parameters for one
 * drawing and End takes the drawer away; without a drawer the drawing callbacks do nothing. Each
 * primitive's colour is stored in the shared parameters just before the call that uses it, while
 * the line width stays as Begin gave it. The mode Bullet reads is recomputed whenever the
 * parameters or options are replaced.
 */
#include "Engine/Physics/oCBulletDebugDrawer.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Engine/Physics/oIPhysicObject.h"

#include <cmath>

namespace
{
oCVec3 DebugDrawerVec3(const btVector3& a_v3)
{
    return oCVec3(a_v3.x(), a_v3.y(), a_v3.z());
}

oCMatrix4 DebugDrawerMatrix(const btTransform& a_rTransform)
{
    oCMatrix4 m4Frame;
    oFromBulletTransform(a_rTransform, m4Frame);
    return m4Frame;
}

bool DebugDrawerIsNumber(const btVector3& a_v3)
{
    // Only NaN is rejected; an infinite coordinate passes.
    return !std::isnan(a_v3.x()) && !std::isnan(a_v3.y()) && !std::isnan(a_v3.z());
}
} // namespace

oCBulletDebugDrawer::oCBulletDebugDrawer()
{
    m_oParams.m_u8Flags = oSPhysicDrawParams::FlagOutline;
    m_oParams.m_fLineWidth = 1.0f;
    m_oParams.m_cColour = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    // Run after the parameters are filled, since the mode depends on their flag byte.
    ComputeMode();
}

void oCBulletDebugDrawer::UseColour(const btVector3& a_v3Colour)
{
    // Replaces the colour given to Begin, so that one lasts only until the first primitive is
    // drawn. Alpha is fixed at 1 because Bullet's colour carries just three components.
    m_oParams.m_cColour = oCColor(a_v3Colour.x(), a_v3Colour.y(), a_v3Colour.z(), 1.0f);
}

void oCBulletDebugDrawer::drawLine(const btVector3& a_v3From, const btVector3& a_v3To, const btVector3& a_v3Colour)
{
    // Bullet hands on NaN coordinates of degenerate objects; they draw nothing.
    if (!m_pDrawer || !DebugDrawerIsNumber(a_v3From) || !DebugDrawerIsNumber(a_v3To))
        return;
    UseColour(a_v3Colour);
    m_pDrawer->DrawLine(DebugDrawerVec3(a_v3From), DebugDrawerVec3(a_v3To), m_oParams.m_cColour, m_oParams.m_fLineWidth);
}

void oCBulletDebugDrawer::drawLine(const btVector3& a_v3From, const btVector3& a_v3To,
                                   const btVector3& a_v3FromColour, const btVector3&)
{
    // The line is drawn in one colour, that of its start; the end colour is ignored.
    drawLine(a_v3From, a_v3To, a_v3FromColour);
}

void oCBulletDebugDrawer::drawSphere(const btVector3& a_v3Centre, btScalar a_fRadius, const btVector3& a_v3Colour)
{
    if (!m_pDrawer)
        return;
    UseColour(a_v3Colour);
    m_pDrawer->DrawSphere(DebugDrawerVec3(a_v3Centre), a_fRadius, m_oParams.m_cColour);
}

void oCBulletDebugDrawer::drawSphere(btScalar a_fRadius, const btTransform& a_rTransform, const btVector3& a_v3Colour)
{
    if (!m_pDrawer)
        return;
    UseColour(a_v3Colour);
    m_pDrawer->DrawPlacedSphere(DebugDrawerMatrix(a_rTransform), a_fRadius, m_oParams.m_cColour);
}

void oCBulletDebugDrawer::drawCapsule(btScalar a_fRadius, btScalar a_fHalfHeight, int, const btTransform& a_rTransform,
                                      const btVector3& a_v3Colour)
{
    if (!m_pDrawer)
        return;
    UseColour(a_v3Colour);
    // The engine call is given the doubled half height: 0.5 from Bullet becomes 1.0. The cylinder
    // below passes its half height unchanged, so the two must not be made alike.
    m_pDrawer->DrawPlacedCapsule(DebugDrawerMatrix(a_rTransform), a_fRadius, 2.0f * a_fHalfHeight, m_oParams.m_cColour);
}

void oCBulletDebugDrawer::drawCylinder(btScalar a_fRadius, btScalar a_fHalfHeight, int,
                                       const btTransform& a_rTransform, const btVector3& a_v3Colour)
{
    if (!m_pDrawer)
        return;
    UseColour(a_v3Colour);
    m_pDrawer->DrawPlacedCylinder(DebugDrawerMatrix(a_rTransform), a_fRadius, a_fHalfHeight, m_oParams.m_cColour);
}

void oCBulletDebugDrawer::drawTriangle(const btVector3& a_v3A, const btVector3& a_v3B, const btVector3& a_v3C,
                                       const btVector3& a_v3Colour, btScalar)
{
    if (!m_pDrawer)
        return;
    UseColour(a_v3Colour);
    // The engine's debug drawer has no filled triangle: its outline stands for it.
    const oCVec3 av3Points[4] = {DebugDrawerVec3(a_v3A), DebugDrawerVec3(a_v3B), DebugDrawerVec3(a_v3C), DebugDrawerVec3(a_v3A)};
    // Four points give the three edges A-B, B-C and C-A; the repeated first point closes the
    // outline.
    m_pDrawer->DrawLineStrip(av3Points, 4, m_oParams.m_cColour, m_oParams.m_fLineWidth);
}

void oCBulletDebugDrawer::drawContactPoint(const btVector3& a_v3Point, const btVector3& a_v3Normal, btScalar, int,
                                           const btVector3& a_v3Colour)
{
    drawLine(a_v3Point, a_v3Normal, a_v3Colour);
}

void oCBulletDebugDrawer::drawAabb(const btVector3& a_v3Min, const btVector3& a_v3Max, const btVector3& a_v3Colour)
{
    // Bounds are drawn as an axis-aligned box, so the drawer check and colour handling are left to
    // drawBox.
    drawBox(a_v3Min, a_v3Max, a_v3Colour);
}

void oCBulletDebugDrawer::drawBox(const btVector3& a_v3Min, const btVector3& a_v3Max, const btVector3& a_v3Colour)
{
    if (!m_pDrawer)
        return;
    UseColour(a_v3Colour);
    m_pDrawer->DrawAlignedBox(oCBox3(DebugDrawerVec3(a_v3Min), DebugDrawerVec3(a_v3Max)), m_oParams.m_cColour, m_oParams.m_fLineWidth);
}

void oCBulletDebugDrawer::drawBox(const btVector3& a_v3Min, const btVector3& a_v3Max, const btTransform& a_rTransform,
                                  const btVector3& a_v3Colour)
{
    if (!m_pDrawer)
        return;
    UseColour(a_v3Colour);
    m_pDrawer->DrawPlacedBox(DebugDrawerVec3(a_v3Min), DebugDrawerVec3(a_v3Max), DebugDrawerMatrix(a_rTransform), m_oParams.m_cColour);
}

// Pure virtual in btIDebugDraw, so a body is needed for the class to be instantiated; the text is
// dropped.
void oCBulletDebugDrawer::reportErrorWarning(const char*) {}

void oCBulletDebugDrawer::draw3dText(const btVector3&, const char*) {}

void oCBulletDebugDrawer::setDebugMode(int) {}

void oCBulletDebugDrawer::Begin(oIDebugDrawer* a_pDrawer, const oSPhysicDrawParams& a_rParams)
{
    m_pDrawer = a_pDrawer;
    // The parameters are copied, so later colour changes do not reach the caller's object. The
    // copy must precede ComputeMode, which reads its flag byte.
    m_oParams = a_rParams;
    ComputeMode();
}

void oCBulletDebugDrawer::SetOptions(bool a_bA, bool a_bB, bool a_bC)
{
    m_bOptionA = a_bA;
    m_bOptionB = a_bB;
    m_bOptionC = a_bC;
    ComputeMode();
}

void oCBulletDebugDrawer::ComputeMode()
{
    // Options A and B count inverted: their bits are set while they are off. With a non-zero flag
    // byte and all three options off the mode is 0x0001 | 0x4000 | 0x8000 = 0xC001; with all three
    // on it is 0x0001 | 0x0002 = 3.
    int iMode = 0;
    if (m_oParams.m_u8Flags != 0)
        iMode |= 0x0001;
    if (m_bOptionC)
        iMode |= 0x0002;
    if (!m_bOptionA)
        iMode |= 0x4000;
    if (!m_bOptionB)
        iMode |= 0x8000;
    m_iDebugMode = iMode;
}

void oCBulletDebugDrawer::SetIndexEnabled(std::uint32_t a_uIndex, bool a_bEnabled)
{
    // The bound is the array's size, so 35 is the last index stored and larger ones are ignored.
    // The array holds the disabled state, so its zero initialisation leaves every index enabled.
    if (a_uIndex < 36)
        m_abIndexDisabled[a_uIndex] = !a_bEnabled;
}

bool oCBulletDebugDrawer::IsIndexEnabled(std::uint32_t a_uIndex) const
{
    // An index out of range reads as disabled; the bound is tested first so the array is not read
    // past its end.
    return a_uIndex < 36 && !m_abIndexDisabled[a_uIndex];
}
