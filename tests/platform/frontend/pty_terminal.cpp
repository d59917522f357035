// SPDX-License-Identifier: MIT
#include "pty_terminal.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>

namespace veltrane::frontend::terminal {

namespace {

void SetSize(int fd, int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(fd, TIOCSWINSZ, &size);
}

}  // namespace

PtyTerminal::PtyTerminal(int columns, int rows) {
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0) {
    throw std::runtime_error("openpty failed");
  }
  SetSize(master_, columns, rows);
  input_ = fdopen(slave, "r");
  output_ = fdopen(dup(slave), "w");
  reader_ = std::thread([this] { ReadOutput(); });
}

PtyTerminal::~PtyTerminal() {
  stop_ = true;
  reader_.join();
  std::fclose(input_);
  std::fclose(output_);
  close(master_);
}

// Every present draws at once; the pace has a test of its own.
TerminalOptions PtyTerminal::Options() const { return {input_, output_, "xterm-256color", 1e9}; }

void PtyTerminal::Type(std::string_view bytes) {
  if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("typing into the pseudo-terminal failed");
  }
}

void PtyTerminal::Resize(int columns, int rows) {
  SetSize(master_, columns, rows);
  // The kernel signals the terminal's foreground process group, which the test is not.
  std::raise(SIGWINCH);
}

std::string PtyTerminal::Output() {
  const std::lock_guard lock(mutex_);
  return written_;
}

void PtyTerminal::ClearOutput() {
  const std::lock_guard lock(mutex_);
  written_.clear();
}

bool PtyTerminal::WaitForOutput(std::string_view text, int milliseconds) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (Output().find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Drains the master side all the time, so the front-end never blocks on a full terminal.
void PtyTerminal::ReadOutput() {
  char buffer[4096];
  while (!stop_) {
    pollfd master{master_, POLLIN, 0};
    if (poll(&master, 1, 10) <= 0) continue;
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) continue;
    const std::lock_guard lock(mutex_);
    written_.append(buffer, static_cast<std::size_t>(count));
  }
}

}  // namespace veltrane::frontend::terminal
