#pragma once
// The namespace names the workbench's vocabularies use.

#include <string_view>

// The workbench's own vocabulary (structure documents, catalogs, mapping and
// info files), written with the prefix "vek".
inline constexpr std::u16string_view VEK_NAMESPACE = u"http://www.vek-workbench.org/vek/test-001";
inline constexpr std::u16string_view VEK_PREFIX = u"vek";
inline constexpr std::u16string_view XLINK_NAMESPACE = u"http://www.w3.org/1999/xlink";
inline constexpr std::u16string_view XLINK_PREFIX = u"xlink";
inline constexpr std::u16string_view XML_NAMESPACE = u"http://www.w3.org/XML/1998/namespace";
inline constexpr std::u16string_view XMLNS_NAMESPACE = u"http://www.w3.org/2000/xmlns/";
