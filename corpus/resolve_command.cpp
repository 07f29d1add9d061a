#include <filesystem>
#include <ostream>

#include "corpus/corpus_commands.h"
#include "display/packet/display_packet.h"
#include "mapping/mapping_repository.h"
#include "unicode/codecs.h"
#include "xml/core/uri.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"

// "vekcorpus resolve [--tabs] PROFILE_DIR URN...": the URNs evaluated
// through the profile's three catalogs exactly as a focus change does; the
// display packet as XML, or with --tabs the labels of the three rows of
// tabs as an indented list. Files that cannot be used are named on err,
// and so is a packet with nothing in it.

namespace {

constexpr const char* kUsage = "usage: vekcorpus resolve [--tabs] PROFILE_DIR URN...\n";

// The caption of a tab: the first label, else the identifier.
std::string Caption(const TdomElement* element, std::u16string_view idAttribute) {
  std::u16string label = VekFirstLabel(element->firstElementChildNamed(u"labels"));
  const std::u16string id = element->getAttribute(idAttribute);
  if (label.empty()) return WideToUTF8(id);
  return WideToUTF8(label) + " (" + WideToUTF8(id) + ")";
}

void PrintTabs(const TVekDisplayPacket& packet, std::ostream& out) {
  for (TdomElement* mapping = packet.MappingList()->firstElementChildNamed(u"mapping"); mapping;
       mapping = mapping->nextElementSiblingNamed(u"mapping")) {
    out << Caption(mapping, u"uid") << "\n";
    TdomElement* displays = mapping->firstElementChildNamed(u"displayList");
    for (TdomElement* display = displays ? displays->firstElementChildNamed(u"display") : nullptr;
         display; display = display->nextElementSiblingNamed(u"display")) {
      out << "  " << Caption(display, u"uid") << "\n";
      TdomElement* resources = display->firstElementChildNamed(u"resourceList");
      for (TdomElement* resource = resources ? resources->firstElementChildNamed(u"resource")
                                             : nullptr;
           resource; resource = resource->nextElementSiblingNamed(u"resource"))
        out << "    " << Caption(resource, u"href") << "\n";
    }
  }
}

}  // namespace

int ResolveCommand(const TCorpusArgs& args, std::ostream& out, std::ostream& err) {
  bool tabs = false;
  std::size_t next = 0;
  for (; next < args.size() && args[next].starts_with("--"); ++next) {
    if (args[next] != "--tabs") {
      err << "vekcorpus resolve: unknown option " << args[next] << "\n" << kUsage;
      return 2;
    }
    tabs = true;
  }
  if (args.size() < next + 2) {
    err << kUsage;
    return 2;
  }
  std::error_code ec;
  const std::string profile = args[next];
  if (!std::filesystem::is_directory(profile, ec)) {
    err << "vekcorpus resolve: " << profile << " is not a directory\n";
    return 2;
  }
  int status = 0;
  TVekMappingRepository repository;
  const TVekProfileCatalogFiles files =
      VekProfileCatalogFiles(std::filesystem::absolute(profile).lexically_normal().string());
  for (const std::string& file : VekLoadProfileCatalogs(repository, files)) {
    err << "vekcorpus resolve: cannot use catalog " << file << "\n";
    status = 1;
  }
  repository.OnEndEvaluate = [&](TVekMappingRepository&, const std::u16string& url, bool success) {
    if (success) return;
    err << "vekcorpus resolve: cannot use " << WideToUTF8(url) << "\n";
    status = 1;
  };
  std::vector<std::u16string> urns;
  for (std::size_t i = next + 1; i < args.size(); ++i) urns.push_back(UTF8ToWide(args[i]));
  const std::unique_ptr<TVekDisplayPacket> packet = repository.Evaluate(urns);
  // An empty packet is what a typo in a URN or a catalog gap looks like;
  // say so rather than leave the user with silence and success.
  if (!packet->MappingList()->firstElementChildNamed(u"mapping")) {
    err << "vekcorpus resolve: nothing resolves for URN" << (urns.size() > 1 ? "s" : "");
    for (std::size_t i = next + 1; i < args.size(); ++i) err << " " << args[i];
    err << "\n";
    status = 1;
  }
  if (tabs)
    PrintTabs(*packet, out);
  else {
    const std::string text = packet->SaveToUtf8String();
    out << text << (text.ends_with('\n') ? "" : "\n");
  }
  return status;
}
