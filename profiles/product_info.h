#pragma once
// The product's names and texts, shown by the About box and the profile manager.

inline constexpr const char* ProductName = "VEK";
inline constexpr const char* ProductFullName = "Versatile Edition Kit";
inline constexpr const char* ProductVersion = "1.0";
