#pragma once

class oCGameLevel;

// The archer's post in view: the heroes' leader within the staging
// "ArcherStaging" (x 14 to 17.2, z 9.6 to 12.8: the place east of the
// archer, about 2.7 away, where a walk from the heroes' start, left and then
// up, comes to rest, about (15.6, 0, 11.2)) hands the view to its fixed
// camera "ArcherCamera", which stands off to the south-east, above the
// heroes' height, and looks at the archer and the leader. The staging
// watches the hero marker, as the heroes' staging does.
void oSampleAddArcherStaging(oCGameLevel& a_rLevel);
