/*
 * Starts the program as a child process and gathers what it prints and how it ends, with helpers
 * for the JSON files and folder around a run. RunHewn drains the pipe before it waits for the
 * child, because a child that fills the pipe would block and never exit.
 */
#include "HewnProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

extern char** environ;

namespace scenario {

HewnRun RunHewn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  HewnRun run;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);

  std::vector<std::string> argvStorage{HEWN_BINARY};
  argvStorage.insert(argvStorage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into argvStorage, so it must be complete by now; growing it later could
  // leave them dangling.
  for (auto& a : argvStorage) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> envStorage;
  for (char** e = environ; *e; ++e) envStorage.emplace_back(*e);
  envStorage.insert(envStorage.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  for (auto& e : envStorage) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  int spawned = posix_spawn(&pid, HEWN_BINARY, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's own copy of the write end must go, or the read loop would never see end of file.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    run.output = std::string("cannot start ") + HEWN_BINARY + ": " + std::strerror(spawned);
    return run;
  }
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A normal exit gives its own code and a death by signal 128 plus the signal, so SIGKILL (9)
  // reads as 137.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "hewn-scenario-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  path_ = made ? made : pattern;
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

void WriteJson(const std::filesystem::path& file, const nlohmann::json& value) {
  std::ofstream(file) << value.dump(2);
}

}  // namespace scenario
