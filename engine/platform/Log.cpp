#include "engine/platform/Log.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

namespace engine {
namespace {

struct SinkEntry {
  int id;
  Log::Sink sink;
};

struct LogState {
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  bool console = true;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Write(Level level, std::string_view line) {
  LogState& state = State();
  if (state.console) {
    switch (level) {
      case Level::Debug: spdlog::info("{}", line); break;
      case Level::Warning: spdlog::warn("{}", line); break;
      case Level::Error: spdlog::error("{}", line); break;
    }
  }
  // Index loop: a sink may add or remove sinks while it runs.
  for (size_t i = 0; i < state.sinks.size(); ++i) {
    Sink sink = state.sinks[i].sink;
    sink(level, line);
  }
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  const int id = state.nextId++;
  state.sinks.push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetConsole(bool enabled) { State().console = enabled; }

LogCapture::LogCapture() {
  sinkId_ = Log::AddSink([this](Log::Level, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

bool LogCapture::Contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

int LogCapture::CountStartingWith(std::string_view prefix) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [prefix](const std::string& l) {
    return std::string_view(l).starts_with(prefix);
  }));
}

}  // namespace engine
