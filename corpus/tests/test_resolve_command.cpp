#include <gtest/gtest.h>

#include <sstream>

#include "corpus/corpus_commands.h"
#include "corpus/tests/mapping_profile_fixture.h"

TEST(ResolveCommandTest, PrintsThePacketOfTheUrns) {
  TTestProfile profile;
  const TCorpusRun run =
      RunCorpus({"resolve", profile.Dir(), "urn:vek:caesar:bg:1.2", "urn:vek:caesar:bg:1.2"});
  EXPECT_EQ(
      run.Out,
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<displayPacket><mappingList><mapping uid=\"caesar-text\"><labels><label>Caesar, De "
      "bello Gallico</label></labels><displayList><display "
      "uid=\"http://texts.example.org/caesar/bg/1-2.html\"><labels><label>Book 1, chapter "
      "2</label></labels><resourceList><resource href=\"http://images.example.org/bg/1-2.jpg\" "
      "uid=\"page\"><labels><label>Page image</label></labels></resource></resourceList>"
      "</display></displayList></mapping></mappingList></displayPacket>\n");
  // The profile's broken and missing maps are named; the packet still comes.
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("cannot use file://" + profile.Dir() + "/maps/missing.xml"),
            std::string::npos)
      << run.Err;
}

TEST(ResolveCommandTest, TabsListTheLabelsOfTheThreeRows) {
  TTestProfile profile;
  const TCorpusRun run = RunCorpus(
      {"resolve", "--tabs", profile.Dir(), "urn:vek:caesar:bg:1.1", "urn:vek:unknown:1", ""});
  EXPECT_EQ(run.Out,
            "Caesar, De bello Gallico (caesar-text)\n"
            "  Book 1, chapter 1 (http://texts.example.org/caesar/bg/1-1.html)\n"
            "    Page image (http://images.example.org/bg/1-1a.jpg)\n"
            "    Page image (http://images.example.org/bg/1-1b.jpg)\n"
            "Commentary (caesar-commentary)\n"
            "  http://notes.example.org/bg/1-1.html\n"
            "    http://notes.example.org/bg/1-1.html\n");
}

TEST(ResolveCommandTest, NothingResolvingIsAnError) {
  TTestProfile profile;
  for (const bool tabs : {true, false}) {
    TCorpusArgs args{"resolve"};
    if (tabs) args.push_back("--tabs");
    args.insert(args.end(), {profile.Dir(), "urn:vek:unknown:1", "urn:vek:unknown:2"});
    const TCorpusRun run = RunCorpus(args);
    EXPECT_EQ(run.Status, 1) << tabs;
    EXPECT_NE(run.Err.find("nothing resolves for URNs urn:vek:unknown:1 urn:vek:unknown:2\n"),
              std::string::npos)
        << run.Err;
    // The packet format keeps its shape even when empty; the tab list is empty.
    if (tabs)
      EXPECT_EQ(run.Out, "");
    else
      EXPECT_NE(run.Out.find("<mappingList"), std::string::npos) << run.Out;
  }
}

TEST(ResolveCommandTest, UsageErrors) {
  TTestProfile profile;
  for (const TCorpusArgs& args : {TCorpusArgs{"resolve"}, TCorpusArgs{"resolve", profile.Dir()},
                                  TCorpusArgs{"resolve", "--raw", profile.Dir(), "urn:a"},
                                  TCorpusArgs{"resolve", profile.Dir() + "/none", "urn:a"}}) {
    const TCorpusRun run = RunCorpus(args);
    EXPECT_EQ(run.Status, 2) << args.size();
    EXPECT_TRUE(run.Out.empty());
    EXPECT_FALSE(run.Err.empty());
  }
}
