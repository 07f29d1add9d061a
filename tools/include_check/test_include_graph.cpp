#include <gtest/gtest.h>

#include <sstream>

#include "tools/include_check/include_graph.h"

namespace {

const std::filesystem::path kRoot = VEK_SOURCE_DIR;

TEST(IncludeGraph, NoFileOfTheProjectIncludesAHigherLayer) {
  const std::vector<std::string> problems = checkIncludeGraph(kRoot);
  std::string all;
  for (const std::string& p : problems) all += p + "\n";
  EXPECT_TRUE(problems.empty()) << all;
}

TEST(IncludeGraph, JudgesIncludesByTheTableOfLayers) {
  struct Case {
    const char* File;
    const char* Include;
    bool Allowed;
  };
  const Case cases[] = {
      {"xml/dom/node.cpp", "xml/core/xml_names.h", true},
      {"xml/dom/document.cpp", "xml/dom/node.h", true},
      {"xml/dom/document.cpp", "xml/io/parser/xml_to_dom_parser.h", false},
      {"xml/schema/as_model.cpp", "xml/io/sources/input_source.h", false},
      {"xml/core/uri.cpp", "xml/dom/node.h", false},
      {"unicode/codecs.cpp", "xml/core/internal/xml_chars.h", false},
      {"base/stream.cpp", "unicode/codecs.h", false},
      {"platform/message_service.cpp", "app/start_up.h", false},
      {"structure/x.cpp", "mapping/mapping_repository.h", true},
      {"structure/model/x.h", "display/packet/display_priority_list.h", true},
      {"mapping/x.cpp", "display/packet/display_packet.h", true},
      {"display/packet/x.h", "structure/model/structure_model.h", false},
      {"display/packet/x.cpp", "mapping/mapping_repository.h", false},
      {"app/main.cpp", "display/resource_display.h", true},
      {"xml/cli/vekxml_commands.cpp", "xml/io/dtd/standard_read.h", true},
      {"xml/dom/tests/test_node.cpp", "tests/support/allocation_counter.h", true},
      {"platform/tests/test_fonts.cpp", "tests/support/test_app.h", true},
      {"platform/tests/test_fonts.cpp", "tests/support/test_support.h", false},
      {"xml/dom/node.cpp", "xml/dom/no_such_header.h", false},
      {"xml/io/parser/xml_reader.cpp", "xml/io/parser/internal/xml_reader.h", true},
      {"xml/dom/tests/test_node.cpp", "xml/core/internal/error_codes.h", true},
      {"structure/model/x.cpp", "xml/core/internal/error_codes.h", false},
      {"bench/bench_parse.cpp", "xml/io/parser/internal/xml_reader.h", false},
      {"structure/model/x.cpp", "xml/core/dom_exception.h", true},
  };
  for (const Case& c : cases) {
    // Existence is judged against the real tree; pretend-files only include.
    const bool allowed = checkInclude(kRoot, c.File, c.Include).empty();
    EXPECT_EQ(allowed, c.Allowed) << c.File << " -> " << c.Include;
  }
}

TEST(IncludeGraph, NoQtBelowThePlatformLayer) {
  EXPECT_FALSE(checkSystemInclude("xml/dom/node.cpp", "QString").empty());
  EXPECT_FALSE(checkSystemInclude("base/stream.h", "QtCore/QFile").empty());
  EXPECT_FALSE(checkSystemInclude("xml/schema/tests/test_validation.cpp", "QObject").empty());
  EXPECT_TRUE(checkSystemInclude("xml/dom/node.cpp", "string").empty());
  EXPECT_TRUE(checkSystemInclude("platform/message_service.cpp", "QMessageBox").empty());
  EXPECT_TRUE(checkSystemInclude("app/main.cpp", "QApplication").empty());
}

TEST(IncludeGraph, ReadsOnlyQuotedIncludeLines) {
  std::istringstream text(
      "#include \"xml/dom/node.h\"\n"
      "  #  include \"base/stream.h\"  // spaced\n"
      "#include <vector>\n"
      "// #include \"app/x.h\" is not read: a comment\n"
      "#define X \"xml/io/y.h\"\n");
  const std::vector<std::string> got = quotedIncludes(text);
  EXPECT_EQ(got, (std::vector<std::string>{"xml/dom/node.h", "base/stream.h"}));
  text.clear();
  text.seekg(0);
  EXPECT_EQ(quotedIncludes(text, true), (std::vector<std::string>{"vector"}));
}

}  // namespace
