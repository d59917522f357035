// SPDX-License-Identifier: MIT
// The scheduler's files, its start and its end.
#include "support/private_cups.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

// Runs a cupsd of its own for a test and collects what its queue prints. The constructor lays out
// a scheduler tree in a temporary directory, spawns cupsd on it, waits for its socket and adds one
// queue with lpadmin, in that order, since each step needs the one before. A job then passes from
// lp through the scheduler to a shell backend, which leaves files in out/ for Job and Title to
// read. The process environment is shared state: CUPS_SERVER is replaced in the constructor and
// put back in the destructor, so instances that overlap must end in reverse order.
extern char** environ;

namespace veltrane::testing {

namespace {

namespace fs = std::filesystem;

// Unavailable checks these same four paths. kLp is only checked, since the jobs come from the
// tests' own lp.
constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kLpadmin = "/usr/sbin/lpadmin";
constexpr const char* kLp = "/usr/bin/lp";
constexpr const char* kCupsExec = "/usr/lib/cups/daemon/cups-exec";

// The scheduler runs its backends as User: it refuses root, so a test run as root has them run
// as lp (which then needs to write the jobs' directory); anyone else runs them as themselves.
std::string UserLines() {
  // The effective ids go in as numbers, so uid 1000 with gid 100 gives "User 1000" and "Group 100"
  // without a name lookup.
  if (::geteuid() == 0) return "User lp\nGroup lp\n";
  return "User " + std::to_string(::geteuid()) + "\nGroup " + std::to_string(::getegid()) + "\n";
}

// The backend "capture": keeps the title (argument 3) and the job (a file named by argument 6,
// or standard input), the job renamed into place once it is whole.
std::string CaptureBackend(const fs::path& out) {
  const std::string dir = "'" + out.string() + "'";
  // Run without arguments, a CUPS backend must list its devices, which is the first branch. For
  // job 1 the title goes to job-1.title before the data goes to job-1.part, so once job-1 exists
  // its title is there too. The && keeps a copy that failed from being renamed.
  return "#!/bin/sh\n"
         "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"test capture\"'; exit 0; fi\n"
         "printf '%s' \"$3\" > " +
         dir +
         "/job-$1.title\n"
         "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > " +
         dir +
         "/job-$1.part &&\n"
         "  mv " +
         dir + "/job-$1.part " + dir + "/job-$1\n";
}

// The filter of the text queue: the type CUPS gave the job, then the job as it came.
constexpr char kTextFilter[] =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$CONTENT_TYPE\"\n"
    "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi\n";

// A printer that takes text/plain only, through the filter above.
constexpr char kTextPpd[] =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
    "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEXTCAP.PPD\"\n"
    "*Manufacturer: \"veltrane tests\"\n*Product: \"(text capture)\"\n"
    "*ModelName: \"text capture\"\n*ShortNickName: \"text capture\"\n"
    "*NickName: \"text capture\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
    "*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
    "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
    "*cupsFilter: \"text/plain 0 textcapture\"\n"
    "*OpenUI *PageSize: PickOne\n*DefaultPageSize: A4\n"
    "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
    "*DefaultImageableArea: A4\n*ImageableArea A4: \"0 0 595 842\"\n"
    "*DefaultPaperDimension: A4\n*PaperDimension A4: \"595 842\"\n";

void Write(const TempDirectory& dir, const std::string& name, const std::string& content,
           fs::perms permissions = fs::perms::owner_read | fs::perms::owner_write |
                                   fs::perms::group_read | fs::perms::others_read) {
  // The mode is set after writing because the umask decides it at creation: 0644 lets the user lp
  // read the file, and scripts are given 0755 so that they can be run.
  dir.Write(name, content);
  fs::permissions(dir / name, permissions);
}

}  // namespace

std::optional<std::string> PrivateCups::Unavailable() {
  for (const char* program : {kCupsd, kLpadmin, kLp, kCupsExec}) {
    // A program that exists but may not be executed by this user counts as missing too.
    if (::access(program, X_OK) != 0) {
      return std::string(program) +
             " is missing: CUPS is not installed here (Debian packages cups-daemon and "
             "cups-client), so no job went to a real queue";
    }
  }
  return std::nullopt;
}

PrivateCups::PrivateCups(const std::string& queue, Queue kind) {
  const fs::path root = dir_.Path();
  // mkdtemp makes the directory 0700, which would keep backends running as lp from reaching
  // anything below it.
  fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  for (const char* sub :
       {"spool", "cache", "state", "serverbin/backend", "serverbin/daemon", "serverbin/filter"})
    fs::create_directories(root / sub);
  for (const char* open : {"out", "tmp"}) {
    fs::create_directories(root / open);
    // When the test runs as root, the backend writes here as lp, so these two are opened to
    // everyone whatever the umask.
    fs::permissions(root / open, fs::perms::all);
  }
  // cupsd starts its filters and backends through cups-exec and looks for it under ServerBin,
  // which is moved into this tree.
  fs::create_symlink(kCupsExec, root / "serverbin/daemon/cups-exec");
  // CUPS picks a backend by the scheme of the device URI, so this file name must match the
  // "capture:/" given to lpadmin.
  Write(dir_, "serverbin/backend/capture", CaptureBackend(root / "out"),
        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
            fs::perms::others_read | fs::perms::others_exec);
  // The name must match the cupsFilter line of kTextPpd. A raw queue runs no filter, so there the
  // file lies idle.
  Write(dir_, "serverbin/filter/textcapture", kTextFilter,
        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
            fs::perms::others_read | fs::perms::others_exec);
  Write(dir_, "textcapture.ppd", kTextPpd);
  // A Unix socket path has room for only about a hundred bytes, so the temporary directory's path
  // must stay short.
  const std::string socket = (root / "cups.sock").string();
  // Listening on a path opens no network port, and the open policy lets lpadmin and lp work
  // without a password.
  Write(dir_, "cupsd.conf",
        "Listen " + socket +
            "\nLogLevel warn\nBrowsing No\nWebInterface No\n"
            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n"
            "</Policy>\n");
  Write(dir_, "cups-files.conf",
        UserLines() + "FileDevice Yes\nServerRoot " + root.string() + "\nRequestRoot " +
            (root / "spool").string() + "\nCacheDir " + (root / "cache").string() + "\nStateDir " +
            (root / "state").string() + "\nServerBin " + (root / "serverbin").string() +
            "\nTempDir " + (root / "tmp").string() + "\nErrorLog " + (root / "error_log").string() +
            "\nAccessLog " + (root / "access_log").string() + "\nPageLog " +
            (root / "page_log").string() + "\n");

  const std::string conf = (root / "cupsd.conf").string();
  const std::string files = (root / "cups-files.conf").string();
  const std::string log = (root / "cupsd.out").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The actions run in the order added, so standard error joins the log only after standard output
  // has been opened on it.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // -f keeps cupsd in the foreground and so our direct child: cupsd_ is then the process that the
  // destructor signals and waits for. The array owns the writable strings argv points into.
  std::string args[] = {"cupsd", "-f", "-c", conf, "-s", files};
  char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(),
                  args[4].data(), args[5].data(), nullptr};
  const int error = posix_spawn(&cupsd_, kCupsd, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cupsd did not start");

  // An unset variable leaves saved_server_ empty, which tells the destructor to unset it again.
  // LPDEST and PRINTER are cleared because either would give lp a default queue.
  if (const char* server = std::getenv("CUPS_SERVER")) saved_server_ = server;
  ::setenv("CUPS_SERVER", socket.c_str(), 1);
  ::unsetenv("LPDEST");
  ::unsetenv("PRINTER");
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!fs::exists(socket) && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // After -p, -E enables the queue and lets it accept jobs; placed before -p it would ask for
  // encryption instead.
  const std::string add_queue =
      std::string(kLpadmin) + " -p '" + queue + "' -E -v capture:/ " +
      (kind == Queue::Raw ? std::string("-m raw")
                          : "-P '" + (root / "textcapture.ppd").string() + "'") +
      " >>'" + log + "' 2>&1";
  // The wait also ends on timeout, so the socket is checked again, and lpadmin is not run without
  // it.
  if (!fs::exists(socket) || std::system(add_queue.c_str()) != 0) {
    throw std::runtime_error("the private CUPS scheduler did not come up:\n" +
                             dir_.Read("cupsd.out") + dir_.Read("error_log"));
  }
}

PrivateCups::~PrivateCups() {
  if (cupsd_ > 0) {
    ::kill(cupsd_, SIGTERM);
    // Waiting here lets cupsd finish before dir_, destroyed after this body, deletes the files it
    // uses.
    int status = 0;
    ::waitpid(cupsd_, &status, 0);
  }
  if (saved_server_) {
    ::setenv("CUPS_SERVER", saved_server_->c_str(), 1);
  } else {
    ::unsetenv("CUPS_SERVER");
  }
}

std::optional<std::string> PrivateCups::Job(int number, std::chrono::seconds patience) const {
  const fs::path job = dir_ / ("out/job-" + std::to_string(number));
  const auto give_up = std::chrono::steady_clock::now() + patience;
  while (!fs::exists(job)) {
    // The deadline is checked only after a failed look, so a patience of zero still finds a job
    // that is already there.
    if (std::chrono::steady_clock::now() >= give_up) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return dir_.Read("out/job-" + std::to_string(number));
}

}  // namespace veltrane::testing
