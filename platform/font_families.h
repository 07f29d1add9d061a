#pragma once
// The font families installed on this machine, for the font choosers.

#include <string>
#include <vector>

// Sorted, as the font database reports them. Needs a running QGuiApplication.
std::vector<std::string> InstalledFontFamilies();
