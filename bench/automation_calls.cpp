// Automation calls over the bus against the bus's own round trip: the program (App/Kestrel) serving automation on
// a private session bus (a dbus-daemon of this run, never the user's), and a Python client on the same bus, which
// opens FILE in the program and prints the one JSON line. Needs a display (Xvfb) for the program. Two benchmarks
// are built from this runner, each with its client:
// - automation_calls (bench/automation_calls.py): file, instances, ping_us (org.freedesktop.DBus.Peer.Ping),
//   find_us (FindInstance plus entName, ids spread evenly over the file) and item_us (Item(n) plus Id, positions
//   spread evenly over Instnaces), each the mean time of one call. The look-ups should cost little beside the round
//   trip: find_us and item_us at most 2.0 x ping_us.
//     automation_calls FILE [--calls N]   (N ids and N positions, 100,000 when not given)
// - long_text (bench/long_text.py): a client's long text sent to the program, refused where its type is too narrow
//   and written and read back where it is not, each against the bus's carrying of the same text (written_over_bus,
//   read_over_bus, refused_over_bus; a refusal costs about what the bus does, a write or a read a small multiple of
//   it); with NAMED_FILE also an element's name in the project tree written and read back (name_written_over_bus,
//   name_read_over_bus).
//     long_text FILE [NAMED_FILE] [--calls N]   (a text of N characters, 100,000 when not given)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "LibUnitTest/PrivateBus.h"

namespace {

// Starts argv with this process's environment and the changes ("NAME=value"), its output here or (quiet) nowhere;
// -1 when it cannot be started.
pid_t Start(const std::vector<std::string>& argv, const std::vector<std::string>& changes, bool quiet) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    bool replaced = false;
    for (const std::string& change : changes)
      replaced = replaced || entry.compare(0, change.find('=') + 1, change, 0, change.find('=') + 1) == 0;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), changes.begin(), changes.end());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (std::string& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

// Its exit status once it ended within the time; -1 when it is still running.
int WaitFor(pid_t pid, std::chrono::seconds allowed) {
  const auto end = std::chrono::steady_clock::now() + allowed;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE... [--calls N]\n", KESTREL_BENCH_TOOL);
    return 2;
  }
  std::vector<std::string> files;
  std::string calls = "100000";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--calls") == 0 && i + 1 < argc)
      calls = argv[++i];
    else
      files.push_back(std::filesystem::absolute(argv[i]).string());
  }
  if (std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "%s: the program needs a display (DISPLAY)\n", KESTREL_BENCH_TOOL);
    return 2;
  }
  LIBUNITTEST::PrivateBus bus;
  if (!bus.Started()) {
    std::fprintf(stderr, "%s: dbus-daemon did not start\n", KESTREL_BENCH_TOOL);
    return 2;
  }
  // The program's settings and state in a folder of this run.
  char pattern[] = "/tmp/kestrel-bench-client-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 2;
  const std::filesystem::path folder = pattern;
  const std::vector<std::string> env{
      "DBUS_SESSION_BUS_ADDRESS=" + bus.Address(),     "XDG_CONFIG_HOME=" + (folder / "config").string(),
      "XDG_STATE_HOME=" + (folder / "state").string(), "XDG_CACHE_HOME=" + (folder / "cache").string(),
      "XDG_DATA_HOME=" + (folder / "data").string(),   "LIBGL_ALWAYS_SOFTWARE=1"};
  const pid_t program = Start({KESTREL_PROGRAM}, env, true);
  if (program < 0) {
    std::fprintf(stderr, "%s: the program %s did not start\n", KESTREL_BENCH_TOOL, KESTREL_PROGRAM);
    return 2;
  }
  // The client prints the JSON line on this process's output and ends the program.
  std::vector<std::string> clientArgs{"/usr/bin/python3", std::string(KESTREL_BENCH_CLIENT)};
  clientArgs.insert(clientArgs.end(), files.begin(), files.end());
  clientArgs.push_back(calls);
  const pid_t client = Start(clientArgs, {env.front()}, false);
  const int clientStatus = client < 0 ? 2 : WaitFor(client, std::chrono::seconds(3600));
  if (WaitFor(program, std::chrono::seconds(120)) < 0) {
    ::kill(program, SIGKILL);
    ::waitpid(program, nullptr, 0);
  }
  if (clientStatus < 0 && client > 0) {
    ::kill(client, SIGKILL);
    ::waitpid(client, nullptr, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (clientStatus != 0) {
    std::fprintf(stderr, "%s: the client ended with %d\n", KESTREL_BENCH_TOOL, clientStatus);
    return 1;
  }
  return 0;
}
