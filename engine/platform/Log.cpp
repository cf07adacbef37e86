/*
 * Passes lines through one spdlog logger to two sinks: the platform's console and GameSinks, which
 * hands the bare text to the callbacks registered with AddSink. Both live in a single LogState
 * shared by the static Log functions. LogCapture is one more such callback, registered for as long
 * as the object lives.
 */
#include "engine/platform/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/details/null_mutex.h>
#ifdef __ANDROID__
#include <spdlog/sinks/android_sink.h>
#else
#include <spdlog/sinks/stdout_color_sinks.h>
#endif

#include <algorithm>
#include <memory>
#include <utility>

namespace engine {
namespace {

struct SinkEntry {
  int id;
  Log::Sink sink;
};

// Folds spdlog's finer scale into three: trace, debug and info become Debug, err and critical
// become Error. A Debug line travels as info and so comes back as Debug.
Log::Level FromSpdlog(spdlog::level::level_enum level) {
  if (level >= spdlog::level::err) return Log::Level::Error;
  if (level == spdlog::level::warn) return Log::Level::Warning;
  return Log::Level::Debug;
}

spdlog::level::level_enum ToSpdlog(Log::Level level) {
  switch (level) {
    case Log::Level::Debug: return spdlog::level::info;
    case Log::Level::Warning: return spdlog::level::warn;
    case Log::Level::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

// The game's own sinks (a headless trace, a test's capture) behind one spdlog
// sink: they get each line's own text, unformatted, in the order they were added.
class GameSinks final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
 public:
  std::vector<SinkEntry> entries;

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    // A view into spdlog's message, valid only during this call; a sink that keeps the line must
    // copy it, as LogCapture does.
    const std::string_view line(message.payload.data(), message.payload.size());
    const Log::Level level = FromSpdlog(message.level);
    // Index loop over copies: a sink may add or remove sinks while it runs.
    for (size_t i = 0; i < entries.size(); ++i) {
      Log::Sink call = entries[i].sink;
      call(level, line);
    }
  }
  void flush_() override {}
};

struct LogState {
  // The platform's console: the terminal on desktop, logcat on Android
  // (where stdout goes nowhere).
#ifdef __ANDROID__
  std::shared_ptr<spdlog::sinks::sink> console = std::make_shared<spdlog::sinks::android_sink_mt>("ragnap");
#else
  std::shared_ptr<spdlog::sinks::sink> console = std::make_shared<spdlog::sinks::stdout_color_sink_mt>();
#endif
  std::shared_ptr<GameSinks> game = std::make_shared<GameSinks>();
  // Members are initialised in declaration order, so both sinks must stay declared above the
  // logger that takes them.
  spdlog::logger logger{"ragnap", {console, game}};
  int nextId = 1;

  LogState() {
    // spdlog loggers start at info; opening this one fully leaves filtering to the sinks.
    logger.set_level(spdlog::level::trace);
    logger.flush_on(spdlog::level::warn);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

// The line is passed as an argument, not as the format, so braces in it come out as written.
void Log::Write(Level level, std::string_view line) { State().logger.log(ToSpdlog(level), "{}", line); }

int Log::AddSink(Sink sink) {
  LogState& state = State();
  // Ids count up from 1 and are not handed out again after a removal.
  const int id = state.nextId++;
  state.game->entries.push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  std::erase_if(State().game->entries, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetConsole(bool enabled) {
  // Changes only the console sink's own level, so the game's sinks still receive lines while it is
  // muted.
  State().console->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

LogCapture::LogCapture() {
  // The callback holds this object's address, so the destructor must remove it.
  sinkId_ = Log::AddSink([this](Log::Level, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

bool LogCapture::Contains(std::string_view line) const {
  // Matches a whole line exactly, not a part of one.
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

int LogCapture::CountStartingWith(std::string_view prefix) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [prefix](const std::string& l) {
    return std::string_view(l).starts_with(prefix);
  }));
}

}  // namespace engine
