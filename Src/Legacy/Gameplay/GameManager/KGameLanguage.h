#pragma once

// The language a game manager plays in, kept by the localisation manager.

// Picks the language a game starts in (the localisation manager's index of
// its wanted identifier, else of identifier 1, else 0), makes it the current
// one and answers it; 0 without a localisation manager.
int KPickStartLanguage();
// The localisation manager's current language (0 without one).
int KCurrentLanguage();
