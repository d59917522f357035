// SPDX-License-Identifier: MIT
// Fixed tables of paths and descriptors, read by the signal handler with nothing but
// async-signal-safe calls.
#include "platform/files/signal_cleanup.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>

#include "platform/runtime/ending_signals.h"

namespace veltrane::files {

namespace {

constexpr std::size_t kSlots = 16;
constexpr std::size_t kPathBytes = 4096;

struct Slot {
  std::atomic<bool> taken{false};  // claimed by a writer
  std::atomic<bool> armed{false};  // `path` is complete and to be removed on a signal
  char path[kPathBytes] = {};
};

std::array<Slot, kSlots> g_slots;

// A row to write before the sync, in two buffers: the one the handler may read is never the one
// being filled.
struct ClosingRow {
  char bytes[kClosingRowBytes] = {};
  std::size_t size = 0;
  std::int64_t offset = 0;
};

struct SyncSlot {
  std::atomic<int> fd{-1};  // a descriptor to sync on a signal, or -1
  std::array<ClosingRow, 2> rows;
  std::atomic<int> row{-1};  // the row to write, or -1
};

// Room after a head for the longest name and the line end.
constexpr std::size_t kNameRoom = 16;

const char* SignalName(int signal_number) {
  switch (signal_number) {
    case SIGHUP:
      return "SIGHUP";
    case SIGINT:
      return "SIGINT";
    case SIGQUIT:
      return "SIGQUIT";
    case SIGTERM:
      return "SIGTERM";
    case SIGPIPE:
      return "SIGPIPE";
    case SIGALRM:
      return "SIGALRM";
    case SIGUSR1:
      return "SIGUSR1";
    case SIGUSR2:
      return "SIGUSR2";
    case SIGXCPU:
      return "SIGXCPU";
    case SIGXFSZ:
      return "SIGXFSZ";
    case SIGVTALRM:
      return "SIGVTALRM";
    case SIGPROF:
      return "SIGPROF";
    case SIGABRT:
      return "SIGABRT";
    default:
      return "signal";
  }
}

// pwrite until all is written or it fails: a handler has nothing to report a failure to.
void WriteAll(int fd, const char* bytes, std::size_t size, std::int64_t offset) {
  while (size > 0) {
    const ssize_t wrote = ::pwrite(fd, bytes, size, static_cast<off_t>(offset));
    if (wrote <= 0) return;
    bytes += wrote;
    size -= static_cast<std::size_t>(wrote);
    offset += wrote;
  }
}

std::array<SyncSlot, kSlots> g_sync_slots;

using runtime::kEndingSignals;
std::array<struct sigaction, std::size(kEndingSignals)> g_previous;

void RemoveArmed() {
  for (Slot& slot : g_slots) {
    if (slot.armed.load(std::memory_order_acquire)) ::unlink(slot.path);
  }
}

void SyncArmed(int signal_number) {
  for (SyncSlot& slot : g_sync_slots) {
    const int fd = slot.fd.load(std::memory_order_acquire);
    if (fd < 0) continue;
    const int row = slot.row.load(std::memory_order_acquire);
    if (row >= 0) {
      ClosingRow& closing = slot.rows[static_cast<std::size_t>(row)];
      char* end = closing.bytes + closing.size;
      for (const char* name = SignalName(signal_number); *name != '\0'; ++name) *end++ = *name;
      *end++ = '\r';
      *end++ = '\n';
      WriteAll(fd, closing.bytes, static_cast<std::size_t>(end - closing.bytes), closing.offset);
    }
    ::fdatasync(fd);
  }
}

void OnSignal(int signal_number, siginfo_t* info, void* context) {
  SyncArmed(signal_number);
  RemoveArmed();
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (kEndingSignals[i] != signal_number) continue;
    const struct sigaction& previous = g_previous[i];
    // Called from here, a handler that resets itself (as the terminal's does) cannot: do it for
    // it, or the signal it raises again would come back to this handler for ever.
    if ((static_cast<unsigned>(previous.sa_flags) & SA_RESETHAND) != 0)
      std::signal(signal_number, SIG_DFL);
    if ((previous.sa_flags & SA_SIGINFO) != 0) {
      previous.sa_sigaction(signal_number, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
      previous.sa_handler(signal_number);
    } else {
      // Blocked while this handler runs, the raised copy ends the process when it returns.
      std::signal(signal_number, SIG_DFL);
      std::raise(signal_number);
    }
  }
}

// Puts this handler in front of whatever handles each signal now; a handler installed since the
// last registration (the terminal's, say) is taken in as the one to run after the clean-up.
void InstallHandlers() {
  static std::mutex installing;
  const std::lock_guard<std::mutex> lock(installing);
  struct sigaction action {};
  action.sa_sigaction = OnSignal;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    struct sigaction current {};
    sigaction(kEndingSignals[i], nullptr, &current);
    const bool ours = (current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == OnSignal;
    if (ours || current.sa_handler == SIG_IGN) continue;
    g_previous[i] = current;
    sigaction(kEndingSignals[i], &action, nullptr);
  }
}

}  // namespace

RemovedOnSignal::RemovedOnSignal(const std::filesystem::path& path) : slot_(-1) {
  InstallHandlers();
  const std::string& text = path.native();
  if (text.size() >= kPathBytes) return;
  for (std::size_t i = 0; i < kSlots; ++i) {
    if (g_slots[i].taken.exchange(true)) continue;
    std::memcpy(g_slots[i].path, text.c_str(), text.size() + 1);
    g_slots[i].armed.store(true, std::memory_order_release);
    slot_ = static_cast<int>(i);
    return;
  }
}

RemovedOnSignal::~RemovedOnSignal() {
  if (slot_ < 0) return;
  Slot& slot = g_slots[static_cast<std::size_t>(slot_)];
  slot.armed.store(false, std::memory_order_release);
  slot.taken.store(false, std::memory_order_release);
}

SyncedOnSignal::SyncedOnSignal(int fd) : slot_(-1) {
  InstallHandlers();
  for (std::size_t i = 0; i < kSlots; ++i) {
    int free = -1;
    if (!g_sync_slots[i].fd.compare_exchange_strong(free, fd, std::memory_order_acq_rel)) continue;
    slot_ = static_cast<int>(i);
    return;
  }
}

SyncedOnSignal::~SyncedOnSignal() {
  if (slot_ < 0) return;
  SyncSlot& slot = g_sync_slots[static_cast<std::size_t>(slot_)];
  slot.row.store(-1, std::memory_order_release);
  slot.fd.store(-1, std::memory_order_release);
}

void SyncedOnSignal::SetClosingRow(std::string_view head, std::int64_t offset) {
  if (slot_ < 0) return;
  SyncSlot& slot = g_sync_slots[static_cast<std::size_t>(slot_)];
  if (head.size() + kNameRoom > kClosingRowBytes) {
    slot.row.store(-1, std::memory_order_release);
    return;
  }
  const int filling = slot.row.load(std::memory_order_acquire) == 0 ? 1 : 0;
  ClosingRow& row = slot.rows[static_cast<std::size_t>(filling)];
  std::memcpy(row.bytes, head.data(), head.size());
  row.size = head.size();
  row.offset = offset;
  slot.row.store(filling, std::memory_order_release);
}

}  // namespace veltrane::files
