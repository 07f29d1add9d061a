// The vekcorpus program itself, started as a shell starts it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Under a file-size limit (ulimit -f) the output stops short: the program
// says so and fails instead of being killed by SIGXFSZ.
TEST(CorpusProgram, OutputPastAFileSizeLimitFailsWithAMessage) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vek_program_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string out = (dir / "out.xml").string(), err = (dir / "err.txt").string();
  const std::string input = VEK_SOURCE_DIR "/structure/testdata/roundtrip/caesar.xml";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(outFd, STDOUT_FILENO);
    ::dup2(errFd, STDERR_FILENO);
    std::signal(SIGXFSZ, SIG_DFL);  // as a shell leaves it
    const rlimit limit{512, 512};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::execl(VEKCORPUS_PROGRAM, "vekcorpus", "rewrite", input.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  const std::string complaint = ReadAll(err);
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(complaint.find("vekcorpus: the output could not be written\n"), std::string::npos)
      << complaint;
}
