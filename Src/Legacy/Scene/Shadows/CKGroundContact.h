#pragma once

// Where something stands on the ground: the ground point below it, the
// ground's normal there and its height above that point (a shadow's size
// follows the height). A hook that casts a shadow keeps one and answers it
// from IKHook::GetGroundContact; the cinematic blocs that move an actor write
// the actor's ground contact into it. 28 bytes: seven floats.
struct CKGroundContact
{
    float m_afGroundPoint[3] = {};
    float m_afGroundNormal[3] = {0.0f, 1.0f, 0.0f};
    float m_fHeight = 0.0f;
};

static_assert(sizeof(CKGroundContact) == 28);
