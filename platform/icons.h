#pragma once
// The workbench's own button pictures, small SVG icons compiled into the
// program (platform/icons/*.svg, resource paths ":/icons/NAME.svg").

#include <QIcon>

// Makes the pictures' resources available; any call of VekIcon does it too.
void VekInitIcons();
// The picture named name ("open", "save-as", ...); a null icon when unknown.
QIcon VekIcon(const char* name);
