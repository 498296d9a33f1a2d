#pragma once

class oCGameLevel;

// The guarded post's west side in view: the heroes' leader within the
// staging "PostStaging" (x 12.6 to 16.2, z -16 to -10: the place beside the
// post's west guard place where a walk from the heroes' start, back and then
// left, comes to rest, about (13.8, 0, -11.2), and the checkpoint stone's
// restart place of the leader, (15, 0, -15.5)) hands the view to its fixed
// camera "PostCamera", which stands off the post to the south-east, above
// the heroes' height, and looks at the west guard place and the leader
// there. The staging watches the hero marker, as the heroes' staging does.
void oSampleAddPostStaging(oCGameLevel& a_rLevel);
