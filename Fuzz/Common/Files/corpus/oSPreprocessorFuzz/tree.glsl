#version 330
#include "a.h"
#ifdef A
x
#elif B == 1
y
#else
z
#endif
#if A+1 == 2 && K_X >= 2
w
#endif

@@
#define N 4
#include "b.h"

@@
#ifndef K_X
q // c
#endif
#include "c.h"

@@
#undef N
leaf
