#pragma once
// Stored window bounds made to fit the screen the window opens on: a
// placement saved on a larger screen, or at another scale, must not leave
// the tool bars or a pane out of reach.

#include <QRect>

// bounds shrunk to fit available and moved inside it; an empty available
// area leaves bounds as they are.
QRect VekFitIntoScreen(const QRect& bounds, const QRect& available);
