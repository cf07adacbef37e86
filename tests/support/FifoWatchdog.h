#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <vector>

/// Runs `body`, which must not block. A call that blocks on one of `fifos` (an open or a read
/// waiting for the other end) fails the test after 5 s and is then released, by opening each
/// FIFO at both ends for a moment, so the test ends instead of hanging.
inline void RunWithoutBlocking(const std::vector<std::filesystem::path>& fifos, const std::function<void()>& body) {
  using namespace std::chrono_literals;
  auto done = std::async(std::launch::async, body);
  if (done.wait_for(5s) == std::future_status::ready) {
    done.get();
    return;
  }
  ADD_FAILURE() << "blocked on a FIFO for 5 s";
  // Both ends held open for a while wake a blocked open of either kind and let a write land in
  // the pipe's buffer; closed again, they end a blocked read. A write after that must not kill
  // the test run.
  ::signal(SIGPIPE, SIG_IGN);
  while (done.wait_for(0ms) != std::future_status::ready) {
    std::vector<int> held;
    for (const auto& fifo : fifos) {
      const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
      if (fd >= 0) held.push_back(fd);
    }
    done.wait_for(100ms);
    for (int fd : held) ::close(fd);
    done.wait_for(100ms);
  }
  done.get();
}
