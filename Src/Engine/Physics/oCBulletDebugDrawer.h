#pragma once

#include "Engine/Physics/oCPhysicFilter.h"

#include <LinearMath/btIDebugDraw.h>

#include <cstdint>

class oIDebugDrawer;

// Turns Bullet's debug drawing into calls of the engine's debug drawer. Held
// by the physics world; it has a drawer only while the world draws itself.
// The debug mode is computed from the draw parameters and the three options:
// 1 while the parameters' flag byte is set, 2 when option C is on, 0x4000
// while option A is off, 0x8000 while option B is off.
class oCBulletDebugDrawer : public btIDebugDraw
{
public:
    oCBulletDebugDrawer();

    void drawLine(const btVector3& a_v3From, const btVector3& a_v3To, const btVector3& a_v3Colour) override;
    void drawLine(const btVector3& a_v3From, const btVector3& a_v3To, const btVector3& a_v3FromColour,
                  const btVector3& a_v3ToColour) override;
    void drawSphere(const btVector3& a_v3Centre, btScalar a_fRadius, const btVector3& a_v3Colour) override;
    void drawSphere(btScalar a_fRadius, const btTransform& a_rTransform, const btVector3& a_v3Colour) override;
    void drawCapsule(btScalar a_fRadius, btScalar a_fHalfHeight, int a_iUpAxis, const btTransform& a_rTransform,
                     const btVector3& a_v3Colour) override;
    void drawCylinder(btScalar a_fRadius, btScalar a_fHalfHeight, int a_iUpAxis, const btTransform& a_rTransform,
                      const btVector3& a_v3Colour) override;
    void drawTriangle(const btVector3& a_v3A, const btVector3& a_v3B, const btVector3& a_v3C,
                      const btVector3& a_v3Colour, btScalar a_fAlpha) override;
    void drawContactPoint(const btVector3& a_v3Point, const btVector3& a_v3Normal, btScalar a_fDistance,
                          int a_iLifeTime, const btVector3& a_v3Colour) override;
    void drawAabb(const btVector3& a_v3Min, const btVector3& a_v3Max, const btVector3& a_v3Colour) override;
    void drawBox(const btVector3& a_v3Min, const btVector3& a_v3Max, const btVector3& a_v3Colour) override;
    void drawBox(const btVector3& a_v3Min, const btVector3& a_v3Max, const btTransform& a_rTransform,
                 const btVector3& a_v3Colour) override;
    void reportErrorWarning(const char* a_pText) override;
    void draw3dText(const btVector3& a_v3Location, const char* a_pText) override;
    // The mode is computed, never set from outside.
    void setDebugMode(int a_iMode) override;
    int getDebugMode() const override { return m_iDebugMode; }

    // The drawer and parameters of one world drawing; null afterwards.
    void Begin(oIDebugDrawer* a_pDrawer, const oSPhysicDrawParams& a_rParams);
    void End() { m_pDrawer = nullptr; }
    void SetOptions(bool a_bA, bool a_bB, bool a_bC);
    void ComputeMode();

    void SetIndexEnabled(std::uint32_t a_uIndex, bool a_bEnabled);
    bool IsIndexEnabled(std::uint32_t a_uIndex) const;

    oIDebugDrawer* GetDrawer() const { return m_pDrawer; }
    const oSPhysicDrawParams& GetParams() const { return m_oParams; }

private:
    void UseColour(const btVector3& a_v3Colour);

    oIDebugDrawer* m_pDrawer = nullptr;
    oSPhysicDrawParams m_oParams;
    int m_iDebugMode = 0;
    bool m_bOptionA = false;
    bool m_bOptionB = false;
    bool m_bOptionC = false;
    bool m_abIndexDisabled[36] = {};
};
