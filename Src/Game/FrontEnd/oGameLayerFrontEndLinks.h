#pragma once

class GameLayerBounceCounter;
class GameLayerDialogueWindow;
class GameLayerGalleryDialog;
class GameLayerMapLink;

// The front end's links that the legacy screens and mechanisms reach through
// the legacy scene's game-layer call table: the map link, the bounce
// counter, the gallery dialog and the dialogue window, one of each in the
// process. Main thread only.
GameLayerMapLink& oGetGameLayerMapLink();
GameLayerBounceCounter& oGetGameLayerBounceCounter();
GameLayerGalleryDialog& oGetGameLayerGalleryDialog();
GameLayerDialogueWindow& oGetGameLayerDialogueWindow();

// Fills the call table's front-end entries with these links (when the game
// layer starts the legacy game), and clears them again, with the links'
// state (the map, listeners, flags, records, answers, windows).
void oInstallGameLayerFrontEndLinks();
void oUninstallGameLayerFrontEndLinks();
