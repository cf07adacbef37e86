/*
 * Builds each analytics event and delivers it to one shared client. The level methods and Event
 * differ only in the type they pass to Send, which writes the file line first and then calls the
 * sinks.
 */
#include "game/services/Kestrum.h"

#include <utility>

#include "game/services/JsonLinesFile.h"

namespace game {

namespace {

struct Client {
  JsonLinesFile file;
  SinkList<AnalyticsEvent> sinks;
};

// Built on first use, so events can be sent before any file or sink is set.
Client& TheClient() {
  static Client client;
  return client;
}

void Send(std::string type, int level, const Kestrum::Parameters& parameters) {
  const AnalyticsEvent event{std::move(type), level, parameters};
  Client& client = TheClient();
  // With no file open Append returns at once, and the sinks still get the event.
  client.file.Append(event.ToJson());
  client.sinks.Send(event);
}

}  // namespace

void Kestrum::LevelStarted(int level, const Parameters& parameters) { Send("level_started", level, parameters); }

void Kestrum::LevelCompleted(int level, const Parameters& parameters) { Send("level_completed", level, parameters); }

void Kestrum::LevelFailed(int level, const Parameters& parameters) { Send("level_failed", level, parameters); }

void Kestrum::Event(const std::string& type, int level, const Parameters& parameters) {
  Send(type, level, parameters);
}

void Kestrum::SetOutputFile(const std::filesystem::path& path) { TheClient().file.Open(path); }

int Kestrum::AddSink(Sink sink) { return TheClient().sinks.Add(std::move(sink)); }

void Kestrum::RemoveSink(int id) { TheClient().sinks.Remove(id); }

void Kestrum::Reset() {
  TheClient().file.Close();
  TheClient().sinks.Clear();
}

}  // namespace game
