#pragma once

class oCGameLevel;

// The guarded post's fight in view: the heroes' leader at rest beside the
// post's west guard place (about (13.8, 0, -11.2), where a walk from the
// heroes' start, back and then left, stops) is watched by the staging
// "PostStaging" about that place, whose fixed camera "PostCamera" stands
// off the post to the north-west, above the heroes' height, and looks down
// at the leader and the enemies guarding beside it. The staging watches the
// hero marker, as the heroes' staging does, ahead of the other stagings.
void oSampleAddPostStaging(oCGameLevel& a_rLevel);
