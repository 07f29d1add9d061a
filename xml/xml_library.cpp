// Anchor of the XML library target; the library's areas add their own sources.
namespace vek::xml_library {
int anchor = 0;
}
