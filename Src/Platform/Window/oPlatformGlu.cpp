/*
 * Keeps two GLU quadrics in a global array, where a null slot means "not made": creation fills
 * only null slots, deletion sets them back to null, and drawing does nothing without the first.
 */
#include "Platform/Window/oPlatformGlu.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace oPlatformGluDetail
{
GLUquadric* g_apQuadrics[2] = {nullptr, nullptr};
} // namespace oPlatformGluDetail

bool oPlatformGluCreateQuadrics()
{
    bool bAll = true;
    for (GLUquadric*& rpQuadric : oPlatformGluDetail::g_apQuadrics)
    {
        if (rpQuadric == nullptr)
        {
            rpQuadric = gluNewQuadric();
            if (rpQuadric != nullptr)
                gluQuadricDrawStyle(rpQuadric, GLU_LINE);
        }
        // A failure does not end the loop, so the other quadric is still tried and a later call
        // retries only the missing one.
        bAll = bAll && rpQuadric != nullptr;
    }
    return bAll;
}

void oPlatformGluDeleteQuadrics()
{
    for (GLUquadric*& rpQuadric : oPlatformGluDetail::g_apQuadrics)
    {
        if (rpQuadric != nullptr)
            gluDeleteQuadric(rpQuadric);
        rpQuadric = nullptr;
    }
}

int oPlatformGluQuadricCount()
{
    int iCount = 0;
    for (GLUquadric* pQuadric : oPlatformGluDetail::g_apQuadrics)
        iCount += pQuadric != nullptr ? 1 : 0;
    return iCount;
}

void oPlatformGluSphere(double a_dRadius, int a_iSlices, int a_iStacks, bool a_bWire)
{
    GLUquadric* pQuadric = oPlatformGluDetail::g_apQuadrics[0];
    if (pQuadric == nullptr)
        return;
    // Set on every call, because the quadric keeps the style of the previous sphere.
    gluQuadricDrawStyle(pQuadric, a_bWire ? GLU_LINE : GLU_FILL);
    gluSphere(pQuadric, a_dRadius, a_iSlices, a_iStacks);
}
