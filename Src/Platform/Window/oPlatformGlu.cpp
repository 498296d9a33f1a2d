#include "Platform/Window/oPlatformGlu.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace
{
GLUquadric* oPlatformGluQuadric()
{
    static GLUquadric* s_pQuadric = gluNewQuadric();
    return s_pQuadric;
}
} // namespace

void oPlatformGluSphere(double a_dRadius, int a_iSlices, int a_iStacks, bool a_bWire)
{
    GLUquadric* pQuadric = oPlatformGluQuadric();
    if (pQuadric == nullptr)
        return;
    gluQuadricDrawStyle(pQuadric, a_bWire ? GLU_LINE : GLU_FILL);
    gluSphere(pQuadric, a_dRadius, a_iSlices, a_iStacks);
}
