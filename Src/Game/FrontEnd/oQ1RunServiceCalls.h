#pragma once

struct oSQ1FrontEndCalls;

// The run services the world reaches of the front end's saves: the player
// profile's flag and last slot, and the resets of the save slots. They act
// on the current game scene's saves context and do nothing without one.
void oFillQ1RunServiceCalls(oSQ1FrontEndCalls& a_rCalls);
