#include <gtest/gtest.h>

#include <memory>

#include "base/stream.h"
#include "base/tests/temp_dir.h"

namespace {

// The same behaviour holds for every in-memory and file stream.
class StreamKinds : public ::testing::TestWithParam<const char*> {
 protected:
  std::unique_ptr<TStream> Make() {
    const std::string kind = GetParam();
    if (kind == "memory") return std::make_unique<TMemoryStream>();
    if (kind == "string") return std::make_unique<TStringStream>();
    return std::make_unique<TFileStream>(FDir.File("s.bin"), fmCreate);
  }
  TempDir FDir;
};

TEST_P(StreamKinds, WriteSeekReadAndSize) {
  auto s = Make();
  s->WriteBuffer("hello world", 11);
  EXPECT_EQ(s->Size(), 11);
  EXPECT_EQ(s->Position(), 11);

  EXPECT_EQ(s->Seek(-5, soFromEnd), 6);
  char buf[16] = {};
  EXPECT_EQ(s->Read(buf, 100), 5);  // a read past the end delivers what is left
  EXPECT_EQ(std::string(buf, 5), "world");
  EXPECT_EQ(s->Read(buf, 1), 0);

  s->SetPosition(0);
  EXPECT_EQ(s->Seek(2, soFromCurrent), 2);
  s->WriteBuffer("LL", 2);  // overwrites in place
  s->SetPosition(0);
  s->ReadBuffer(buf, 11);
  EXPECT_EQ(std::string(buf, 11), "heLLo world");

  s->SetSize(4);
  EXPECT_EQ(s->Size(), 4);
  EXPECT_EQ(s->Position(), 4);  // clamped to the new end
  s->SetSize(6);                // extension reads as zero bytes
  s->SetPosition(4);
  s->ReadBuffer(buf, 2);
  EXPECT_EQ(buf[0], '\0');
  EXPECT_EQ(buf[1], '\0');
}

TEST_P(StreamKinds, ShortTransfersAndBadPositionsRaise) {
  auto s = Make();
  s->WriteBuffer("abc", 3);
  s->SetPosition(1);
  char buf[8];
  EXPECT_THROW(s->ReadBuffer(buf, 3), EReadError);
  EXPECT_THROW(s->Seek(-1, soFromBeginning), EStreamError);
  EXPECT_THROW(s->Seek(-4, soFromEnd), EStreamError);
  EXPECT_THROW(s->SetSize(-1), EStreamError);
}

TEST_P(StreamKinds, WritingPastTheEndFillsTheGap) {
  auto s = Make();
  s->SetPosition(3);
  s->WriteBuffer("x", 1);
  EXPECT_EQ(s->Size(), 4);
  s->SetPosition(0);
  char buf[4];
  s->ReadBuffer(buf, 4);
  EXPECT_EQ(std::string(buf, 4), std::string("\0\0\0x", 4));
}

INSTANTIATE_TEST_SUITE_P(All, StreamKinds, ::testing::Values("memory", "string", "file"));

// A stream that refuses to take any byte, like a full disk.
class TFullStream : public TMemoryStream {
 public:
  int64 Write(const void*, int64) override { return 0; }
};

TEST(Stream, WriteBufferRaisesWhenTheTargetTakesNothing) {
  TFullStream s;
  EXPECT_THROW(s.WriteBuffer("a", 1), EWriteError);
  EXPECT_NO_THROW(s.WriteBuffer("a", 0));
}

TEST(Stream, CopyFromCopiesCountOrWholeSource) {
  TStringStream source(std::string(200000, 'q') + "tail");
  TMemoryStream target;
  EXPECT_EQ(target.CopyFrom(source, 0), 200004);  // 0: everything, from the start
  EXPECT_EQ(std::string(target.Memory(), 200004), source.DataString());

  source.SetPosition(200000);
  TStringStream part;
  EXPECT_EQ(part.CopyFrom(source, 2), 2);
  EXPECT_EQ(part.DataString(), "ta");
  EXPECT_THROW(part.CopyFrom(source, 10), EReadError);  // only 2 bytes left
  EXPECT_THROW(part.CopyFrom(source, -1), EReadError);
}

TEST(StringStream, DataStringAndReadString) {
  TStringStream s("abc");
  EXPECT_EQ(s.Position(), 0);
  EXPECT_EQ(s.ReadString(2), "ab");
  s.WriteString("XYZ");
  EXPECT_EQ(s.DataString(), "abXYZ");
  EXPECT_EQ(s.ReadString(5), "");
}

TEST(ByteViewStream, ReadsAndSeeksBorrowedBytesAndRefusesWrites) {
  const std::string text("one\0two", 7);
  TByteViewStream s(text);
  char buffer[8] = {};
  EXPECT_EQ(s.Size(), 7);
  EXPECT_EQ(s.Read(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), std::string("one\0", 4));
  EXPECT_EQ(s.Seek(-2, soFromEnd), 5);
  EXPECT_EQ(s.Read(buffer, 8), 2);  // only the rest
  EXPECT_EQ(std::string(buffer, 2), "wo");
  EXPECT_EQ(s.Read(buffer, 8), 0);
  EXPECT_THROW(s.Seek(-1, soFromBeginning), EStreamError);
  EXPECT_THROW(s.WriteBuffer("x", 1), EWriteError);
  EXPECT_THROW(s.SetSize(2), EWriteError);
  EXPECT_EQ(text, std::string("one\0two", 7));
}

TEST(MemoryStream, FileAndStreamRoundTrip) {
  TempDir dir;
  TMemoryStream m;
  m.WriteBuffer("one\0two", 7);
  m.SaveToFile(dir.File("m.bin"));
  EXPECT_EQ(dir.Read("m.bin"), std::string("one\0two", 7));

  TMemoryStream loaded;
  loaded.WriteBuffer("old", 3);
  loaded.LoadFromFile(dir.File("m.bin"));
  EXPECT_EQ(loaded.Size(), 7);
  EXPECT_EQ(loaded.Position(), 0);

  TStringStream out;
  loaded.SetPosition(5);
  loaded.SaveToStream(out);  // the whole contents, whatever the position
  EXPECT_EQ(out.DataString(), std::string("one\0two", 7));

  loaded.Clear();
  EXPECT_EQ(loaded.Size(), 0);
  EXPECT_EQ(loaded.Position(), 0);
  EXPECT_THROW(loaded.LoadFromFile(dir.File("missing")), EFOpenError);
}

TEST(FileStream, OpenModes) {
  TempDir dir;
  const std::string name = dir.File("f.txt");
  {
    TFileStream f(name, fmCreate);
    f.WriteBuffer("12345", 5);
    f.Flush();
  }
  {
    TFileStream f(name, fmOpenRead | fmShareDenyWrite);
    EXPECT_EQ(f.Size(), 5);
    EXPECT_THROW(f.WriteBuffer("x", 1), EWriteError);  // not opened for writing
  }
  {
    TFileStream f(name, fmOpenReadWrite);
    f.Seek(0, soFromEnd);
    f.WriteBuffer("6", 1);
  }
  {
    TFileStream f(name, fmOpenWrite);  // opening for writing does not truncate
    f.WriteBuffer("A", 1);
  }
  EXPECT_EQ(dir.Read("f.txt"), "A23456");
  { TFileStream truncating(name, fmCreate); }
  EXPECT_EQ(dir.Read("f.txt"), "");
}

TEST(FileStream, OpenErrorsNameTheFileAndTheReason) {
  TempDir dir;
  dir.Write("plain", "x");
  struct Case {
    std::string name;
    std::uint16_t mode;
    bool create;
  };
  const Case cases[] = {
      {dir.File("missing.txt"), fmOpenRead, false},
      {dir.Path(), fmOpenRead, false},              // a directory is no file
      {dir.File("plain/sub.txt"), fmCreate, true},  // the parent is a regular file
      {dir.File("nodir/new.txt"), fmCreate, true},
      {"", fmOpenRead, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      TFileStream f(c.name, c.mode);
      ADD_FAILURE() << "opened";
    } catch (const EFCreateError& e) {
      EXPECT_TRUE(c.create);
      EXPECT_EQ(e.Message().rfind("Cannot create file \"" + c.name + "\". ", 0), 0u) << e.what();
    } catch (const EFOpenError& e) {
      EXPECT_FALSE(c.create);
      const std::string prefix = "Cannot open file \"" + c.name + "\". ";
      EXPECT_EQ(e.Message().rfind(prefix, 0), 0u) << e.what();
      EXPECT_GT(e.Message().size(), prefix.size());  // the system's reason follows
    }
  }
}

}  // namespace
