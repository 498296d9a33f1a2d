#pragma once

class oCGameLayerBounceCounter;
class oCGameLayerDialogueWindow;
class oCGameLayerGalleryDialog;
class oCGameLayerMapLink;

// The front end's links that the legacy screens and mechanisms reach through
// the legacy scene's game-layer call table: the map link, the bounce
// counter, the gallery dialog and the dialogue window, one of each in the
// process. Main thread only.
oCGameLayerMapLink& oGetGameLayerMapLink();
oCGameLayerBounceCounter& oGetGameLayerBounceCounter();
oCGameLayerGalleryDialog& oGetGameLayerGalleryDialog();
oCGameLayerDialogueWindow& oGetGameLayerDialogueWindow();

// Fills the call table's front-end entries with these links (when the game
// layer starts the legacy game), and clears them again, with the links'
// state (the map, listeners, flags, records, answers, windows).
void oInstallGameLayerFrontEndLinks();
void oUninstallGameLayerFrontEndLinks();
